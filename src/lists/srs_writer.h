#pragma once

#include <cstdint>
#include <string>

#include "lists/list_pages.h"
#include "lists/list_record.h"
#include "lists/page_events.h"

// Entries per line, lines per page and rule length of SRS pages, by
// layout_row (portrait 8/10/12 pt, landscape 8/10/12 pt).
struct SrsLayout {
    int32_t entries_per_line;
    int32_t lines_per_page;
    int32_t rule_length;
};
extern const SrsLayout kSrsLayouts[6];

// Describes one SRS list page by page to `sink`, drawing from
// list.generator, which must be initialised. Needs a frequency of at least 1.
// Returns false when the sink stopped the list early (the all-pages line is
// then missing).
bool srs_list_writer(PageSink& sink, ListRecord& list, const std::string& project_id,
                     const OutputOptions& options);
