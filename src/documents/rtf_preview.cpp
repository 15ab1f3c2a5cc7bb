#include "documents/rtf_preview.h"

#include <cctype>
#include <istream>
#include <iterator>
#include <string>

#include "common/text_encoding.h"
#include "documents/rtf_text.h"

namespace {

struct GroupState {
    bool bold = false;
    bool red = false;
    bool skip = false; // a destination such as the font or colour table
};

// One byte of the document's text: a byte beyond ASCII is a character of
// code page 1252, as the document's head declares.
std::string byte_text(int c) {
    const std::string byte(1, static_cast<char>(c));
    return c < 0x80 ? byte : to_utf8_lenient(byte);
}

class Reader {
public:
    Reader(std::istream& in, std::size_t max_chars) : m_in(in), m_max_chars(max_chars) {}

    RtfPreview run() {
        m_groups.push_back(GroupState{});
        int c;
        while (!m_stop && (c = m_in.get()) != EOF) {
            switch (c) {
            case '{':
                m_groups.push_back(m_groups.back());
                break;
            case '}':
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                text(byte_text(c));
            }
        }
        flush();
        if (m_stop)
            m_preview.truncated = more_follows();
        return std::move(m_preview);
    }

private:
    GroupState& state() { return m_groups.back(); }

    void control() {
        const int c = m_in.get();
        if (c == EOF)
            return;
        if (!std::isalpha(c)) {
            symbol(c);
            return;
        }
        std::string word(1, static_cast<char>(c));
        while (std::isalpha(m_in.peek()))
            word += static_cast<char>(m_in.get());
        std::string digits;
        if (m_in.peek() == '-')
            digits += static_cast<char>(m_in.get());
        while (std::isdigit(m_in.peek()) && digits.size() < 12)
            digits += static_cast<char>(m_in.get());
        if (m_in.peek() == ' ')
            m_in.get();
        const bool has_number = !digits.empty() && digits != "-";
        // Twelve digits need more than the 32 bits of a long on Windows.
        const long long number = has_number ? std::stoll(digits) : 1;

        if (word == "b") {
            state().bold = number != 0;
        } else if (word == "cf") {
            state().red = has_number && number != 0;
        } else if (word == "line" || word == "par") {
            text("\n");
        } else if (word == "page") {
            page_break();
        } else if (word == "u" && has_number) {
            // \uN is a signed 16-bit code; the character after it stands in
            // for readers without Unicode and is passed over.
            long long code = number < 0 ? number + 65536 : number;
            // Beyond 16 bits, or half of a surrogate pair: no character of
            // its own, and no valid UTF-8 either.
            if (code < 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            std::string utf8;
            append_utf8(utf8, static_cast<char32_t>(code));
            text(utf8);
            skip_fallback();
        } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" ||
                   word == "info") {
            state().skip = true;
        }
    }

    void symbol(int c) {
        switch (c) {
        case '*': // an optional destination the preview does not need
            state().skip = true;
            break;
        case '\'': {
            const int high = rtf_hex_digit(m_in.get());
            const int low = rtf_hex_digit(m_in.get());
            if (high >= 0 && low >= 0)
                text(to_utf8_lenient(std::string(1, static_cast<char>(high * 16 + low))));
            break;
        }
        case '~':
            text(" ");
            break;
        case '\r':
        case '\n':
            text("\n");
            break;
        default: // "\\", "\{", "\}" and the like stand for themselves
            text(byte_text(c));
        }
    }

    void skip_fallback() {
        const int c = m_in.peek();
        if (c == EOF || c == '{' || c == '}')
            return;
        if (c == '\\') {
            m_in.get();
            if (m_in.peek() == '\'') {
                m_in.get();
                m_in.get();
                m_in.get();
            } else {
                symbol(m_in.get());
            }
            return;
        }
        m_in.get();
    }

    void text(const std::string& s) {
        if (state().skip)
            return;
        if (m_preview.pages_shown == 0) {
            m_preview.pages_shown = 1;
        } else if (m_page_pending) {
            // Only a page that has text of its own begins: every list ends
            // with a page break, and nothing may follow the last one.
            flush();
            PreviewRun run;
            run.page_break = true;
            m_preview.runs.push_back(run);
            ++m_preview.pages_shown;
        }
        m_page_pending = false;
        if (!m_pending.empty() && (m_pending_bold != state().bold || m_pending_red != state().red))
            flush();
        m_pending_bold = state().bold;
        m_pending_red = state().red;
        m_pending += s;
        m_chars += s.size();
    }

    void page_break() {
        if (state().skip)
            return;
        if (m_chars >= m_max_chars)
            m_stop = true;
        else if (m_preview.pages_shown > 0)
            m_page_pending = true;
    }

    void flush() {
        if (m_pending.empty())
            return;
        PreviewRun run;
        run.text = std::move(m_pending);
        run.bold = m_pending_bold;
        run.red = m_pending_red;
        m_preview.runs.push_back(std::move(run));
        m_pending.clear();
    }

    // Whether anything but the document's closing brace is left unread.
    bool more_follows() {
        int c;
        while ((c = m_in.get()) != EOF) {
            if (c != '}' && c != '\r' && c != '\n' && c != ' ')
                return true;
        }
        return false;
    }

    std::istream& m_in;
    std::size_t m_max_chars;
    std::size_t m_chars = 0;
    bool m_stop = false;
    bool m_page_pending = false;
    std::vector<GroupState> m_groups;
    std::string m_pending;
    bool m_pending_bold = false;
    bool m_pending_red = false;
    RtfPreview m_preview;
};

} // namespace

RtfPreview rtf_preview(std::istream& in, std::size_t max_chars) {
    return Reader(in, max_chars).run();
}
