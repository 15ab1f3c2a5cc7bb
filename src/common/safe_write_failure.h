#pragma once

#include <cstring>
#include <string>

#include "common/safe_write.h"

namespace safe_write_posix {

// A failed write's message: what was being done, the file, and why.
inline std::string describe(int err) {
    return err ? std::strerror(err) : "write failed";
}

inline SafeWriteResult fail(SafeWriteResult result, const std::string& what,
                            const std::string& path, int err, std::string& error) {
    error = what + " " + path + ": " + describe(err);
    return result;
}

// The folder part of `name` with its slash, or "" for the current folder.

} // namespace safe_write_posix
