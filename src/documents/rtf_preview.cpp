/*
 * Turns a document's RTF into runs of styled text for the screen, gathering text up to the first
 * page break past a limit. Reader takes tokens one at a time and keeps a stack of group states,
 * whose top decides how text is styled or whether it is dropped. Text collects in m_pending and
 * becomes a run when its style changes, another page begins or reading ends. A page break is only
 * noted until text follows it.
 */
#include "documents/rtf_preview.h"

#include <string>
#include <string_view>

#include "common/text_encoding.h"
#include "documents/rtf_tokens.h"

namespace {

// An opening brace copies the state and its closing brace drops the copy, so whatever a group
// changes ends with the group.
struct GroupState {
    bool bold = false;
    bool red = false;
    bool skip = false; // a destination such as the font or colour table
};

// One byte of the document's text: a byte beyond ASCII is a character of
// code page 1252, as the document's head declares.
std::string byte_text(unsigned char c) {
    const std::string byte(1, static_cast<char>(c));
    // A lone byte from 0x80 up is never valid UTF-8, so the lenient conversion falls back to code
    // page 1252.
    return c < 0x80 ? byte : to_utf8_lenient(byte);
}

class Reader {
public:
    Reader(DocumentBytes& bytes, std::size_t max_chars)
        : m_tokens(bytes, 0, bytes.size()), m_max_chars(max_chars) {}

    RtfPreview run() {
        m_groups.push_back(GroupState{});
        for (RtfToken token = m_tokens.next(); !m_stop && token.kind != RtfToken::kEnd;
             token = m_tokens.next()) {
            switch (token.kind) {
            case RtfToken::kGroupOpen:
                m_groups.push_back(m_groups.back());
                break;
            // The bottom state stays even when closing braces outnumber opening ones, because
            // state() needs an element to refer to.
            case RtfToken::kGroupClose:
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                break;
            case RtfToken::kText:
                text(token.text);
                break;
            case RtfToken::kSymbol:
                symbol(token.symbol);
                break;
            case RtfToken::kWord:
                word(token.word, token.digits);
                break;
            case RtfToken::kEnd:
                break;
            }
        }
        flush();
        if (m_stop)
            m_preview.truncated = more_follows();
        return std::move(m_preview);
    }

private:
    GroupState& state() { return m_groups.back(); }

    void word(std::string_view word, std::string_view digits) {
        // A sign without digits would make stol throw, so it counts as no number. A bare \b
        // becomes 1 and turns bold on, \b0 turns it off.
        const bool has_number = !digits.empty() && digits != "-";
        const long number = has_number ? std::stol(std::string(digits)) : 1;
        if (word == "b") {
            state().bold = number != 0;
        } else if (word == "cf") {
            // Needs a written number, since the default of 1 would otherwise make a bare \cf red.
            state().red = has_number && number != 0;
        } else if (word == "line" || word == "par") {
            text("\n");
        } else if (word == "page") {
            page_break();
        } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" ||
                   word == "info") {
            // Set on the innermost group and inherited by groups inside it, so the whole
            // destination stays silent until its brace closes.
            state().skip = true;
        }
    }

    void symbol(char c) {
        switch (c) {
        case '*': // an optional destination the preview does not need
            state().skip = true;
            break;
        case '\'': // a broken escape
            break;
        case '~':
            text(" ");
            break;
        case '\r':
        case '\n':
            text("\n");
            break;
        default: // the others stand for themselves
            text(byte_text(static_cast<unsigned char>(c)));
        }
    }

    void text(std::string_view s) {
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
        // A run has one style, so what was gathered in the old style goes out before the new text
        // is added.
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
        // The limit is tested here alone, so a page once begun is shown whole, however long it is.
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
        // A moved-from string has no certain content; the next text is appended to it, so it must
        // be empty.
        m_pending.clear();
    }

    // Whether anything but the document's closing brace is left unread.
    bool more_follows() {
        // Goes on from where run() left the tokens and returns at the first one that counts.
        for (RtfToken token = m_tokens.next(); token.kind != RtfToken::kEnd;
             token = m_tokens.next())
            if (token.kind != RtfToken::kGroupClose &&
                (token.kind != RtfToken::kText ||
                 token.text.find_first_not_of(' ') != std::string_view::npos))
                return true;
        return false;
    }

    RtfTokens m_tokens;
    std::size_t m_max_chars;
    // UTF-8 bytes taken so far, line breaks included.
    std::size_t m_chars = 0;
    bool m_stop = false;
    bool m_page_pending = false;
    // Innermost group last; never empty once run() has begun.
    std::vector<GroupState> m_groups;
    std::string m_pending;
    bool m_pending_bold = false;
    bool m_pending_red = false;
    RtfPreview m_preview;
};

} // namespace

RtfPreview rtf_preview(DocumentBytes& bytes, std::size_t max_chars) {
    return Reader(bytes, max_chars).run();
}
