#include "lists/page_text.h"

#include <cstdio>

void PageCursor::put_fixed_7_1(double value) {
    const int length = std::snprintf(at, kFixedFigureRoom, "%7.1f", value);
    if (length > 0)
        at += length < static_cast<int>(kFixedFigureRoom) ? length
                                                          : static_cast<int>(kFixedFigureRoom) - 1;
}
