#include "common/safe_write_signals.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "common/text_encoding.h"

namespace safe_write_posix {

char g_temp_path[4096];
volatile std::sig_atomic_t g_have_temp = 0;
volatile std::sig_atomic_t g_truncate_fd = -1;
volatile std::sig_atomic_t g_stopped_length = 0;
volatile std::sig_atomic_t g_temp_replaces = 0;

namespace {

// Signals whose default ends the program: the temporary file is removed
// first, so an interrupted document leaves nothing behind.
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
const char* const kCleanupNames[] = {"SIGINT",  "SIGTERM", "SIGHUP", "SIGQUIT",
                                     "SIGUSR1", "SIGUSR2", "SIGALRM"};
static_assert(sizeof kCleanupSignals / sizeof kCleanupSignals[0] == kCleanupCount,
              "every cleanup signal has its place");

// What standard error is told when a signal ends a write, the signal's name
// going between the message and one of the tails below, which says what
// became of the file.
char g_stopped_message[4096];
const char kEmptiedTail[] = "; its folder cannot take a new file, so it was written in place and "
                            "has been left empty\n";
const char kKeptTail[] = "; the old file was kept as it was\n";
const char kNothingTail[] = "; no file was made\n";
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

} // namespace

sigset_t cleanup_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kCleanupSignals)
        sigaddset(&set, signal_number);
    return set;
}

SignalCleanup::SignalCleanup() {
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
SignalCleanup::~SignalCleanup() {
    for (size_t k = 0; k < kCleanupCount; ++k)
        if (m_installed[k])
            ::sigaction(kCleanupSignals[k], &g_previous[k], nullptr);
}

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

} // namespace safe_write_posix
