/*
 * Opens a file, checks that it is a regular one, and keeps its size and modification time as they
 * were then. Reads name their own offset, so they neither use nor move a shared file position, and
 * changed() compares a fresh fstat with what open() kept. The object owns the descriptor and
 * closes it when destroyed.
 */
#include "common/input_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a FIFO (named pipe), not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is a device, not a file";
}

// In nanoseconds: 2 s and 5 ns give 2000000005.
int64_t modified_of(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

InputFile::~InputFile() {
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

bool InputFile::open(const std::string& path, InputFileFailure& failure) {
    failure = InputFileFailure();
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one; O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure.err = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        failure.err = errno;
        ::close(fd);
        return false;
    }
    // The kind is asked of the descriptor, not of the path, so it is that of the file really
    // opened.
    if (!S_ISREG(st.st_mode)) {
        failure.reason = kind_of(st.st_mode);
        ::close(fd);
        return false;
    }
    m_handle = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    m_modified = modified_of(st);
    return true;
}

bool InputFile::is_open() const {
    return m_handle >= 0;
}

int64_t InputFile::read_at(uint64_t at, char* to, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(static_cast<int>(m_handle), to + done, length - done,
                                  static_cast<off_t>(at + done));
        // A signal came before any byte was read: the same piece is asked for again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

bool InputFile::changed() const {
    struct stat st;
    return ::fstat(static_cast<int>(m_handle), &st) != 0 ||
           static_cast<uint64_t>(st.st_size) != m_size || modified_of(st) != m_modified;
}
