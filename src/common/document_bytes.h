#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/input_file.h"

// A document's bytes as verify reads them: a piece at a time, so a file of
// any size costs no more memory than the pieces its reader asks to see.
class DocumentBytes {
public:
    virtual ~DocumentBytes() = default;
    virtual uint64_t size() const = 0;
    // The bytes from `at` on, `length` of them or fewer where the document
    // ends; valid until the next call.
    virtual std::string_view view(uint64_t at, size_t length) = 0;
    // Whether the document may no longer be the one read so far: its file
    // was changed, or could not be read to its end.
    virtual bool changed() const { return false; }
};

// A document held in memory.
class DocumentBytesInMemory : public DocumentBytes {
public:
    explicit DocumentBytesInMemory(std::string_view bytes) : m_bytes(bytes) {}
    uint64_t size() const override { return m_bytes.size(); }
    std::string_view view(uint64_t at, size_t length) override {
        return at >= m_bytes.size() ? std::string_view() : m_bytes.substr(at, length);
    }

private:
    std::string_view m_bytes;
};

// A document left in its file: each piece read as it is asked for, from a
// window of the file kept in memory. A file that cannot be read further
// ends there, and says so through changed().
class DocumentBytesInFile : public DocumentBytes {
public:
    // `path` as UTF-8; false with `failure` set when it cannot be read.
    bool open(const std::string& path, InputFileFailure& failure);
    uint64_t size() const override { return m_file.size(); }
    std::string_view view(uint64_t at, size_t length) override;
    bool changed() const override { return m_read_failed || m_file.changed(); }

private:
    InputFile m_file;
    std::string m_window;
    uint64_t m_window_at = 0;
    bool m_read_failed = false;
};
