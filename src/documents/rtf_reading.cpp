#include "documents/rtf_reading.h"

#include <algorithm>
#include <string>

#include "common/text_encoding.h"
#include "documents/document.h"
#include "documents/rtf_text.h"

namespace {

bool read_rtf_body(DocumentBytes& bytes, uint64_t at, uint64_t stop, DocumentText& text,
                   std::string& error, const RtfProgress& progress, const PageRead& on_page);

void end_line(DocumentTextPage& page, std::string& line) {
    line.erase(line.find_last_not_of(' ') + 1);
    page.lines.push_back(std::move(line));
    line.clear();
}

// False when `on_page` asks the read to stop.
bool end_page(DocumentText& text, DocumentTextPage& page, uint64_t end, const PageRead& on_page) {
    while (!page.lines.empty() && page.lines.back().empty())
        page.lines.pop_back();
    // A list's first heading opens with a blank, which the PDF does not draw.
    if (!page.lines.empty())
        page.lines.front().erase(0, page.lines.front().find_first_not_of(' '));
    page.rtf_end = end;
    bool go_on = true;
    if (!page.lines.empty()) {
        if (on_page)
            go_on = on_page(page);
        else
            text.pages.push_back(std::move(page));
    }
    page = DocumentTextPage{};
    page.rtf_begin = end;
    return go_on;
}

void append_byte(std::string& line, unsigned char byte) {
    if (byte < 0x80)
        line += static_cast<char>(byte);
    else
        line += to_utf8_lenient(std::string(1, static_cast<char>(byte)));
}

// The longest control word read: every word the writers use is far shorter,
// and a longer one is refused all the same.
constexpr size_t kLongestWord = 32;
// Whatever one step of the reader looks at: a backslash, the longest word,
// its sign, seven digits, its blank and the character after a \u escape.
constexpr size_t kLookAhead = 1 + kLongestWord + 1 + 7 + 1 + 1;
// How much of the document the reader asks for at a time.
constexpr size_t kPiece = size_t(1) << 16;

// The document from a place on, a piece at a time, up to `stop`.
class Pieces {
public:
    Pieces(DocumentBytes& bytes, uint64_t stop) : m_bytes(bytes), m_stop(stop) {}
    // The bytes from `at` on: at least kLookAhead of them, unless the
    // document (or `stop`) ends sooner.
    std::string_view from(uint64_t at) {
        const bool inside = at >= m_at && at - m_at <= m_piece.size();
        const bool enough = inside && (m_piece.size() - (at - m_at) >= kLookAhead ||
                                       m_at + m_piece.size() >= m_stop);
        if (!enough) {
            const uint64_t left = m_stop - std::min(at, m_stop);
            m_piece = m_bytes.view(at, static_cast<size_t>(std::min<uint64_t>(kPiece, left)));
            m_at = at;
        }
        return m_piece.substr(static_cast<size_t>(at - m_at));
    }
    // What was seen may be gone once someone else has read the document.
    void forget() { m_piece = {}; }

private:
    DocumentBytes& m_bytes;
    const uint64_t m_stop;
    std::string_view m_piece;
    uint64_t m_at = 0;
};

// Reads the whole document, each page told to `on_page`.
bool read_rtf(DocumentBytes& bytes, DocumentText& text, std::string& error,
              const RtfProgress& progress, const PageRead& on_page) {
    text = DocumentText{};
    uint64_t at = UINT64_MAX;
    for (PageLayout layout : {PageLayout::Portrait, PageLayout::Landscape})
        for (const FontSizeChoice& choice : kFontSizeChoices) {
            const FontSize font = choice.size;
            OutputOptions options;
            options.layout = layout;
            options.font_size = font;
            const std::string head = document_head(options);
            if (at == UINT64_MAX && bytes.view(0, head.size()) == head) {
                text.options.layout = layout;
                text.options.font_size = font;
                at = head.size();
                // The head ends with the font size control word; the blank
                // that opens the first list ends it and is no text.
                if (bytes.view(at, 1) == " ")
                    ++at;
                break;
            }
        }
    if (at == UINT64_MAX) {
        error = std::string(kNotMarlowen) +
                "its RTF head is not the one Marlowen writes (was it saved again by another "
                "program?). Verify the file as Marlowen wrote it.";
        return false;
    }
    // Marlowen ends a document with its closing brace and at most a line end.
    const uint64_t tail = std::min<uint64_t>(bytes.size(), 4096);
    const std::string_view last = bytes.view(bytes.size() - tail, static_cast<size_t>(tail));
    const size_t brace = last.find_last_not_of(" \r\n");
    if (brace == std::string_view::npos || last[brace] != '}') {
        error = std::string(kNotMarlowen) +
                "it does not end with the closing brace Marlowen writes last, so it was cut "
                "short.";
        return false;
    }
    text.options.coloured = false;
    return read_rtf_body(bytes, at, bytes.size(), text, error, progress, on_page);
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the text from `at` on as pages, up to the closing brace or, for the
// bytes of one page read again, up to `stop`.
bool read_rtf_body(DocumentBytes& bytes, uint64_t at, uint64_t stop, DocumentText& text,
                   std::string& error, const RtfProgress& progress, const PageRead& on_page) {
    DocumentTextPage page;
    page.rtf_begin = at;
    std::string line;
    size_t bold_from = std::string::npos; // where the bold run on a first line began
    long high_surrogate = 0;              // the first half of a character beyond 16 bits
    Pieces pieces(bytes, stop);
    const auto refuse = [&](const std::string& why) {
        error = std::string(kNotMarlowen) + why + " at byte " + std::to_string(at) + ".";
        return false;
    };
    while (at < stop) {
        const std::string_view here = pieces.from(at);
        if (here.empty())
            break; // the file ends sooner than it did when it was opened
        const char c = here[0];
        if (c == '}') {
            end_line(page, line);
            if (!end_page(text, page, at, on_page)) {
                error.clear();
                return false;
            }
            for (uint64_t k = at + 1; k < stop;) {
                const std::string_view rest = pieces.from(k);
                if (rest.empty())
                    break;
                if (rest.find_first_not_of(" \r\n") != std::string_view::npos)
                    return refuse("text follows the document's closing brace");
                k += rest.size();
            }
            return true;
        }
        if (c == '{')
            return refuse("a group that Marlowen does not write begins");
        if (c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        if (c != '\\') {
            // Plain ASCII text goes over in runs; a byte beyond it is a
            // character of code page 1252.
            size_t run = 0;
            while (run < here.size()) {
                const auto u = static_cast<unsigned char>(here[run]);
                if (u == '\\' || u == '{' || u == '}' || u == '\r' || u == '\n' || u >= 0x80)
                    break;
                ++run;
            }
            if (run == 0) {
                append_byte(line, static_cast<unsigned char>(c));
                run = 1;
            } else {
                line.append(here.data(), run);
            }
            at += run;
            continue;
        }
        if (here.size() < 2)
            break;
        const char d = here[1];
        if (d == '\\' || d == '{' || d == '}') {
            line += d;
            at += 2;
            continue;
        }
        if (d == '\'') {
            const int high = here.size() > 3 ? rtf_hex_digit(here[2]) : -1;
            const int low = here.size() > 3 ? rtf_hex_digit(here[3]) : -1;
            if (high < 0 || low < 0)
                return refuse("a broken \\' escape");
            append_byte(line, static_cast<unsigned char>(high * 16 + low));
            at += 4;
            continue;
        }
        if (!is_letter(d))
            return refuse("a control symbol that Marlowen does not write");
        size_t end = 1;
        while (end < here.size() && end <= kLongestWord && is_letter(here[end]))
            ++end;
        const std::string_view word = here.substr(1, end - 1);
        const size_t digits_at = end;
        if (end < here.size() && here[end] == '-')
            ++end;
        while (end < here.size() && is_digit(here[end]) && end - digits_at < 7)
            ++end;
        const std::string_view digits = here.substr(digits_at, end - digits_at);
        if (end < here.size() && here[end] == ' ')
            ++end;
        if (word == "line" && digits.empty()) {
            end_line(page, line);
        } else if (word == "page" && digits.empty()) {
            end_line(page, line);
            const bool go_on = end_page(text, page, at + end, on_page);
            pieces.forget();
            if (!go_on || (progress && !progress(at + end, stop))) {
                error.clear();
                return false;
            }
        } else if (word == "b" && (digits.empty() || digits == "0")) {
            if (page.lines.empty() && digits.empty())
                bold_from = line.size();
            else if (page.lines.empty() && bold_from != std::string::npos &&
                     bold_from <= line.size())
                page.heading_bold.push_back(line.substr(bold_from));
            if (!digits.empty())
                bold_from = std::string::npos;
        } else if (word == "cf" && (digits == "0" || digits == "1")) {
            if (digits == "1")
                text.options.coloured = true;
        } else if (word == "u" && !digits.empty() && digits != "-") {
            long code = std::stol(std::string(digits));
            if (code < 0)
                code += 65536;
            if (code < 0 || code > 0xFFFF || end >= here.size())
                return refuse("a broken \\u escape");
            // A pair of \u escapes stands for one character beyond 16 bits.
            if (code >= 0xD800 && code <= 0xDBFF) {
                high_surrogate = code;
            } else if (code >= 0xDC00 && code <= 0xDFFF && high_surrogate) {
                append_utf8(line,
                            static_cast<char32_t>(0x10000 + ((high_surrogate - 0xD800) << 10) +
                                                  (code - 0xDC00)));
                high_surrogate = 0;
            } else {
                append_utf8(line, static_cast<char32_t>(code));
            }
            ++end; // the stand-in character for readers without Unicode
        } else {
            // A message quotes a short excerpt of what it refuses, however
            // long the word the file holds.
            const size_t shown = 24;
            const std::string quoted = word.size() > shown
                                           ? std::string(word.substr(0, shown)) + "..."
                                           : std::string(word) + std::string(digits);
            return refuse("the control word \\" + quoted + " is not one the list writers use");
        }
        at += end;
    }
    if (stop < bytes.size()) {
        end_line(page, line);
        return end_page(text, page, at, on_page);
    }
    error = std::string(kNotMarlowen) +
            "it ends before its closing brace, so it was cut short (or is not complete).";
    return false;
}

} // namespace

bool read_marlowen_rtf(DocumentBytes& bytes, DocumentText& text, std::string& error,
                       const RtfProgress& progress, const PageRead& on_page) {
    return read_rtf(bytes, text, error, progress, on_page);
}

bool read_marlowen_rtf(const std::string& bytes, DocumentText& text, std::string& error,
                       const RtfProgress& progress, const PageRead& on_page) {
    DocumentBytesInMemory in_memory(bytes);
    return read_rtf(in_memory, text, error, progress, on_page);
}

DocumentTextPage whole_page(DocumentBytes& bytes, const DocumentTextPage& page) {
    if (!page.partial)
        return page;
    DocumentText again;
    std::string ignored;
    if (read_rtf_body(bytes, page.rtf_begin, page.rtf_end, again, ignored, {}, {}) &&
        again.pages.size() == 1)
        return std::move(again.pages.front());
    return page;
}
