#include "lists/page_text.h"

#include <cstdio>

void append_fixed_7_1(std::string& out, double value)
{
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%7.1f", value);
    if (length > 0)
        out.append(text, static_cast<size_t>(length < static_cast<int>(sizeof text) ? length : sizeof text - 1));
}
