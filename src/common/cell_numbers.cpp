#include "common/cell_numbers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>
#include <stdlib.h>

namespace {

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

bool parse_cell_int(const std::string& text, int32_t& out) {
    size_t i = 0;
    while (i < text.size() && is_c_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // One past INT32_MAX is the magnitude of INT32_MIN; anything larger
    // cannot be a 32-bit value whatever the sign.
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

WholeNumber parse_whole_number(const std::string& text, int32_t& out) {
    size_t first = 0, last = text.size();
    while (first < last && is_c_space(text[first]))
        ++first;
    while (last > first && is_c_space(text[last - 1]))
        --last;
    size_t digits = first;
    if (digits < last && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    if (digits == last)
        return WholeNumber::NotWhole;
    for (size_t i = digits; i < last; ++i)
        if (text[i] < '0' || text[i] > '9')
            return WholeNumber::NotWhole;
    return parse_cell_int(text.substr(first, last - first), out) ? WholeNumber::Read
                                                                 : WholeNumber::TooLarge;
}

double parse_cell_double(const std::string& text) {
    // The window's toolkit sets the process locale from the environment, where
    // the decimal mark may be a comma; cell text always uses a full stop.
#if defined(_WIN32)
    // Windows' strtod, unlike the C99 one elsewhere, reads neither "inf" nor
    // "nan": those are taken here, so a file gives the same numbers everywhere.
    const char* p = text.c_str();
    while (is_c_space(*p))
        ++p;
    const char* word = p + (*p == '+' || *p == '-');
    if (_strnicmp(word, "inf", 3) == 0 || _strnicmp(word, "nan", 3) == 0) {
        const double value = (word[0] == 'i' || word[0] == 'I') ? HUGE_VAL : NAN;
        return *p == '-' ? -value : value;
    }
    static _locale_t c_locale = _create_locale(LC_ALL, "C");
    return _strtod_l(text.c_str(), nullptr, c_locale);
#else
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text.c_str(), nullptr, c_locale);
#endif
}
