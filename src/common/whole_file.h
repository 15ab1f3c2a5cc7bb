#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

// The bytes of a file; nothing when it cannot be opened or read, with the
// errno of the failure in `err` when given.
std::optional<std::string> read_whole_file(const std::string& path, int* err = nullptr);

// Why read_input_file gave nothing: the errno of a failed open or read, or,
// when that is 0, `reason` says what the path names instead of a readable
// file ("it is a FIFO, not a file", "it holds more than ... bytes").
struct InputFileFailure {
    int err = 0;
    std::string reason;
    bool stopped = false; // the read's progress asked it to stop
};

// Told after each part of a long read how many bytes of `total` are in;
// returning false stops the read (nothing is given, `stopped` is set).
using ReadProgress = std::function<bool(uint64_t done, uint64_t total)>;

// The words that end a message about a read_input_file failure: the
// system's for a failed open or read, else `reason` and a full stop.
inline std::string input_file_failure_text(const InputFileFailure& failure) {
    return failure.err ? std::string(std::strerror(failure.err)) : failure.reason + ".";
}

// No project of Marlowen's comes near this size (a million lists take some
// 40 MB); a file beyond it is refused unread rather than filling the memory.
// (A document to verify is never read whole: see document_bytes.h.)
constexpr uint64_t kInputFileLimit = uint64_t(1) << 30;

// The bytes of a file the user named as input. Opened without waiting, so a
// FIFO with no writer cannot hang the program; anything but a regular file
// (a FIFO, a device such as /dev/zero, a folder) is refused unread, and so is
// a file of more than `limit` bytes, of which at most `limit` + 1 are read.
std::optional<std::string> read_input_file(const std::string& path, uint64_t limit,
                                           InputFileFailure& failure,
                                           const ReadProgress& progress = {});
