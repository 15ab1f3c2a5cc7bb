#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/document_bytes.h"

// The RTF the list writers write, cut into what its readers act on: text
// (escapes and code page 1252 already read as UTF-8), control words,
// control symbols and group braces. Verify's strict reader and the
// preview's lenient one both read through it, so they agree on every
// character; each decides for itself what to make of a word.
struct RtfToken {
    enum Kind { kText, kWord, kSymbol, kGroupOpen, kGroupClose, kEnd };
    Kind kind = kEnd;
    uint64_t at = 0; // where it begins in the document
    // kText: UTF-8, valid until the next token: a run of plain text, or
    // one character escaped.
    std::string_view text;
    // kWord: its letters (no more than kLongestWord + 1 of them kept, so a
    // word longer than any the writers use is told by its length) and its
    // number as written (a sign and up to seven digits).
    std::string_view word;
    std::string_view digits;
    // kSymbol: the character after the backslash ("\\", "\{", "\}", "\'xx"
    // and "\uN" are text).
    char symbol = 0;
};

class RtfTokens {
public:
    // The longest control word the writers use is far shorter.
    static constexpr size_t kLongestWord = 32;

    // Reads `bytes` from `at` up to `stop`.
    RtfTokens(DocumentBytes& bytes, uint64_t at, uint64_t stop);

    RtfToken next();
    // Where the next token begins.
    uint64_t at() const { return m_at; }
    // What was seen may be gone once someone else has read the document.
    void forget() { m_piece = {}; }

private:
    std::string_view from(uint64_t at);
    RtfToken control(RtfToken token, std::string_view here);
    void unicode(long code);
    void lone_half();
    void skip_stand_in();

    DocumentBytes& m_bytes;
    const uint64_t m_stop;
    uint64_t m_at;
    std::string_view m_piece;
    uint64_t m_piece_at = 0;
    std::string m_text;
    std::string m_word;
    std::string m_digits;
    long m_high_surrogate = 0; // the first half of a character beyond 16 bits
};
