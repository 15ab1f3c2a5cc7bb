#pragma once

#include <cstdint>

#include "lists/output_options.h"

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

// The row of the layout tables: portrait 8/10/12 pt, then landscape.
inline int layout_row(const OutputOptions& options) {
    return (options.layout == PageLayout::Portrait ? 0 : 3) + font_points(options.font_size) / 2 -
           4;
}
