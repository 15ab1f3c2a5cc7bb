#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads text as atoi does (leading blanks, optional sign, decimal digits up
// to the first other character; 0 when there are none). Returns false, and
// leaves `out` alone, when the number does not fit in 32 bits, where atoi
// itself would be undefined.
bool parse_cell_int(const std::string& text, int32_t& out);

enum class WholeNumber { Read, NotWhole, TooLarge };

// Reads text that must be a whole number and nothing else: blanks around it,
// an optional sign, then digits. `out` is set only when the result is Read.
WholeNumber parse_whole_number(const std::string& text, int32_t& out);

// Reads text as atof does in the "C" locale (leading blanks, the longest
// leading decimal number with sign, fraction and exponent; 0 when none),
// independent of the process locale.
double parse_cell_double(const std::string& text);

// A cell of nothing but blanks and tabs, which reads as an empty one.
inline bool blank_cell(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}
