#include "common/safe_write.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "common/descriptor_buffer.h"
#include "common/text_encoding.h"

namespace {

// Signals whose default ends the program: the temporary file is removed
// first, so an interrupted document leaves nothing behind.
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
const char* const kCleanupNames[] = {"SIGINT",  "SIGTERM", "SIGHUP", "SIGQUIT",
                                     "SIGUSR1", "SIGUSR2", "SIGALRM"};
constexpr size_t kCleanupCount = sizeof kCleanupSignals / sizeof kCleanupSignals[0];

// The first bytes of our temporary until the document is whole: a NUL, so
// that no reader takes it for a document, then our name, so that a later
// write can tell a temporary left by a killed run from anyone else's file.
constexpr char kTempMarker[] = "\0Marlowen part.\n";
constexpr size_t kHeldHead = sizeof kTempMarker - 1;
static_assert(kHeldHead == 16, "the marker fills the held-back head");

char g_temp_path[4096];
volatile std::sig_atomic_t g_have_temp = 0;
// A file being written in place that has lost its old contents: emptied on
// a signal, so that what is left cannot pass for a document.
volatile std::sig_atomic_t g_truncate_fd = -1;
// What standard error is told when a signal ends a write, the signal's name
// going between the message and one of the tails below, which says what
// became of the file.
char g_stopped_message[4096];
volatile std::sig_atomic_t g_stopped_length = 0;
const char kEmptiedTail[] = "; its folder cannot take a new file, so it was written in place and "
                            "has been left empty\n";
const char kKeptTail[] = "; the old file was kept as it was\n";
const char kNothingTail[] = "; no file was made\n";
// Which tail a signal during the write through our temporary gives: the
// target was there before (kKeptTail) or not (kNothingTail).
volatile std::sig_atomic_t g_temp_replaces = 0;
struct sigaction g_previous[kCleanupCount];

// write(2) to standard error, as a signal handler may.
void say(const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

extern "C" void remove_temp_and_stop(int signal_number) {
    const int saved_errno = errno;
    const char* tail = nullptr;
    if (g_have_temp) {
        ::unlink(g_temp_path);
        tail = g_temp_replaces ? kKeptTail : kNothingTail;
    }
    g_have_temp = 0;
    if (g_truncate_fd >= 0) {
        if (::ftruncate(g_truncate_fd, 0) != 0) {
            // Nothing more can be done in a signal handler; an open file
            // this program wrote to is emptied in all but a failing disk.
        }
        tail = kEmptiedTail;
    }
    g_truncate_fd = -1;
    // The message the failed write would give, as the program ends before
    // it could give it.
    for (size_t k = 0; k < kCleanupCount && tail && g_stopped_length > 0; ++k)
        if (kCleanupSignals[k] == signal_number) {
            say(g_stopped_message, static_cast<size_t>(g_stopped_length));
            say(kCleanupNames[k], std::strlen(kCleanupNames[k]));
            say(tail, std::strlen(tail));
        }
    // The signal, blocked while this runs, reaches the earlier action on return.
    for (size_t k = 0; k < kCleanupCount; ++k)
        if (kCleanupSignals[k] == signal_number)
            ::sigaction(signal_number, &g_previous[k], nullptr);
    ::raise(signal_number);
    errno = saved_errno;
}

sigset_t cleanup_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kCleanupSignals)
        sigaddset(&set, signal_number);
    return set;
}

// Holds the cleanup signals back while it lives.
class SignalsBlocked {
public:
    SignalsBlocked() {
        const sigset_t blocked = cleanup_signal_set();
        ::pthread_sigmask(SIG_BLOCK, &blocked, &m_before);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t m_before;
};

// While it lives, the cleanup signals first undo what the globals above
// name, then take their earlier course.
class SignalCleanup {
public:
    SignalCleanup() {
        for (size_t k = 0; k < kCleanupCount; ++k)
            ::sigaction(kCleanupSignals[k], nullptr, &g_previous[k]);
        struct sigaction action = {};
        action.sa_handler = remove_temp_and_stop;
        sigemptyset(&action.sa_mask);
        for (size_t k = 0; k < kCleanupCount; ++k) {
            // A signal ignored on purpose (nohup) stays ignored.
            m_installed[k] = g_previous[k].sa_handler != SIG_IGN;
            if (m_installed[k])
                ::sigaction(kCleanupSignals[k], &action, nullptr);
        }
    }
    // Call with the signals blocked.
    ~SignalCleanup() {
        for (size_t k = 0; k < kCleanupCount; ++k)
            if (m_installed[k])
                ::sigaction(kCleanupSignals[k], &g_previous[k], nullptr);
    }
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

private:
    bool m_installed[kCleanupCount] = {};
};

// With SIGXFSZ ignored, a file beyond `ulimit -f` fails its write with EFBIG,
// which is reported, instead of ending the program without a word.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &m_previous);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &m_previous, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_previous = {};
};

