#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

// A PDF's bytes as the proof reads them: a piece at a time, so a file of any
// size costs no more memory than the largest piece the form asks to see.
class PdfBytes {
public:
    virtual ~PdfBytes() = default;
    virtual uint64_t size() const = 0;
    // The bytes from `at` on, `length` of them or fewer where the document
    // ends; valid until the next call.
    virtual std::string_view view(uint64_t at, size_t length) = 0;
};

// A document held in memory.
class PdfBytesInMemory : public PdfBytes {
public:
    explicit PdfBytesInMemory(std::string_view bytes) : m_bytes(bytes) {}
    uint64_t size() const override { return m_bytes.size(); }
    std::string_view view(uint64_t at, size_t length) override {
        return at >= m_bytes.size() ? std::string_view() : m_bytes.substr(at, length);
    }

private:
    std::string_view m_bytes;
};

// A document left in its file: each piece read as it is asked for. A file
// that cannot be read further ends there.
class PdfBytesInFile : public PdfBytes {
public:
    // `path` as UTF-8; false from open() when it cannot be read.
    bool open(const std::string& path);
    uint64_t size() const override { return m_size; }
    std::string_view view(uint64_t at, size_t length) override;

private:
    std::ifstream m_in;
    uint64_t m_size = 0;
    std::string m_buffer;
    uint64_t m_buffer_at = 0;
};
