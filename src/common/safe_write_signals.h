#pragma once

#include <csignal>
#include <cstddef>
#include <string>

#include <pthread.h>

// The signals that end the program while a file is written (POSIX): their
// handler removes our temporary or empties a file written in place first,
// and says so on standard error, then lets the signal take its course.
namespace safe_write_posix {

constexpr size_t kCleanupCount = 7;

// What the handler undoes. Our temporary, while there is one:
extern char g_temp_path[4096];
extern volatile std::sig_atomic_t g_have_temp;
// A file being written in place that has lost its old contents: emptied on
// a signal, so that what is left cannot pass for a document.
extern volatile std::sig_atomic_t g_truncate_fd;
// The length of the message readied by set_stopped_message; 0 when none.
extern volatile std::sig_atomic_t g_stopped_length;
// Whether the target of our temporary was there before, which says what
// the handler's message tells of it.
extern volatile std::sig_atomic_t g_temp_replaces;

sigset_t cleanup_signal_set();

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
    SignalCleanup();
    // Call with the signals blocked.
    ~SignalCleanup();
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
void set_stopped_message(const std::string& path);

} // namespace safe_write_posix
