/*
 * Tells UTF-8 from code page 1252 and converts, counts and names the characters of either.
 * utf8_sequence is the strict decoder the rest relies on, and append_utf8 is its counterpart for
 * writing. is_valid_utf8 settles the encoding for a whole text, so a single bad byte makes
 * to_utf8_lenient and decode_lenient read all of it as 1252; next_utf8_code_point instead falls
 * back for one byte at a time. message_text and the control_character functions build on these to
 * keep unprintable or reordering characters out of what people read.
 */
#include "common/text_encoding.h"

#include <algorithm>
#include <cstdio>

namespace {

// Code points of the bytes 0x80..0x9F in code page 1252. The five bytes the
// code page leaves undefined map to the C1 control of the same number, as
// Windows itself converts them.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F a 1252 byte equals its code point, so only that range needs the table.
char32_t cp1252_code_point(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kCp1252High[byte - 0x80];
    return byte;
}

// Length of the valid UTF-8 sequence at `i`, or 0 when there is none.
size_t utf8_sequence(std::string_view s, size_t i, char32_t& code_point) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    char32_t min;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Leads 0xC0 and 0xC1 are left out because they could only spell code points below 0x80,
        // which take one byte. For each length, min is the smallest code point that needs it.
        length = 2, min = 0x80, code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code_point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code_point = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, and the loop below never reads
    // past the end.
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, the
        // euro sign.
        code_point = (code_point << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 80, which decodes to 0 and is below 0x800, as well as
    // surrogates and values past the end of Unicode.
    if (code_point < min || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool is_valid_utf8(const std::string& bytes) {
    char32_t cp = 0;
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8_sequence(bytes, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    // An empty text is valid.
    return true;
}

std::vector<char32_t> decode_lenient(const std::string& bytes) {
    std::vector<char32_t> out;
    out.reserve(bytes.size());
    if (is_valid_utf8(bytes)) {
        char32_t cp = 0;
        for (size_t i = 0; i < bytes.size();) {
            // The step cannot be 0, which would loop forever, because the whole text has just been
            // validated.
            i += utf8_sequence(bytes, i, cp);
            out.push_back(cp);
        }
    } else {
        for (unsigned char b : bytes)
            out.push_back(cp1252_code_point(b));
    }
    return out;
}

std::string to_utf8_lenient(const std::string& bytes) {
    if (is_valid_utf8(bytes))
        return bytes;
    return cp1252_to_utf8(bytes);
}

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (unsigned char b : bytes)
        append_utf8(out, cp1252_code_point(b));
    return out;
}

std::string message_text(std::string_view bytes) {
    // Most texts are plain printable ASCII, which stays as it is.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::string(bytes);
    const std::string text = to_utf8_lenient(std::string(bytes));
    std::string out;
    out.reserve(text.size());
    char32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        // text is valid UTF-8 by now, whichever way it was read, so n is at least 1 and the loop
        // moves on.
        const size_t n = utf8_sequence(text, i, cp);
        // C1 controls too: code page 1252 maps its five unused bytes to them.
        if (cp == 0) {
            out += "\\0";
        } else if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            // Two digits are enough, since cp is at most 0x9F here: 0x1B comes out as \x1b.
            out += kHex[cp >> 4];
            out += kHex[cp & 0xF];
        } else if (cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
                   (cp >= 0x2066 && cp <= 0x2069)) {
            // A direction control would reorder the message around it.
            static const char kHex[] = "0123456789abcdef";
            // The direction controls all lie below 0x10000, so four digits hold them.
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(cp >> shift) & 0xF];
        } else {
            out.append(text, i, n);
        }
        i += n;
    }
    return out;
}

int utf8_code_point_count(std::string_view utf8) {
    int count = 0;
    for (char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The caller must keep i below the size, as the byte there is read without a check. i moves on by
// at least one, so a loop over any text ends.
char32_t next_utf8_code_point(std::string_view utf8, size_t& i) {
    char32_t cp = 0;
    const size_t n = utf8_sequence(utf8, i, cp);
    if (n == 0) {
        cp = cp1252_code_point(static_cast<unsigned char>(utf8[i]));
        ++i;
        return cp;
    }
    i += n;
    return cp;
}

int cp1252_byte_for(char32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
        return static_cast<int>(code_point);
    // The undefined bytes are found here too, 0x81 giving 0x81, while code point 0x80 gives -1
    // because byte 0x80 stands for the euro sign.
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == code_point)
            return 0x80 + k;
    return -1;
}

// The code point is not checked, so a surrogate or a value above 0x10FFFF would give bytes that
// utf8_sequence rejects.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

bool bidi_control(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string code_point_name(char32_t c) {
    char name[16];
    // Four digits is the least width, not the most: a tab gives U+0009, and 0x1F600 gives U+1F600.
    // Even eight digits fit the buffer.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// A NUL in the text returns 0, so callers must compare with -1 rather than test for zero.
int control_character(const std::string& text) {
    for (char32_t c : decode_lenient(text))
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || bidi_control(c))
            return static_cast<int>(c);
    return -1;
}

// Expects a character that control_character found; whatever is not a direction control gets the
// wording about breaking the page.
std::string control_character_effect(int c, const char* pages) {
    if (bidi_control(static_cast<char32_t>(c)))
        return "make the printed heading read otherwise than it was typed";
    return std::string("break the printed ") + pages;
}

std::string control_character_name(int c) {
    switch (c) {
    case '\n':
        return "a line feed";
    case '\r':
        return "a carriage return";
    case '\t':
        return "a tab";
    default:
        return bidi_control(static_cast<char32_t>(c))
                   ? "a direction control (" + code_point_name(static_cast<char32_t>(c)) + ")"
                   : "a control character";
    }
}
