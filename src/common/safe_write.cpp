#include "common/safe_write.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <streambuf>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file being written, removed if the program is interrupted
// so an aborted document leaves nothing behind.
char g_temp_path[4096];
volatile std::sig_atomic_t g_have_temp = 0;
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_temp_and_stop(int signal_number) {
    if (g_have_temp)
        ::unlink(g_temp_path);
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// Removes the temporary file on SIGINT, SIGTERM or SIGHUP while it exists.
class TempGuard {
public:
    explicit TempGuard(const std::string& path) {
        if (path.size() >= sizeof g_temp_path)
            return;
        std::memcpy(g_temp_path, path.c_str(), path.size() + 1);
        g_have_temp = 1;
        struct sigaction action = {};
        action.sa_handler = remove_temp_and_stop;
        sigemptyset(&action.sa_mask);
        for (size_t k = 0; k < 3; ++k) {
            ::sigaction(kCleanupSignals[k], nullptr, &m_previous[k]);
            // A signal ignored on purpose (nohup) stays ignored.
            if (m_previous[k].sa_handler != SIG_IGN)
                ::sigaction(kCleanupSignals[k], &action, nullptr);
        }
        m_active = true;
    }
    ~TempGuard() {
        if (!m_active)
            return;
        for (size_t k = 0; k < 3; ++k)
            ::sigaction(kCleanupSignals[k], &m_previous[k], nullptr);
        g_have_temp = 0;
    }
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;

private:
    struct sigaction m_previous[3] = {};
    bool m_active = false;
};

// A stream buffer over a descriptor that remembers the first write error,
// so a full disk or a closed pipe cannot pass for success.
class FdOutBuf : public std::streambuf {
public:
    explicit FdOutBuf(int fd) : m_fd(fd), m_buffer(1 << 16) {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    int error() const { return m_error; }
    bool flush_all() { return drain(); }

protected:
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        if (m_error)
            return false;
        const char* p = pbase();
        while (p < pptr()) {
            const ssize_t n = ::write(m_fd, p, static_cast<size_t>(pptr() - p));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                return false;
            }
            p += n;
        }
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return true;
    }

    int m_fd;
    std::vector<char> m_buffer;
    int m_error = 0;
};

std::string describe(int err) {
    return err ? std::strerror(err) : "write failed";
}

SafeWriteResult fail(SafeWriteResult result, const std::string& what, const std::string& path,
                     int err, std::string& error) {
    error = what + " " + path + ": " + describe(err);
    return result;
}

} // namespace

bool write_to_descriptor(int fd, const StreamWriter& write, int& err) {
    FdOutBuf buffer(fd);
    std::ostream out(&buffer);
    const bool written = write(out);
    out.flush();
    const bool flushed = buffer.flush_all() && out.good();
    err = buffer.error();
    if (!written)
        return false;
    if (!flushed && err == 0)
        err = EIO;
    return flushed;
}

SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error) {
    int err = 0;
    // A device or pipe named as the output (/dev/null, a FIFO) is written
    // straight through: renaming a file over it would replace the device.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            return fail(SafeWriteResult::NotOpened, "cannot open", path, errno, error);
        bool ok = write_to_descriptor(fd, write, err);
        const bool gave_up = !ok && err == 0;
        if (::close(fd) != 0 && ok) {
            err = errno;
            ok = false;
        }
        if (ok)
            return SafeWriteResult::Written;
        if (gave_up)
            return SafeWriteResult::GaveUp;
        return fail(SafeWriteResult::Failed, "cannot write", path, err, error);
    }

    // Through a symbolic link the document replaces the file it points to,
    // and the link stays.
    std::string target = path;
    struct stat lst;
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }

    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty())
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EISDIR, error);

    // A file the user made read-only is not replaced behind their back.
    struct stat old_file;
    const bool replacing = ::stat(target.c_str(), &old_file) == 0;
    if (replacing && S_ISDIR(old_file.st_mode))
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EISDIR, error);
    if (replacing && ::access(target.c_str(), W_OK) != 0)
        return fail(SafeWriteResult::NotOpened, "cannot write", path, errno, error);

    std::string temp = dir + "." + base + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return fail(SafeWriteResult::NotOpened, "cannot create", path, errno, error);
    temp = name.data();
    TempGuard guard(temp);

    // mkstemp makes the file private; a replaced file keeps its permissions,
    // a new one gets those a plain create would give.
    if (replacing) {
        (void)::fchmod(fd, old_file.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd, 0666 & ~mask);
    }

    bool ok = write_to_descriptor(fd, write, err);
    const bool gave_up = !ok && err == 0;
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (ok)
        return SafeWriteResult::Written;
    ::unlink(temp.c_str());
    if (gave_up)
        return SafeWriteResult::GaveUp;
    return fail(SafeWriteResult::Failed, "cannot write", path, err, error);
}
