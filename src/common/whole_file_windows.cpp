/*
 * Reads a file's bytes into one string, or gives no value and puts an errno code in `err` when the
 * caller passed one. The UTF-8 path is widened first and Windows errors are translated, both
 * through the helpers in windows_files.
 */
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
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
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
            // The code is fetched before CloseHandle, which may overwrite it.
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