// Readies the message a signal gives while `path` is being written: the
// program's name and the file, as a failed write's message names them.
void set_stopped_message(const std::string& path) {
    std::string message;
#ifdef __GLIBC__
    message = std::string(program_invocation_short_name) + ": ";
#endif
    message += "cannot write " + message_text(path) + ": ended by ";
    SignalsBlocked blocked;
    g_stopped_length = 0;
    if (message.size() <= sizeof g_stopped_message) {
        std::memcpy(g_stopped_message, message.data(), message.size());
        g_stopped_length = static_cast<std::sig_atomic_t>(message.size());
    }
}

// The new file beside the target. It is removed on every way out, an
// exception or one of the signals above included, unless renamed into place.
class TempFile {
public:
    // Call with the cleanup signals blocked. `target` is the file the
    // caller named, and `replaces` whether it was there before.
    TempFile(std::string path, int fd, const std::string& target, bool replaces)
        : m_path(std::move(path)), m_fd(fd) {
        if (m_path.size() >= sizeof g_temp_path)
            return;
        set_stopped_message(target);
        g_temp_replaces = replaces ? 1 : 0;
        std::memcpy(g_temp_path, m_path.c_str(), m_path.size() + 1);
        g_have_temp = 1;
        m_cleanup.emplace();
    }
    ~TempFile() {
        // Blocked, so that no signal comes between the removal and the
        // handlers' return, which would leave the file or end us first.
        SignalsBlocked blocked;
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed)
            ::unlink(m_path.c_str());
        m_cleanup.reset();
        g_have_temp = 0;
        g_stopped_length = 0;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // The errno of a failed close, or 0.
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }
    int rename_to(const std::string& target) {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return errno;
        m_renamed = true;
        g_have_temp = 0;
        return 0;
    }

private:
    std::string m_path;
    int m_fd;
    bool m_renamed = false;
    std::optional<SignalCleanup> m_cleanup;
};

// How a file's first bytes (the {\rtf1 or %PDF- by which readers know a
// document) go out: as written, or held back and put in only by finish_head,
// once everything else is on the disk, so that a file cut short is no
// readable document. Held back, they read as NULs in a file written in
// place and as kTempMarker in our temporary.
enum class Head { AsWritten, HeldInPlace, HeldInTemp };

// The descriptor buffer over a POSIX descriptor. Written in place, a file is
// emptied only when its first bytes go out: a writer that gives up before
// then leaves it as it was.
class FdOutBuf : public DescriptorBuffer {
public:
    FdOutBuf(int fd, Head head) : m_fd(fd), m_held(head) {}
    bool in_place() const { return m_held == Head::HeldInPlace; }
    bool touched() const { return m_touched; }
    off_t written() const { return m_written; }

