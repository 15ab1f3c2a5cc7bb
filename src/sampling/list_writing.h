#pragma once

#include <cstdint>
#include <string>

#include "sampling/list_record.h"
#include "sampling/page_events.h"

// The page mechanics both list writers share.

// Sets the record's page shape and page count for its list in the chosen
// layout.
void lay_out_pages(ListRecord& list, const OutputOptions& options);

// What every page of the list shares, once lay_out_pages has run. Points
// into `list` and `project_id`, which must outlive the list's pages.
ListHeading list_heading(const ListRecord& list, const std::string& project_id,
                         const OutputOptions& options);

// Draws each page's values into list.random_values, has `fill_page(page)`
// set the page's entry numbers, marks and counts, and tells the sink.
// Returns false when the sink stopped the list.
template <typename FillPage>
bool write_pages(PageSink& sink, ListRecord& list, const ListHeading& heading,
                 const FillPage& fill_page) {
    sink.begin_list(heading);
    std::string unused; // the generator was initialised before the list began
    for (int32_t p = 1; p <= list.page_count; ++p) {
        PageEvents page;
        page.number = p;
        page.entry_count = list_entries_on_page(list.list.entry_count, list.shape.entries_per_page,
                                                list.page_count, p);
        page.entry_numbers = list.entry_numbers;
        page.marks = list.entry_marks;
        page.last = p == list.page_count;
        ranmar_units(list.random_values, page.entry_count, *list.generator, unused);
        fill_page(page);
        if (!sink.page(page))
            return false;
    }
    return true;
}
