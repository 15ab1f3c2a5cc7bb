#pragma once

#include <cstdint>
#include <string>

// Hand-rolled pieces of formatted printing for the list pages. A page is
// built in one buffer and written once; printf per entry would dominate the
// run on long lists.

// As "%*d": right-aligned in at least `width` characters.
inline void append_int(std::string& out, int64_t value, int width = 0)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = value < 0;
    // Magnitude in unsigned so the most negative value cannot overflow.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    const int length = static_cast<int>(end - p);
    if (length < width)
        out.append(static_cast<size_t>(width - length), ' ');
    out.append(p, static_cast<size_t>(length));
}

// As "%7.1f", through the platform's own formatted printing so the rounding
// of halfway figures is the same as it always was.
void append_fixed_7_1(std::string& out, double value);