    // Writes the held-back first bytes; the errno of a failure, or 0.
    int finish_head() {
        size_t done = 0;
        while (done < m_head.size()) {
            const ssize_t n = ::pwrite(m_fd, m_head.data() + done, m_head.size() - done,
                                       static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            done += static_cast<size_t>(n);
        }
        return 0;
    }

protected:
    int write_out(char* data, size_t size) override {
        if (m_held == Head::HeldInPlace && !m_touched) {
            {
                // From here on the old contents are gone: a signal empties
                // the file rather than leave half a document.
                SignalsBlocked blocked;
                g_truncate_fd = m_fd;
            }
            if (::ftruncate(m_fd, 0) != 0)
                return errno;
        }
        if (m_held != Head::AsWritten && !m_touched) {
            m_touched = true;
            m_head.assign(data, std::min(kHeldHead, size));
            if (m_held == Head::HeldInPlace)
                std::fill(data, data + m_head.size(), '\0');
            else
                std::copy(kTempMarker, kTempMarker + m_head.size(), data);
        }
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(m_fd, data + done, size - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += static_cast<size_t>(n);
            m_written += n;
        }
        return 0;
    }

private:
    int m_fd;
    Head m_held;
    bool m_touched = false;
    std::string m_head;
    off_t m_written = 0;
};

// Runs `write` into `buffer`; false when it gave up (err 0) or a write failed.
bool write_through(FdOutBuf& buffer, const StreamWriter& write, int& err) {
    FileSizeSignalIgnored file_size_signal;
    std::ostream out(&buffer);
    const bool written = write(out);
    // What is still buffered of a file written in place is dropped, so a
    // writer that gives up early leaves the file as it was.
    if (!written && buffer.in_place()) {
        err = buffer.error();
        return false;
    }
    out.flush();
    const bool flushed = buffer.flush_all() && out.good();
    err = buffer.error();
    if (!written)
        return false;
    if (!flushed && err == 0)
        err = EIO;
    return flushed;
}

std::string describe(int err) {
    return err ? std::strerror(err) : "write failed";
}

SafeWriteResult fail(SafeWriteResult result, const std::string& what, const std::string& path,
                     int err, std::string& error) {
    error = what + " " + path + ": " + describe(err);
    return result;
}

// The folder part of `name` with its slash, or "" for the current folder.
// A rename reaches the disk with its folder, not with the file: until the
// folder is flushed, a power cut can bring the old name back (or none) after
// the write said it was done. The errno of a failed flush, or 0; `synced`
// says whether the folder was flushed at all (a folder that cannot be
// opened, or a file system that flushes no folders, is left as it is).
int sync_folder(const std::string& dir, bool& synced) {
    synced = false;
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int err = 0;
    if (::fsync(fd) == 0)
        synced = true;
    else if (errno != EINVAL && errno != EROFS)
        err = errno;
    ::close(fd);
    return err;
}

std::string folder_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

const char* kind_of(mode_t mode) {
    if (S_ISLNK(mode))
        return "symbolic link";
    if (S_ISFIFO(mode))
        return "FIFO";
    if (S_ISSOCK(mode))
        return "socket";
    return "device";
}

// The kernel's rule for sticky folders that everyone may write (/tmp): a
// link, FIFO or device there may have been planted by another user to take
// what we write, unless it is ours or the folder owner's.
bool planted(const std::string& name, uid_t owner) {
    const std::string folder = folder_of(name);
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return false;
    return (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH) && owner != ::geteuid() &&
           owner != st.st_uid;
}

// Why `name` is not used, or "" when it may be.
std::string shared_folder_refusal(const std::string& name, uid_t owner, mode_t mode) {
    if (!planted(name, owner))
        return std::string();
    return std::string("the ") + kind_of(mode) + " " + name +
           " belongs to another user in a folder that everyone may write to, so it is not " +
           (S_ISLNK(mode) ? "followed" : "opened");
}

// Where `path` leads through its symbolic links: the last name reached,
// refusing a link planted in a shared folder on the way.
struct LinkEnd {
    std::string name;
    bool exists = false;   // `name` is there and is not a link; `st` is its lstat
    bool via_link = false; // `path` itself is a link
    bool loop = false;
    std::string refusal;
    struct stat st = {};
};

// The folders on the way to `folder`, resolved as the kernel resolves them:
// a link met on the way that another user planted in a shared folder is
// refused (the kernel's rule covers every link it follows, not only the
// last name), so a stranger cannot send the document into a folder of their
// choosing. Returns why, or "" when nothing was planted.
std::string planted_folder_link(const std::string& folder) {
    std::vector<std::string> rest; // names still to walk, the next one last
    const auto push_names = [&rest](const std::string& text) {
        std::vector<std::string> names;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t slash = std::min(text.find('/', start), text.size());
            if (slash > start)
                names.push_back(text.substr(start, slash - start));
            start = slash + 1;
        }
        rest.insert(rest.end(), names.rbegin(), names.rend());
    };
    push_names(folder);
    std::string walked = !folder.empty() && folder[0] == '/' ? "/" : "";
    int links = 0;
    while (!rest.empty()) {
        const std::string name = rest.back();
        rest.pop_back();
        if (name == ".")
            continue;
        const std::string next = walked + name;
        struct stat st;
        if (::lstat(next.c_str(), &st) != 0)
            return std::string(); // nothing there to be led through
        if (!S_ISLNK(st.st_mode)) {
            walked = next + "/";
            continue;
        }
        const std::string refusal = shared_folder_refusal(next, st.st_uid, st.st_mode);
        if (!refusal.empty())
            return refusal;
        if (++links > 40)
            return std::string(); // the open reports the loop
        std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(next.c_str(), text.data(), text.size());
        if (n <= 0 || static_cast<size_t>(n) >= text.size())
            return std::string();
        const std::string link(text.data(), static_cast<size_t>(n));
        if (link[0] == '/')
            walked = "/";
        push_names(link);
    }
    return std::string();
}

