/*
 * Opens a file by its wide path, refuses what is not a disk file, and keeps the size and last
 * write time read from the handle. Reads carry their own offset, and changed() asks the same
 * handle again and compares with what open() kept. The object owns the handle, stored as an
 * integer, and closes it when destroyed.
 */
#include "common/input_file.h"

#include <algorithm>

#include <windows.h>

#include "common/windows_files.h"

namespace {

HANDLE handle_of(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

int64_t modified_of(HANDLE file) {
    FILETIME written = {};
    if (!::GetFileTime(file, nullptr, nullptr, &written))
        return -1;
    // The two halves make one 64-bit count: high 1 and low 5 give 4294967301.
    return (static_cast<int64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
}

} // namespace

InputFile::~InputFile() {
    if (is_open())
        ::CloseHandle(handle_of(m_handle));
}

bool InputFile::open(const std::string& path, InputFileFailure& failure) {
    failure = InputFileFailure();
    const std::wstring name = wide_path(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    // CreateFileW as called below would refuse a folder with a mere access error, so folders are
    // told apart first. When the attributes cannot be read, the open goes on and supplies the
    // error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        failure.reason = "it is a folder, not a file";
        return false;
    }
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failure.err = errno_from_windows_error(::GetLastError());
        return false;
    }
    // A pipe or a device such as a console would be read without end.
    LARGE_INTEGER size = {};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
        failure.reason = "it is a pipe or a device, not a file";
        ::CloseHandle(file);
        return false;
    }
    m_handle = reinterpret_cast<intptr_t>(file);
    m_size = static_cast<uint64_t>(size.QuadPart);
    m_modified = modified_of(file);
    return true;
}

// INVALID_HANDLE_VALUE is -1 as an integer, the value m_handle starts with.
bool InputFile::is_open() const {
    return m_handle != -1;
}

int64_t InputFile::read_at(uint64_t at, char* to, size_t length) {
    size_t done = 0;
    while (done < length) {
        // The offset goes in as two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
        OVERLAPPED place = {};
        const uint64_t from = at + done;
        place.Offset = static_cast<DWORD>(from & 0xFFFFFFFFu);
        place.OffsetHigh = static_cast<DWORD>(from >> 32);
        // ReadFile takes a 32-bit count, so a longer read is split into pieces of at most 1 GiB.
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(length - done, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(handle_of(m_handle), to + done, wanted, &n, &place)) {
            const DWORD code = ::GetLastError();
            // With an offset given, a read starting at the end of the file may fail with this code
            // instead of returning 0 bytes; both end the loop with what was read so far.
            if (code == ERROR_HANDLE_EOF)
                break;
            m_error = errno_from_windows_error(code);
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return static_cast<int64_t>(done);
}

bool InputFile::changed() const {
    LARGE_INTEGER size = {};
    return !::GetFileSizeEx(handle_of(m_handle), &size) ||
           static_cast<uint64_t>(size.QuadPart) != m_size ||
           modified_of(handle_of(m_handle)) != m_modified;
}
