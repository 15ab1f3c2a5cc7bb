#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

#include "common/safe_write_signals.h"

// Our temporary beside the target (POSIX): made, named, removed on every
// way out but the rename, and the ones killed runs left found and removed.
namespace safe_write_posix {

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

// The temporary's pattern: hidden, named after the target, and within the
// folder's limit on names however long the target's name is.
std::string temp_pattern(const std::string& dir, const std::string& base);

// Creates a new file from `pattern`, its X's replaced as mkstemp replaces
// them, with `mode` as a plain create gives it: the kernel applies the
// creation mask (or the folder's default ACL), which is the process's and
// is never read or changed here. The descriptor, or -1 with errno set.
int create_temp(std::string& pattern, mode_t mode);

// Removes the temporaries that earlier runs writing the same name left when
// they were killed where no handler runs (SIGKILL, a power cut), and only
// those: a regular file of ours under our pattern, which still starts with
// our marker and which no living writer holds locked. Anyone else's file,
// and a temporary being written right now, are left alone.
void remove_left_temps(const std::string& pattern);

} // namespace safe_write_posix