LinkEnd follow_links(const std::string& path) {
    LinkEnd end;
    end.name = path;
    for (int hop = 0; hop < 40; ++hop) {
        end.refusal = planted_folder_link(folder_of(end.name));
        if (!end.refusal.empty())
            return end;
        struct stat st;
        if (::lstat(end.name.c_str(), &st) != 0)
            return end;
        if (!S_ISLNK(st.st_mode)) {
            end.exists = true;
            end.st = st;
            return end;
        }
        end.refusal = shared_folder_refusal(end.name, st.st_uid, st.st_mode);
        if (!end.refusal.empty())
            return end;
        std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(end.name.c_str(), text.data(), text.size());
        if (n < 0 || static_cast<size_t>(n) >= text.size())
            return end;
        const std::string link(text.data(), static_cast<size_t>(n));
        end.name = link[0] == '/' ? link : folder_of(end.name) + link;
        end.via_link = true;
    }
    end.loop = true;
    return end;
}

// Devices and pipes are written straight through: renaming a file over one
// would replace it.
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
    if (ok)
        return SafeWriteResult::Written;
    if (gave_up)
        return SafeWriteResult::GaveUp;
    return fail(SafeWriteResult::Failed, "cannot write", path, err, error);
}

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
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        err = errno;
        ok = false;
    }
    if (ok && (err = file.finish_head()) != 0)
        ok = false;
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        err = errno;
        ok = false;
    }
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

// The temporary's pattern: hidden, named after the target, and within the
// folder's limit on names however long the target's name is.
std::string temp_pattern(const std::string& dir, const std::string& base) {
    const size_t extra = 8; // the leading dot and ".XXXXXX"
    std::string stem = base;
    const long limit = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    if (limit > 0 && stem.size() + extra > static_cast<size_t>(limit)) {
        size_t keep = static_cast<size_t>(limit) > extra ? static_cast<size_t>(limit) - extra : 0;
        // Cut between characters, so a UTF-8 name stays UTF-8.
        for (int k = 0;
             k < 3 && keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80; ++k)
            --keep;
        stem.resize(keep);
    }
    return dir + "." + stem + ".XXXXXX";
}

uint64_t random_seed() {
    uint64_t seed = 0;
    if (::getentropy(&seed, sizeof seed) != 0) {
        timespec now = {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 20) ^
               (static_cast<uint64_t>(::getpid()) << 40);
    }
    return seed;
}

// Creates a new file from `pattern`, its X's replaced as mkstemp replaces
// them, with `mode` as a plain create gives it: the kernel applies the
// creation mask (or the folder's default ACL), which is the process's and
// is never read or changed here. The descriptor, or -1 with errno set.
int create_temp(std::string& pattern, mode_t mode) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random(random_seed());
    const size_t x = pattern.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint64_t bits = random();
        for (size_t k = x; k < pattern.size(); ++k, bits /= 62)
            pattern[k] = kLetters[bits % 62];
        const int fd =
            ::open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporaries that earlier runs writing the same name left when
// they were killed where no handler runs (SIGKILL, a power cut), and only
// those: a regular file of ours under our pattern, which still starts with
// our marker and which no living writer holds locked. Anyone else's file,
// and a temporary being written right now, are left alone.
void remove_left_temps(const std::string& pattern) {
    const std::string dir = folder_of(pattern);
    const std::string stem = pattern.substr(dir.size(), pattern.size() - dir.size() - 6);
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0 ||
            !std::all_of(name.end() - 6, name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        const std::string path = dir + name;
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st;
        char head[kHeldHead];
        struct stat named;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_nlink == 1 &&
            ::pread(fd, head, kHeldHead, 0) == static_cast<ssize_t>(kHeldHead) &&
            std::memcmp(head, kTempMarker, kHeldHead) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(folder);
}

} // namespace

