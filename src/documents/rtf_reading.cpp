#include "documents/rtf_reading.h"

#include <cctype>
#include <string>

#include "common/text_encoding.h"
#include "documents/document.h"
#include "documents/rtf_text.h"

namespace {

bool read_rtf_body(const std::string& bytes, size_t at, size_t stop, DocumentText& text,
                   std::string& error, const RtfProgress& progress, const PageRead& on_page);

void end_line(DocumentTextPage& page, std::string& line) {
    line.erase(line.find_last_not_of(' ') + 1);
    page.lines.push_back(std::move(line));
    line.clear();
}

void end_page(DocumentText& text, DocumentTextPage& page, size_t end, const PageRead& on_page) {
    while (!page.lines.empty() && page.lines.back().empty())
        page.lines.pop_back();
    // A list's first heading opens with a blank, which the PDF does not draw.
    if (!page.lines.empty())
        page.lines.front().erase(0, page.lines.front().find_first_not_of(' '));
    page.rtf_end = end;
    if (!page.lines.empty()) {
        if (on_page)
            on_page(page);
        text.pages.push_back(std::move(page));
    }
    page = DocumentTextPage{};
    page.rtf_begin = end;
}

void append_byte(std::string& line, unsigned char byte) {
    if (byte < 0x80)
        line += static_cast<char>(byte);
    else
        line += to_utf8_lenient(std::string(1, static_cast<char>(byte)));
}

// Reads the whole document, each page told to `on_page`.
bool read_rtf(const std::string& bytes, DocumentText& text, std::string& error,
              const RtfProgress& progress, const PageRead& on_page) {
    text = DocumentText{};
    size_t at = std::string::npos;
    for (PageLayout layout : {PageLayout::Portrait, PageLayout::Landscape})
        for (const FontSizeChoice& choice : kFontSizeChoices) {
            const FontSize font = choice.size;
            OutputOptions options;
            options.layout = layout;
            options.font_size = font;
            const std::string head = document_head(options);
            if (at == std::string::npos && bytes.compare(0, head.size(), head) == 0) {
                text.options.layout = layout;
                text.options.font_size = font;
                at = head.size();
                // The head ends with the font size control word; the blank
                // that opens the first list ends it and is no text.
                if (at < bytes.size() && bytes[at] == ' ')
                    ++at;
                break;
            }
        }
    if (at == std::string::npos) {
        error = std::string(kNotMarlowen) +
                "its RTF head is not the one Marlowen writes (was it saved again by another "
                "program?). Verify the file as Marlowen wrote it.";
        return false;
    }
    const size_t last = bytes.find_last_not_of(" \r\n");
    if (last == std::string::npos || bytes[last] != '}') {
        error = std::string(kNotMarlowen) +
                "it does not end with the closing brace Marlowen writes last, so it was cut "
                "short.";
        return false;
    }
    text.options.coloured = false;
    return read_rtf_body(bytes, at, bytes.size(), text, error, progress, on_page);
}

// Reads the text from `at` on as pages, up to the closing brace or, for the
// bytes of one page read again, up to `stop`.
bool read_rtf_body(const std::string& bytes, size_t at, size_t stop, DocumentText& text,
                   std::string& error, const RtfProgress& progress, const PageRead& on_page) {
    DocumentTextPage page;
    page.rtf_begin = at;
    std::string line;
    size_t bold_from = std::string::npos; // where the bold run on a first line began
    long high_surrogate = 0;              // the first half of a character beyond 16 bits
    const size_t size = stop;
    const auto refuse = [&](const std::string& why) {
        error = std::string(kNotMarlowen) + why + " at byte " + std::to_string(at) + ".";
        return false;
    };
    while (at < size) {
        const char c = bytes[at];
        if (c == '}') {
            end_line(page, line);
            end_page(text, page, at, on_page);
            for (size_t k = at + 1; k < size; ++k)
                if (bytes[k] != '\r' && bytes[k] != '\n' && bytes[k] != ' ')
                    return refuse("text follows the document's closing brace");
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
            size_t run = at;
            while (run < size) {
                const auto u = static_cast<unsigned char>(bytes[run]);
                if (u == '\\' || u == '{' || u == '}' || u == '\r' || u == '\n' || u >= 0x80)
                    break;
                ++run;
            }
            if (run == at) {
                append_byte(line, static_cast<unsigned char>(c));
                ++run;
            } else {
                line.append(bytes, at, run - at);
            }
            at = run;
            continue;
        }
        if (at + 1 >= size)
            break;
        const char d = bytes[at + 1];
        if (d == '\\' || d == '{' || d == '}') {
            line += d;
            at += 2;
            continue;
        }
        if (d == '\'') {
            const int high = at + 3 < size ? rtf_hex_digit(bytes[at + 2]) : -1;
            const int low = at + 3 < size ? rtf_hex_digit(bytes[at + 3]) : -1;
            if (high < 0 || low < 0)
                return refuse("a broken \\' escape");
            append_byte(line, static_cast<unsigned char>(high * 16 + low));
            at += 4;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d)))
            return refuse("a control symbol that Marlowen does not write");
        size_t end = at + 1;
        while (end < size && std::isalpha(static_cast<unsigned char>(bytes[end])))
            ++end;
        const std::string word = bytes.substr(at + 1, end - at - 1);
        const size_t digits_at = end;
        if (end < size && bytes[end] == '-')
            ++end;
        while (end < size && std::isdigit(static_cast<unsigned char>(bytes[end])) &&
               end - digits_at < 7)
            ++end;
        const std::string digits = bytes.substr(digits_at, end - digits_at);
        if (end < size && bytes[end] == ' ')
            ++end;
        if (word == "line" && digits.empty()) {
            end_line(page, line);
        } else if (word == "page" && digits.empty()) {
            end_line(page, line);
            end_page(text, page, end, on_page);
            if (progress && !progress(end, size)) {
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
            long code = std::stol(digits);
            if (code < 0)
                code += 65536;
            if (code < 0 || code > 0xFFFF || end >= size)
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
            const std::string quoted =
                word.size() > shown ? word.substr(0, shown) + "..." : word + digits;
            return refuse("the control word \\" + quoted + " is not one the list writers use");
        }
        at = end;
    }
    if (stop < bytes.size()) {
        end_line(page, line);
        end_page(text, page, at, on_page);
        return true;
    }
    error = std::string(kNotMarlowen) +
            "it ends before its closing brace, so it was cut short (or is not complete).";
    return false;
}

} // namespace

bool read_marlowen_rtf(const std::string& bytes, DocumentText& text, std::string& error,
                       const RtfProgress& progress, const PageRead& on_page) {
    return read_rtf(bytes, text, error, progress, on_page);
}

DocumentTextPage whole_page(const std::string& bytes, const DocumentTextPage& page) {
    if (!page.partial)
        return page;
    DocumentText again;
    std::string ignored;
    if (read_rtf_body(bytes, page.rtf_begin, page.rtf_end, again, ignored, {}, {}) &&
        again.pages.size() == 1)
        return std::move(again.pages.front());
    return page;
}
