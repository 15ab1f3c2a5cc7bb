#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Hand-rolled pieces of formatted printing for the list pages. A page is
// built in one buffer and written once; printf per entry would dominate the
// run on long lists. The caller sizes the buffer for the largest page.
struct PageCursor {
    char* at;

    void put(const char* text, size_t length) {
        std::memcpy(at, text, length);
        at += length;
    }
    void put(const std::string& text) { put(text.data(), text.size()); }
    // A piece of at most 16 characters held in a 16-byte array: copying all
    // 16 is one fixed-size move, and the buffer always has room past the end.
    void put_short(const char (&text)[16], size_t length) {
        std::memcpy(at, text, 16);
        at += length;
    }
    template <size_t N> void put_literal(const char (&text)[N]) { put(text, N - 1); }
    void put_repeated(char c, size_t count) {
        std::memset(at, c, count);
        at += count;
    }

    // As "%*d": right-aligned in at least `width` characters.
    void put_int(int64_t value, int width = 0) {
        // The common case on a page: a number that fits its field, written
        // right to left two digits at a time.
        if (value >= 0 && value < 100000 && width >= 5 - (value < 1000) * 2 && width <= 8) {
            static constexpr char kPairs[] =
                "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                "8081828384858687888990919293949596979899";
            // Blanks first, as one fixed-size store (the buffer has room).
            std::memset(at, ' ', 8);
            char* p = at + width;
            auto magnitude = static_cast<uint32_t>(value);
            while (magnitude >= 100) {
                const uint32_t pair = (magnitude % 100) * 2;
                magnitude /= 100;
                *--p = kPairs[pair + 1];
                *--p = kPairs[pair];
            }
            if (magnitude >= 10) {
                *--p = kPairs[magnitude * 2 + 1];
                *--p = kPairs[magnitude * 2];
            } else {
                *--p = static_cast<char>('0' + magnitude);
            }
            at += width;
            return;
        }
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        const bool negative = value < 0;
        // Magnitude in unsigned so the most negative value cannot overflow.
        uint64_t magnitude =
            negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            *--p = '-';
        const int length = static_cast<int>(end - p);
        for (int i = length; i < width; ++i)
            *at++ = ' ';
        put(p, static_cast<size_t>(length));
    }

    // As "%7.1f", through the platform's own formatted printing so the
    // rounding of halfway figures is the same as it always was.
    void put_fixed_7_1(double value);
};

// Room for "%7.1f" of any double a page can print.
constexpr size_t kFixedFigureRoom = 320;

// As append of "%*d" to a string, for texts built once per list.
inline void append_int(std::string& out, int64_t value, int width = 0) {
    char text[48];
    PageCursor cursor{text};
    cursor.put_int(value, width);
    out.append(text, static_cast<size_t>(cursor.at - text));
}
