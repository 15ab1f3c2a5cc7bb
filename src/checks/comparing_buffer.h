#pragma once

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <string>

#include "common/document_bytes.h"

// Compares what a writer writes to it with a document, byte for byte, as it
// comes, holding none of it: a document of a gigabyte is written again
// without a second gigabyte. It notes the first byte that differs; writing
// goes on past a difference, so the writer can tell which page holds it.
class ComparingBuffer : public std::streambuf {
public:
    // With `stop_at_end`, it takes nothing past the document's own length
    // and fails the stream there instead: a PDF's record claiming millions
    // of entries then costs no more than the document does.
    ComparingBuffer(DocumentBytes& document, bool stop_at_end)
        : m_document(document), m_stop_at_end(stop_at_end) {}

    size_t written() const { return m_written; }
    // Takes no more bytes: the writer then stops as on a full disk.
    void stop() { m_stopped = true; }
    bool differs() const { return m_differs; }
    size_t first_difference() const { return m_first; }

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        const auto length = static_cast<size_t>(count);
        if (m_stopped)
            return 0;
        const size_t room = static_cast<size_t>(m_document.size() -
                                                std::min<uint64_t>(m_written, m_document.size()));
        if (m_stop_at_end && length > room) {
            note(m_written + mismatch(data, room));
            return 0; // fails the stream: the document holds no more
        }
        if (!m_differs) {
            const size_t same = mismatch(data, std::min(length, room));
            if (same < length)
                note(m_written + same);
        }
        m_written += length;
        return count;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

private:
    // How many of `length` bytes from `data` match the document at m_written.
    size_t mismatch(const char* data, size_t length) {
        size_t same = 0;
        while (same < length) {
            const std::string_view here = m_document.view(m_written + same, length - same);
            if (here.empty())
                break;
            const size_t run = static_cast<size_t>(
                std::mismatch(here.begin(), here.end(), data + same).first - here.begin());
            same += run;
            if (run < here.size())
                break;
        }
        return same;
    }
    void note(size_t at) {
        if (!m_differs) {
            m_differs = true;
            m_first = at;
        }
    }

    DocumentBytes& m_document;
    const bool m_stop_at_end;
    size_t m_written = 0;
    bool m_differs = false;
    size_t m_first = 0;
    bool m_stopped = false;
};
