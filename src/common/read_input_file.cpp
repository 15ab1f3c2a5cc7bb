/*
 * Reads a whole file into memory in pieces of up to 64 KiB, asking `progress` along the way
 * whether to go on. The size at open is held against the limit before memory is reserved for it,
 * and the bytes are counted again as they arrive. A string comes back only once a read reaches the
 * end, so an empty file gives an empty string and a failure gives nullopt.
 */
#include "common/input_file.h"
#include "common/whole_file.h"

#include <cerrno>

std::optional<std::string> read_input_file(const std::string& path, uint64_t limit,
                                           InputFileFailure& failure,
                                           const ReadProgress& progress) {
    InputFile file;
    if (!file.open(path, failure))
        return std::nullopt;
    const std::string too_large = "it holds more than " + std::to_string(limit) +
                                  " bytes, more than any file Marlowen writes";
    if (file.size() > limit) {
        failure.reason = too_large;
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(file.size()));
    char chunk[1 << 16];
    constexpr size_t kToldEvery = size_t(1) << 20;
    while (true) {
        // With full chunks the size is a multiple of 65536, so the remainder is below the chunk
        // size only at 0, 1048576, 2097152 and so on: one call per MiB.
        if (progress && bytes.size() % kToldEvery < sizeof chunk &&
            !progress(bytes.size(), file.size())) {
            failure.stopped = true;
            return std::nullopt;
        }
        const int64_t n = file.read_at(bytes.size(), chunk, sizeof chunk);
        if (n < 0) {
            failure.err = file.error() ? file.error() : EIO;
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<uint64_t>(n) > limit) {
            failure.reason = too_large;
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}
