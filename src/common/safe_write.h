#pragma once

#include <functional>
#include <ostream>
#include <string>

// Fills a stream; returns false to give up, the caller keeping its own reason.
using StreamWriter = std::function<bool(std::ostream&)>;

enum class SafeWriteResult {
    Written,
    NotOpened, // nothing could be created there, or the file there is read-only
    GaveUp,    // `write` returned false
    Failed     // a write, the flush to disk or the final rename failed
};

// Writes a file so that an existing one is never damaged: everything goes
// into a new file beside `path`, which replaces the old one (keeping its
// permissions) only once every byte has reached the disk. On any failure the
// new file is removed and the old one is as it was; `error` names the file
// and the reason. A device or pipe named as `path` is written straight
// through; a symbolic link keeps pointing at the replaced file.
SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error);

// Writes through an open descriptor (standard output, say); false when
// `write` gave up or a write failed, with `err` the errno of the failed
// write (0 when `write` gave up on its own).
bool write_to_descriptor(int fd, const StreamWriter& write, int& err);
