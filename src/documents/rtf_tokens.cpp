#include "documents/rtf_tokens.h"

#include <algorithm>
#include <array>

#include "common/text_encoding.h"
#include "documents/rtf_text.h"

namespace {

// Whatever one token looks at before it reads on piece by piece: a
// backslash, a sign, seven digits, a blank and an escape after a \u.
constexpr size_t kLookAhead = 64;
// How much of the document is asked for at a time.
constexpr size_t kPiece = size_t(1) << 16;
constexpr size_t kMostDigits = 7;

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The bytes that end a run of plain text.
constexpr std::array<bool, 256> kEndsRun = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {'\\', '{', '}', '\r', '\n'})
        ends[c] = true;
    for (size_t c = 0x80; c < 256; ++c)
        ends[c] = true;
    return ends;
}();

// "\uN" (N a signed number): a character, read as text.
bool unicode_escape(std::string_view here) {
    const size_t number = here.size() > 2 && here[2] == '-' ? 3 : 2;
    return here.size() > number && here[1] == 'u' && is_digit(here[number]);
}

// A byte beyond ASCII is a character of code page 1252, as the document's
// head declares.
void append_byte(std::string& text, unsigned char byte) {
    if (byte < 0x80)
        text += static_cast<char>(byte);
    else
        text += to_utf8_lenient(std::string(1, static_cast<char>(byte)));
}

} // namespace

RtfTokens::RtfTokens(DocumentBytes& bytes, uint64_t at, uint64_t stop)
    : m_bytes(bytes), m_stop(std::min(stop, bytes.size())), m_at(at) {}

std::string_view RtfTokens::from(uint64_t at) {
    const bool inside = at >= m_piece_at && at - m_piece_at <= m_piece.size();
    const bool enough = inside && (m_piece.size() - (at - m_piece_at) >= kLookAhead ||
                                   m_piece_at + m_piece.size() >= m_stop);
    if (!enough) {
        const uint64_t left = m_stop - std::min(at, m_stop);
        m_piece = m_bytes.view(at, static_cast<size_t>(std::min<uint64_t>(kPiece, left)));
        m_piece_at = at;
    }
    return m_piece.substr(static_cast<size_t>(std::min<uint64_t>(at - m_piece_at, m_piece.size())));
}

void RtfTokens::unicode(long code) {
    // A pair of \u escapes stands for one character beyond 16 bits; half
    // of a pair alone is no character.
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    const bool low = code >= 0xDC00 && code <= 0xDFFF;
    if (m_high_surrogate && low) {
        append_utf8(m_text, static_cast<char32_t>(0x10000 + ((m_high_surrogate - 0xD800) << 10) +
                                                  (code - 0xDC00)));
        m_high_surrogate = 0;
        return;
    }
    lone_half();
    m_high_surrogate = high ? code : 0;
    if (!high)
        append_utf8(m_text, low ? U'\uFFFD' : static_cast<char32_t>(code));
}

// The first half of a pair with no second half is no character.
void RtfTokens::lone_half() {
    if (m_high_surrogate) {
        append_utf8(m_text, U'\uFFFD');
        m_high_surrogate = 0;
    }
}

// The character after a \u escape stands in for readers without Unicode:
// one byte, or a \'xx escape; a brace or a control word is none.
void RtfTokens::skip_stand_in() {
    const std::string_view here = from(m_at);
    if (here.empty() || here[0] == '{' || here[0] == '}')
        return;
    if (here[0] != '\\')
        m_at += 1;
    else if (here.size() >= 4 && here[1] == '\'')
        m_at += 4;
}

RtfToken RtfTokens::next() {
    RtfToken token;
    m_text.clear();
    while (m_at < m_stop) {
        const std::string_view here = from(m_at);
        if (here.empty())
            break; // the file ends sooner than it did when it was opened
        const char c = here[0];
        if (c == '\r' || c == '\n') {
            ++m_at;
            continue;
        }
        token.at = m_at;
        // Half of a pair followed by anything but its other half is told
        // before what follows.
        if (m_high_surrogate && !(c == '\\' && unicode_escape(here))) {
            lone_half();
            break;
        }
        if (c == '{' || c == '}') {
            token.kind = c == '{' ? RtfToken::kGroupOpen : RtfToken::kGroupClose;
            ++m_at;
            return token;
        }
        if (c != '\\') {
            // Plain ASCII goes over in runs, as it stands in the document.
            size_t run = 0;
            while (run < here.size() && !kEndsRun[static_cast<unsigned char>(here[run])])
                ++run;
            if (run > 0) {
                m_at += run;
                token.kind = RtfToken::kText;
                token.text = here.substr(0, run);
                return token;
            }
            append_byte(m_text, static_cast<unsigned char>(c));
            ++m_at;
            break;
        }
        if (here.size() < 2) {
            m_at += 1; // a backslash the document ends on
            continue;
        }
        const char d = here[1];
        if (is_letter(d) && !unicode_escape(here))
            return control(token, here);
        if (d == '\\' || d == '{' || d == '}') {
            m_text += d;
            m_at += 2;
            break;
        }
        if (d == '\'' && here.size() > 3 && rtf_hex_digit(here[2]) >= 0 &&
            rtf_hex_digit(here[3]) >= 0) {
            append_byte(m_text, static_cast<unsigned char>(rtf_hex_digit(here[2]) * 16 +
                                                           rtf_hex_digit(here[3])));
            m_at += 4;
            break;
        }
        if (unicode_escape(here)) {
            // \uN: a signed 16-bit code.
            size_t end = 2;
            if (here[end] == '-')
                ++end;
            const size_t digits_at = end;
            while (end < here.size() && is_digit(here[end]) && end - digits_at < kMostDigits)
                ++end;
            long code = std::stol(std::string(here.substr(2, end - 2)));
            if (end < here.size() && here[end] == ' ')
                ++end;
            m_at += end;
            if (code < 0)
                code += 65536;
            unicode(code < 0 || code > 0xFFFF ? 0xFFFD : code);
            skip_stand_in();
            if (m_text.empty())
                continue; // the first half of a pair
            break;
        }
        token.kind = RtfToken::kSymbol;
        token.symbol = d; // a broken \' escape among them
        m_at += 2;
        return token;
    }
    lone_half();
    if (!m_text.empty()) {
        token.kind = RtfToken::kText;
        token.text = m_text;
        return token;
    }
    token.kind = RtfToken::kEnd;
    token.at = m_at;
    return token;
}

RtfToken RtfTokens::control(RtfToken token, std::string_view here) {
    // A word of any length is read to its end, a piece at a time; only its
    // first letters are kept.
    m_word.clear();
    m_digits.clear();
    m_at += 1;
    while (true) {
        const std::string_view rest = from(m_at);
        size_t letters = 0;
        while (letters < rest.size() && is_letter(rest[letters]))
            ++letters;
        const size_t room = kLongestWord + 1 - m_word.size();
        m_word.append(rest.data(), std::min(letters, room));
        m_at += letters;
        if (letters < rest.size() || rest.empty())
            break;
    }
    here = from(m_at);
    size_t end = 0;
    if (end < here.size() && here[end] == '-')
        ++end;
    const size_t digits_at = end;
    while (end < here.size() && is_digit(here[end]) && end - digits_at < kMostDigits)
        ++end;
    m_digits.assign(here.data(), end);
    if (end < here.size() && here[end] == ' ')
        ++end;
    m_at += end;
    token.kind = RtfToken::kWord;
    token.word = m_word;
    token.digits = m_digits;
    return token;
}
