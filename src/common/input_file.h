#pragma once

#include <cstddef>
#include <cstdint>

#include "common/whole_file.h"

// A file the user named as input, held open and read a piece at a time
// wherever the reader asks, so a document of any size costs no more memory
// than the pieces in hand. It opens as read_input_file does: without waiting,
// and only a regular file (a FIFO, a device or a folder is refused unopened).
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // `path` as UTF-8; false with `failure` set when it cannot be read.
    bool open(const std::string& path, InputFileFailure& failure);
    bool is_open() const;
    // Its size when it was opened.
    uint64_t size() const { return m_size; }
    // Up to `length` bytes from `at` into `to`: how many were read (fewer
    // only where the file now ends), or -1 when the read failed, its errno
    // then in error().
    int64_t read_at(uint64_t at, char* to, size_t length);
    int error() const { return m_error; }
    // Whether the file's size or modification time is no longer what it was
    // at open: a reader that read it twice may have read two documents.
    bool changed() const;

private:
    intptr_t m_handle = -1;
    uint64_t m_size = 0;
    int64_t m_modified = 0; // in the platform's own units
    int m_error = 0;
};
