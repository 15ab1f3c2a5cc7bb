#include "common/whole_file.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads what is left of `fd` onto `bytes`: the errno of a failed read, or 0.
// Stops with `over` set where the bytes would pass `limit`, and with
// `stopped` set where `progress` (told every megabyte) says so.
int read_rest(int fd, std::string& bytes, uint64_t limit, bool& over,
              const ReadProgress& progress = {}, uint64_t total = 0, bool* stopped = nullptr) {
    over = false;
    char chunk[1 << 16];
    constexpr size_t kToldEvery = size_t(1) << 20;
    while (true) {
        if (progress && bytes.size() % kToldEvery < sizeof chunk &&
            !progress(bytes.size(), total)) {
            *stopped = true;
            return 0;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            over = true;
            return 0;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

} // namespace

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
    bool over = false;
    const int error = read_rest(fd, bytes, std::numeric_limits<uint64_t>::max(), over);
    ::close(fd);
    if (error)
        return failed(error); // a folder gives EISDIR here
    return bytes;
}