bool write_to_descriptor(int fd, const StreamWriter& write, int& err) {
    FdOutBuf buffer(fd, Head::AsWritten);
    return write_through(buffer, write, err);
}

SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error) {
    SafeWriteDetails details;
    return write_file_safely(path, write, error, details);
}

SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error, SafeWriteDetails& details) {
    details = SafeWriteDetails();
    const LinkEnd end = follow_links(path);
    if (!end.refusal.empty()) {
        error = "cannot write " + path + ": " + end.refusal;
        return SafeWriteResult::NotOpened;
    }
    if (end.loop)
        return fail(SafeWriteResult::NotOpened, "cannot write", path, ELOOP, error);

    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return write_to_device(path, st, end, write, error);

    // Through a symbolic link the document replaces the file it points to,
    // and the link stays; a link to nothing is replaced itself.
    const std::string target = end.exists || !end.via_link ? end.name : path;
    const std::string dir = folder_of(target);
    const std::string base = target.substr(dir.size());
    if (base.empty())
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EISDIR, error);

    // A file the user made read-only is not replaced behind their back.
    struct stat old_file;
    const bool replacing = ::stat(target.c_str(), &old_file) == 0;
    if (replacing && S_ISDIR(old_file.st_mode))
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EISDIR, error);
    if (replacing && ::access(target.c_str(), W_OK) != 0)
        return fail(SafeWriteResult::NotOpened, "cannot write", path, errno, error);

    // A replaced file keeps its owner, group and permissions as far as we
    // may give them (below); until then the new file is never open to more
    // than the old one was. A stranger's file in a shared folder (root may
    // replace it) hands neither its owner nor its permissions to ours.
    const bool keep_old = replacing && !planted(target, old_file.st_uid);
    const mode_t mode = keep_old ? old_file.st_mode & 0666 : 0666;

    std::string pattern = temp_pattern(dir, base);
    remove_left_temps(pattern);

    // Signals wait until the new file is known to the handler that removes it.
    int fd = -1;
    int create_err = 0;
    std::optional<TempFile> temp;
    {
        SignalsBlocked blocked;
        fd = create_temp(pattern, mode);
        create_err = errno;
        if (fd >= 0) {
            temp.emplace(pattern, fd, path, replacing);
            // Locked while we live, marked as ours from the start: what a run
            // killed by SIGKILL or a power cut leaves, a later one can remove.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            if (::pwrite(fd, kTempMarker, kHeldHead, 0) != static_cast<ssize_t>(kHeldHead)) {
                // Without its mark the temporary is still removed by this
                // run; only a later run's clean-up could not tell it as ours.
            }
        }
    }
    if (fd < 0) {
        if (replacing && S_ISREG(old_file.st_mode) && (create_err == EACCES || create_err == EPERM))
            return write_in_place(path, target, old_file, write, error, details);
        return fail(SafeWriteResult::NotOpened, "cannot create", path, create_err, error);
    }

    // The owner first: a change of owner clears the set-id bits.
    if (keep_old) {
        if (::fchown(fd, old_file.st_uid, old_file.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old_file.st_gid) != 0) {
            // Neither took: the file has the folder's owner and group, as a
            // copy of it would.
        }
        (void)::fchmod(fd, old_file.st_mode & 07777);
    }

    int err = 0;
    FdOutBuf buffer(fd, Head::HeldInTemp);
    bool ok = write_through(buffer, write, err);
    const bool gave_up = !ok && err == 0;
    // A document shorter than the marker ends where it ends.
    if (ok && ::ftruncate(fd, buffer.written()) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && (err = buffer.finish_head()) != 0)
        ok = false;
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        err = errno;
        ok = false;
    }
    const int close_err = temp->close();
    if (ok && close_err) {
        err = close_err;
        ok = false;
    }
    if (ok) {
        err = temp->rename_to(target);
        ok = err == 0;
    }
    if (ok && (err = sync_folder(dir, details.folder_synced)) != 0)
        ok = false;
    if (ok)
        return SafeWriteResult::Written;
    if (gave_up)
        return SafeWriteResult::GaveUp;
    return fail(SafeWriteResult::Failed, "cannot write", path, err, error);
}
