#pragma once

#include <algorithm>
#include <cerrno>
#include <string>

#include <sys/types.h>
#include <unistd.h>

#include "common/descriptor_buffer.h"
#include "common/safe_write.h"
#include "common/safe_write_signals.h"

// What goes into a file being written (POSIX): the document's first bytes
// held back until the rest is on the disk.
namespace safe_write_posix {

// The first bytes of our temporary until the document is whole: a NUL, so
// that no reader takes it for a document, then our name, so that a later
// write can tell a temporary left by a killed run from anyone else's file.
inline constexpr char kTempMarker[] = "\0Marlowen part.\n";
inline constexpr size_t kHeldHead = sizeof kTempMarker - 1;
static_assert(kHeldHead == 16, "the marker fills the held-back head");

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

// Flushes a file's data to the disk: 0, or the errno of a failure. A file
// system that cannot (EINVAL) or need not (EROFS) flush is taken as done.
inline int flush_to_disk(int fd) {
    return ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0;
}

// Runs `write` into `buffer`; false when it gave up (err 0) or a write failed.
bool write_through(FdOutBuf& buffer, const StreamWriter& write, int& err);

} // namespace safe_write_posix
