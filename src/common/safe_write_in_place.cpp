#include "common/safe_write_in_place.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "common/safe_write_buffer.h"
#include "common/safe_write_failure.h"
#include "common/safe_write_signals.h"

namespace safe_write_posix {

namespace {

// A file whose folder cannot take a new one is rewritten where it is. Once
// changed, a write that does not finish, a signal included, empties it, so
// that half a document is never taken for the whole.
class InPlaceFile {
public:
    InPlaceFile(int fd, const std::string& path) : m_fd(fd), m_buffer(fd, Head::HeldInPlace) {
        set_stopped_message(path);
    }
    ~InPlaceFile() {
        SignalsBlocked blocked;
        if (!m_finished && m_buffer.touched() && ::ftruncate(m_fd, 0) != 0) {
            // Best effort: the write that failed has said what happened.
        }
        if (m_fd >= 0)
            ::close(m_fd);
        g_truncate_fd = -1;
        g_stopped_length = 0;
        m_cleanup.reset();
    }
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    FdOutBuf& buffer() { return m_buffer; }
    // Puts the first bytes in, the rest being on the disk: from then on the
    // file is whole and a signal leaves it so. The errno of a failure, or 0.
    int finish_head() {
        SignalsBlocked blocked;
        const int err = m_buffer.finish_head();
        if (err == 0)
            g_truncate_fd = -1;
        return err;
    }
    // Empties a changed file after a failure; true when it is now empty.
    bool empty_if_changed() {
        m_finished = true;
        return m_buffer.touched() && ::ftruncate(m_fd, 0) == 0;
    }
    int close() {
        m_finished = true;
        SignalsBlocked blocked;
        g_truncate_fd = -1;
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
    FdOutBuf m_buffer;
    bool m_finished = false;
    std::optional<SignalCleanup> m_cleanup{std::in_place};
};

} // namespace

SafeWriteResult write_to_device(const std::string& path, const struct stat& st, const LinkEnd& end,
                                const StreamWriter& write, std::string& error) {
    // A link through /proc (/dev/stdout) ends in no real name; there is no
    // shared folder to check.
    const bool named = end.exists && end.st.st_dev == st.st_dev && end.st.st_ino == st.st_ino;
    if (named) {
        const std::string refusal = shared_folder_refusal(end.name, st.st_uid, st.st_mode);
        if (!refusal.empty()) {
            error = "cannot write " + path + ": " + refusal;
            return SafeWriteResult::NotOpened;
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(SafeWriteResult::NotOpened, "cannot open", path, errno, error);
    struct stat opened;
    if (named &&
        (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)) {
        ::close(fd);
        error = "cannot write " + path + ": it was replaced while being opened";
        return SafeWriteResult::NotOpened;
    }
    int err = 0;
    FdOutBuf buffer(fd, Head::AsWritten);
    bool ok = write_through(buffer, write, err);
    const bool gave_up = !ok && err == 0;
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    return write_outcome(ok, gave_up, path, err, error);
}

SafeWriteResult write_in_place(const std::string& path, const std::string& target,
                               const struct stat& old_file, const StreamWriter& write,
                               std::string& error, SafeWriteDetails& details) {
    // Non-blocking and not through a link: what is opened must be the
    // regular file looked at, not something put in its place since.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(SafeWriteResult::NotOpened, "cannot write", path, errno, error);
    InPlaceFile file(fd, path);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != old_file.st_dev ||
        st.st_ino != old_file.st_ino) {
        error = "cannot write " + path + ": it was replaced while being opened";
        return SafeWriteResult::NotOpened;
    }
    details.in_place = true;

    int err = 0;
    bool ok = write_through(file.buffer(), write, err);
    const bool gave_up = !ok && err == 0;
    if (ok && ::ftruncate(fd, file.buffer().written()) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && (err = flush_to_disk(fd)) != 0)
        ok = false;
    if (ok && (err = file.finish_head()) != 0)
        ok = false;
    if (ok && (err = flush_to_disk(fd)) != 0)
        ok = false;
    if (!ok)
        details.left_empty = file.empty_if_changed();
    const bool changed = file.buffer().touched();
    const int close_err = file.close();
    if (ok && close_err) {
        err = close_err;
        ok = false;
    }
    if (ok)
        return SafeWriteResult::Written;
    if (gave_up)
        return SafeWriteResult::GaveUp;
    fail(SafeWriteResult::Failed, "cannot write", path, err, error);
    if (details.left_empty)
        error += "; its folder cannot take a new file, so it was written in place and has been "
                 "left empty";
    else if (changed)
        error += "; its folder cannot take a new file, so it was written in place and may be "
                 "incomplete";
    return SafeWriteResult::Failed;
}

} // namespace safe_write_posix
