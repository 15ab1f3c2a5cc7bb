/*
 * Works out how a list divides into pages and gathers what those pages share.
 */
#include "sampling/list_writing.h"

void lay_out_pages(ListRecord& list, const OutputOptions& options) {
    list.shape = page_shape(list.list.kind, options);
    // Needs the shape set just above: at 500 entries a page, 1001 entries make 3 pages.
    list.page_count = list_page_count(list.list.entry_count, list.shape.entries_per_page);
}

ListHeading list_heading(const ListRecord& list, const std::string& project_id,
                         const OutputOptions& options) {
    ListHeading heading;
    heading.project_id = &project_id;
    heading.list = &list.list;
    heading.seed = list.seed;
    heading.options = options;
    heading.shape = list.shape;
    heading.page_count = list.page_count;
    return heading;
}
