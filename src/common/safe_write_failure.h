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

// How a write that ran to its end went: written, given up by the writer,
// or failed with `err`.
inline SafeWriteResult write_outcome(bool ok, bool gave_up, const std::string& path, int err,
                                     std::string& error) {
    if (ok)
        return SafeWriteResult::Written;
    if (gave_up)
        return SafeWriteResult::GaveUp;
    return fail(SafeWriteResult::Failed, "cannot write", path, err, error);
}

} // namespace safe_write_posix
