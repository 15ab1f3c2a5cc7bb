/*
 * Works out a list's page grid and gathers what its heading needs; lay_out_pages must run first,
 * because list_heading copies the figures it stores.
 */
#include "lists/list_writing.h"

void lay_out_pages(ListRecord& list, int32_t entries_per_line, int32_t lines_per_page) {
    list.entries_per_line = entries_per_line;
    list.lines_per_page = lines_per_page;
    // Must come out above zero, as the page count divides by it: 5 a line on 20 lines is 100 a
    // page, so 250 entries fill 3 pages.
    list.entries_per_page = entries_per_line * lines_per_page;
    list.page_count = list_page_count(list.list.entry_count, list.entries_per_page);
}

ListHeading list_heading(const ListRecord& list, const std::string& project_id, int32_t rule_length,
                         const OutputOptions& options) {
    ListHeading heading;
    // The heading keeps pointers to the project ID and the list's parameters, so both must outlive
    // it.
    heading.project_id = &project_id;
    heading.list = &list.list;
    heading.seed = list.seed;
    heading.options = options;
    heading.rule_length = rule_length;
    heading.entries_per_line = list.entries_per_line;
    heading.lines_per_page = list.lines_per_page;
    heading.page_count = list.page_count;
    return heading;
}
