#include "common/whole_file.h"

#include <cerrno>
#include <utility>

#include <windows.h>

#include "common/windows_files.h"

std::optional<std::string> read_whole_file(const std::string& path, int* err) {
    const auto failed = [err](int error) -> std::optional<std::string> {
        if (err)
            *err = error;
        return std::nullopt;
    };
    const std::wstring name = wide_path(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    // Opening a folder fails with "access denied" here; say what it is.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failed(EISDIR);
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failed(errno_from_windows_error(::GetLastError()));
    std::string bytes;
    char chunk[1 << 16];
    while (true) {
        DWORD n = 0;
        if (!::ReadFile(file, chunk, sizeof chunk, &n, nullptr)) {
            const DWORD code = ::GetLastError();
            ::CloseHandle(file);
            // A pipe whose writer has finished ends like a file.
            if (code == ERROR_BROKEN_PIPE)
                return bytes;
            return failed(errno_from_windows_error(code));
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    ::CloseHandle(file);
    return bytes;
}

std::optional<std::string> read_input_file(const std::string& path, uint64_t limit,
                                           InputFileFailure& failure,
                                           const ReadProgress& progress) {
    failure = InputFileFailure();
    const std::wstring name = wide_path(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        failure.reason = "it is a folder, not a file";
        return std::nullopt;
    }
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failure.err = errno_from_windows_error(::GetLastError());
        return std::nullopt;
    }
    const auto refuse = [&](std::string reason) -> std::optional<std::string> {
        ::CloseHandle(file);
        failure.reason = std::move(reason);
        return std::nullopt;
    };
    const std::string too_large = "it holds more than " + std::to_string(limit) +
                                  " bytes, more than any file Marlowen writes";
    // A pipe or a device such as a console would be read without end.
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return refuse("it is a pipe or a device, not a file");
    LARGE_INTEGER size = {};
    if (::GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) > limit)
        return refuse(too_large);
    std::string bytes;
    char chunk[1 << 16];
    constexpr size_t kToldEvery = size_t(1) << 20;
    while (true) {
        if (progress && bytes.size() % kToldEvery < sizeof chunk &&
            !progress(bytes.size(), static_cast<uint64_t>(size.QuadPart))) {
            ::CloseHandle(file);
            failure.stopped = true;
            return std::nullopt;
        }
        DWORD n = 0;
        if (!::ReadFile(file, chunk, sizeof chunk, &n, nullptr)) {
            failure.err = errno_from_windows_error(::GetLastError());
            ::CloseHandle(file);
            return std::nullopt;
        }
        if (n == 0)
            break;
        if (bytes.size() + n > limit)
            return refuse(too_large);
        bytes.append(chunk, n);
    }
    ::CloseHandle(file);
    return bytes;
}
