#pragma once

#include <cstdint>

#include "sampling/list_parameters.h"
#include "sampling/output_options.h"

// How a list's pages are shaped. The writers, the sheet finder of the
// preview, the plan, verify and the PDF geometry all ask here, so the pages
// they count are the pages the document has.
struct PageShape {
    int32_t entries_per_line = 1;
    int32_t lines_per_page = 0;
    int32_t entries_per_page = 0;
    int32_t rule_length = 0; // hyphens under the heading
};

// The pages of a list of `kind` in the chosen layout and font size, and for
// 3P lists with or without writing space.
PageShape page_shape(ListKind kind, const OutputOptions& options);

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
