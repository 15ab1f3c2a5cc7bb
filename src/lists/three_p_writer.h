#pragma once

#include <cstdint>
#include <string>

#include "lists/list_pages.h"
#include "lists/list_record.h"
#include "lists/page_events.h"

// Entries per line with and without writing space, lines per page and rule
// length of 3P pages, by layout_row.
struct ThreePLayout {
    int32_t entries_per_line_with_space;
    int32_t entries_per_line_without;
    int32_t lines_per_page;
    int32_t rule_length;
};
extern const ThreePLayout kThreePLayouts[6];

// Describes one 3P list page by page to `sink`, drawing from
// list.generator, which must be initialised. Needs a KZ of at least 1. Returns
// false when the sink stopped the list early.
bool three_p_list_writer(PageSink& sink, ListRecord& list, const std::string& project_id,
                         const OutputOptions& options);
