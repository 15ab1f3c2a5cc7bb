#include "documents/rtf_text.h"

#include "common/text_encoding.h"

namespace {

bool needs_escaping(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x80 || c == '\\' || c == '{' || c == '}')
            return true;
    return false;
}

void append_hex_byte(std::string& out, unsigned byte) {
    static const char hex[] = "0123456789abcdef";
    out += "\\'";
    out += hex[(byte >> 4) & 0xF];
    out += hex[byte & 0xF];
}

void append_unicode_unit(std::string& out, unsigned unit) {
    // RTF reads \u's argument as a signed 16-bit number; "?" is the one
    // fallback character that \uc1 in the head announces.
    const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out += "\\u";
    out += std::to_string(value);
    out += '?';
}

} // namespace

std::string rtf_escape(const std::string& text) {
    if (!needs_escaping(text))
        return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t cp : decode_lenient(text)) {
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 0x20) {
            // A line feed becomes \'0a; written raw, it would be skipped by an RTF reader.
            append_hex_byte(out, static_cast<unsigned>(cp));
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (const int byte = cp1252_byte_for(cp); byte >= 0) {
            append_hex_byte(out, static_cast<unsigned>(byte));
        } else if (cp <= 0xFFFF) {
            append_unicode_unit(out, static_cast<unsigned>(cp));
        } else {
            // Beyond 16 bits a surrogate pair is needed. For U+1F600, v is 0xF600, which gives
            // 0xD83D and 0xDE00.
            const unsigned v = static_cast<unsigned>(cp) - 0x10000;
            append_unicode_unit(out, 0xD800 + (v >> 10));
            append_unicode_unit(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

int rtf_hex_digit(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
