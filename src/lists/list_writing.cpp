#include "lists/list_writing.h"

void lay_out_pages(ListRecord& list, int32_t entries_per_line, int32_t lines_per_page) {
    list.entries_per_line = entries_per_line;
    list.lines_per_page = lines_per_page;
    list.entries_per_page = entries_per_line * lines_per_page;
    list.page_count = list_page_count(list.entry_count, list.entries_per_page);
}

ListHeading list_heading(const ListRecord& list, const std::string& project_id, ListKind kind,
                         int32_t rule_length, int color_text) {
    ListHeading heading;
    heading.kind = kind;
    heading.project_id = &project_id;
    heading.list_id = &list.list_id;
    heading.seed = list.seed;
    heading.frequency = list.frequency;
    heading.kz = list.kz;
    heading.largest_kpi = list.largest_kpi;
    heading.expected_kpi_sum = list.expected_kpi_sum;
    heading.desired_three_p_samples = list.desired_three_p_samples;
    heading.rule_length = rule_length;
    heading.entries_per_line = list.entries_per_line;
    heading.lines_per_page = list.lines_per_page;
    heading.page_count = list.page_count;
    heading.entry_count = list.entry_count;
    heading.coloured = color_text == 0;
    return heading;
}
