#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "lists/list_pages.h"
#include "lists/list_record.h"

// Entries per line, lines per page and rule length of SRS pages, by
// layout_row (portrait 8/10/12 pt, landscape 8/10/12 pt).
struct SrsLayout {
    int32_t entries_per_line;
    int32_t lines_per_page;
    int32_t rule_length;
};
extern const SrsLayout kSrsLayouts[6];

// Writes one SRS list (list_kind 0) as pages of RTF to `out`, drawing from
// list.generator, which must be initialised. Needs list.frequency >= 1.
// Texts are cell texts; they are escaped for RTF here. Returns false when
// page_written stopped the list early (the all-pages line is then missing).
bool srs_list_writer(std::ostream& out, ListRecord& list, const std::string& project_id,
                     int page_layout, int color_text, int font_size, int obscure,
                     const PageWritten& page_written = {});
