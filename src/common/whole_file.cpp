#include "common/whole_file.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> read_whole_file(const std::string& path, int* err) {
    const auto failed = [err](int error) -> std::optional<std::string> {
        if (err)
            *err = error;
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    std::string bytes;
    // Sized once, so a large file is not held twice while the string grows.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno; // a folder gives EISDIR here
            ::close(fd);
            return failed(error);
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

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

} // namespace

std::optional<std::string> read_input_file(const std::string& path, uint64_t limit,
                                           InputFileFailure& failure) {
    failure = InputFileFailure();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure.err = errno;
        return std::nullopt;
    }
    const auto refuse = [&](std::string reason) -> std::optional<std::string> {
        ::close(fd);
        failure.reason = std::move(reason);
        return std::nullopt;
    };
    const std::string too_large =
        "it holds more than " + std::to_string(limit) + " bytes, more than any project file";
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        failure.err = errno;
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode))
        return refuse(kind_of(st.st_mode));
    if (static_cast<uint64_t>(st.st_size) > limit)
        return refuse(too_large);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure.err = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<size_t>(n) > limit)
            return refuse(too_large);
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}
