#pragma once

#include <string>

#include <sys/stat.h>

#include "common/safe_write.h"
#include "common/safe_write_links.h"

// Writing without a new file beside the target (POSIX): straight through to
// a device or pipe, or into the file itself when its folder cannot take a
// new one.
namespace safe_write_posix {

// Devices and pipes are written straight through: renaming a file over one
// would replace it.
SafeWriteResult write_to_device(const std::string& path, const struct stat& st, const LinkEnd& end,
                                const StreamWriter& write, std::string& error);

// Rewrites `target` (named `path` by the caller) where it is: its first
// bytes last, and emptied when the write fails or a signal ends it.
SafeWriteResult write_in_place(const std::string& path, const std::string& target,
                               const struct stat& old_file, const StreamWriter& write,
                               std::string& error, SafeWriteDetails& details);

} // namespace safe_write_posix
