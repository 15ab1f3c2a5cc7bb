#pragma once

#include <cstdint>

// Pages a list of N entries fills: (N + per page - 1) / per page, in 64 bits
// so N near 2^31 cannot wrap; N of 0 or less fills none.
inline int32_t list_page_count(int64_t entry_count, int32_t entries_per_page) {
    if (entry_count <= 0)
        return 0;
    return static_cast<int32_t>((entry_count + entries_per_page - 1) / entries_per_page);
}

// Entries on page p (1-based) of a list: a full page, except the last,
// which holds what is left.
inline int32_t list_entries_on_page(int64_t entry_count, int32_t entries_per_page,
                                    int32_t page_count, int32_t page) {
    if (page < page_count)
        return entries_per_page;
    return static_cast<int32_t>(entry_count - static_cast<int64_t>(page - 1) * entries_per_page);
}

// Layout choices outside their radio box's range fall back to a valid one,
// so no table is ever read out of bounds.
inline int layout_row(int page_layout, int font_size) {
    const int font = font_size >= 0 && font_size <= 2 ? font_size : 1;
    return (page_layout == 0 ? 0 : 3) + font;
}
