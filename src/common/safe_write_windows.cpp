#include "common/safe_write.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "common/descriptor_buffer.h"
#include "common/windows_files.h"

namespace {

// The temporary file being written, removed when the console is closed or
// interrupted so an aborted document leaves nothing behind.
wchar_t g_temp_path[MAX_PATH * 4];
std::atomic<bool> g_have_temp{false};

BOOL WINAPI remove_temp_on_stop(DWORD) {
    if (g_have_temp)
        ::DeleteFileW(g_temp_path);
    return FALSE; // let the default handler end the program
}

class TempGuard {
public:
    explicit TempGuard(const std::wstring& path) {
        if (path.size() >= sizeof g_temp_path / sizeof g_temp_path[0])
            return;
        std::memcpy(g_temp_path, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        g_have_temp = true;
        m_active = ::SetConsoleCtrlHandler(remove_temp_on_stop, TRUE) != 0;
    }
    ~TempGuard() {
        g_have_temp = false;
        if (m_active)
            ::SetConsoleCtrlHandler(remove_temp_on_stop, FALSE);
    }
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;

private:
    bool m_active = false;
};

// The descriptor buffer over a C runtime descriptor.
class FdOutBuf : public DescriptorBuffer {
public:
    explicit FdOutBuf(int fd) : m_fd(fd) {}

protected:
    int write_out(char* data, size_t size) override {
        for (size_t done = 0; done < size;) {
            const int n = ::_write(m_fd, data + done, static_cast<unsigned>(size - done));
            if (n < 0)
                return errno ? errno : EIO;
            if (n == 0) // nothing taken: a full disk says so this way
                return ENOSPC;
            done += static_cast<size_t>(n);
        }
        return 0;
    }

private:
    int m_fd;
};

SafeWriteResult fail(SafeWriteResult result, const std::string& what, const std::string& path,
                     int err, std::string& error) {
    error = what + " " + path + ": " + (err ? std::strerror(err) : "write failed");
    return result;
}

// Writes through a handle that this function then closes; false with `err`
// as write_to_descriptor gives it, or the error of the flush to disk.
bool write_handle(HANDLE handle, bool flush_to_disk, const StreamWriter& write, int& err) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        ::CloseHandle(handle);
        err = EIO;
        return false;
    }
    bool ok = false;
    try {
        ok = write_to_descriptor(fd, write, err);
    } catch (...) {
        ::_close(fd); // the handle goes with it
        throw;
    }
    if (ok && flush_to_disk && !::FlushFileBuffers(handle)) {
        err = errno_from_windows_error(::GetLastError());
        ok = false;
    }
    if (::_close(fd) != 0 && ok) {
        err = EIO;
        ok = false;
    }
    return ok;
}

bool is_device(const std::wstring& name) {
    const HANDLE probe =
        ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = ::GetFileType(probe);
    ::CloseHandle(probe);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

// Word, Excel and other programs hold the file they show open and do not let
// it be replaced. Windows then says "access denied" or "unable to remove the
// replaced file", which sends the user to look at permissions; the probe asks
// for the one right a replace needs, with every sharing allowed, to tell.
bool open_in_another_program(const std::wstring& name) {
    const HANDLE probe =
        ::CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    const DWORD code = ::GetLastError();
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

SafeWriteResult refuse_held_file(SafeWriteResult result, const std::string& path,
                                 std::string& error) {
    error =
        "cannot write " + path + ": it is open in another program; close it there and try again";
    return result;
}

} // namespace

bool write_to_descriptor(int fd, const StreamWriter& write, int& err) {
    // Bytes go out as they are: no CR is added before LF.
    ::_setmode(fd, _O_BINARY);
    FdOutBuf buffer(fd);
    std::ostream out(&buffer);
    return flush_written(out, buffer, write(out), err);
}

// Never written in place here: a folder that refuses a new file while the
// file in it takes writes is a POSIX permission pattern, not a Windows one.
SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error, SafeWriteDetails& details) {
    details = SafeWriteDetails();
    int err = 0;
    const std::wstring target = wide_path(path);

    // A device (NUL, CON) or a named pipe is written straight through:
    // replacing it by a file is not possible and not wanted.
    if (is_device(target)) {
        const HANDLE handle =
            ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return fail(SafeWriteResult::NotOpened, "cannot open", path,
                        errno_from_windows_error(::GetLastError()), error);
        if (write_handle(handle, false, write, err))
            return SafeWriteResult::Written;
        if (err == 0)
            return SafeWriteResult::GaveUp;
        return fail(SafeWriteResult::Failed, "cannot write", path, err, error);
    }

    const size_t slash = target.find_last_of(L"\\/:");
    const std::wstring dir = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    const std::wstring base = slash == std::wstring::npos ? target : target.substr(slash + 1);
    if (base.empty())
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EISDIR, error);

    // A file the user made read-only is not replaced behind their back.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EISDIR, error);
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY))
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EACCES, error);
    // Asked before the document is written: the replace would fail, and a
    // failed ReplaceFileW can leave its own temporary file in the folder.
    if (replacing && open_in_another_program(target))
        return refuse_held_file(SafeWriteResult::NotOpened, path, error);

    // A new name beside the target, never one that exists already.
    std::wstring temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD code = 0;
    const unsigned long long salt = ::GetTickCount64() ^ (::GetCurrentProcessId() * 2654435761ULL);
    for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[16];
        ::_snwprintf(suffix, 16, L".%06llx", (salt + attempt * 7919ULL) & 0xffffffULL);
        temp = dir + L"." + base + suffix;
        handle = ::CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        code = ::GetLastError();
        if (handle == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS &&
            code != ERROR_ALREADY_EXISTS)
            break;
    }
    if (handle == INVALID_HANDLE_VALUE)
        return fail(SafeWriteResult::NotOpened, "cannot create", path,
                    errno_from_windows_error(code), error);
    TempGuard guard(temp);

    bool ok = false;
    try {
        ok = write_handle(handle, true, write, err);
    } catch (...) {
        // A writer that throws (out of memory) leaves no half document.
        ::DeleteFileW(temp.c_str());
        throw;
    }
    const bool gave_up = !ok && err == 0;
    if (ok && replacing) {
        // ReplaceFileW keeps the old file's attributes, security and creation
        // time; where it cannot (some network shares), a plain replacing move.
        // Windows has no folder to flush after either: NTFS journals the new
        // name, and MOVEFILE_WRITE_THROUGH returns only once it is on disk.
        if (!::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                            nullptr, nullptr) &&
            !::MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            err = errno_from_windows_error(::GetLastError());
            ok = false;
        }
    } else if (ok && !::MoveFileExW(temp.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        err = errno_from_windows_error(::GetLastError());
        ok = false;
    }
    if (ok)
        return SafeWriteResult::Written;
    ::DeleteFileW(temp.c_str());
    if (gave_up)
        return SafeWriteResult::GaveUp;
    if (replacing && open_in_another_program(target)) // taken since the check above
        return refuse_held_file(SafeWriteResult::Failed, path, error);
    return fail(SafeWriteResult::Failed, "cannot write", path, err, error);
}
