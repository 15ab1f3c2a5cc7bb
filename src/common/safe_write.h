#pragma once

#include <functional>
#include <ostream>
#include <string>

// Fills a stream; returns false to give up, the caller keeping its own reason.
using StreamWriter = std::function<bool(std::ostream&)>;

enum class SafeWriteResult {
    Written,
    NotOpened, // nothing could be created there, the file there is read-only, or
               // it is another user's link, FIFO or device in a shared folder
    GaveUp,    // `write` returned false
    Failed     // a write, the flush to disk or the final rename failed
};

// What a caller may need besides the result to word its own message.
struct SafeWriteDetails {
    // The folder could not take a new file but the file itself was writable,
    // so it was written in place rather than replaced.
    bool in_place = false;
    // Written in place and not finished: the earlier contents are gone and
    // the file was left empty rather than holding half a document.
    bool left_empty = false;
    // The folder was flushed to the disk after the new file took the name,
    // so the name survives a power cut (false where the folder could not be
    // opened to flush it, or the file system flushes no folders).
    bool folder_synced = false;
};

// Writes a file so that an existing one is never damaged: everything goes
// into a new file beside `path`, which replaces the old one (keeping its
// permissions, owner and group) only once every byte has reached the disk.
// On any failure the new file is removed and the old one is as it was;
// `error` names the file and the reason. If `write` throws, the new file is
// removed and the exception goes on to the caller. A device or pipe named as
// `path` is written straight through; a symbolic link keeps pointing at the
// replaced file. In a folder that is sticky and writable by everyone (/tmp),
// another user's symbolic link, FIFO or device is refused, as the kernel's
// protected_symlinks and protected_fifos rules would; a link is refused so
// anywhere on the way to `path`, not only as its last name. When the folder
// cannot take a new file but the file there is writable, it is written in
// place: its first bytes last, and emptied when the write fails or one of
// the signals that end the program comes (which then says so on standard
// error), so that a write cut short never leaves what reads as a whole
// document. The new file beside `path` likewise gets its first bytes last;
// until then it starts with a NUL and our mark, by which a later write of
// the same name finds and removes one left by a killed run.
SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error);
SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error, SafeWriteDetails& details);

// Writes through an open descriptor (standard output, say); false when
// `write` gave up or a write failed, with `err` the errno of the failed
// write (0 when `write` gave up on its own).
bool write_to_descriptor(int fd, const StreamWriter& write, int& err);
