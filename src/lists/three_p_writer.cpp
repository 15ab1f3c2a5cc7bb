/*
 * Describes a 3P list to a page sink. The writer sets the page layout and the heading, then passes
 * write_pages a callback that fills in entry numbers and marks from the random values of each
 * page; the sink decides what form they take.
 */
#include "lists/three_p_writer.h"

#include "lists/list_writing.h"

const ThreePLayout kThreePLayouts[6] = {
    {4, 9, 66, 88},   {3, 7, 52, 70},   {2, 6, 41, 58},
    {6, 14, 46, 125}, {5, 11, 36, 100}, {4, 9, 29, 84},
};

bool three_p_list_writer(PageSink& sink, ListRecord& list, const std::string& project_id,
                         const OutputOptions& options) {
    const ThreePLayout& layout = kThreePLayouts[layout_row(options)];
    lay_out_pages(list,
                  options.writing_space ? layout.entries_per_line_with_space
                                        : layout.entries_per_line_without,
                  layout.lines_per_page);
    const ListHeading heading = list_heading(list, project_id, layout.rule_length, options);

    const EntryMark unmarked = options.obscured ? EntryMark::Hidden : EntryMark::Unmarked;
    const int64_t kz = list.list.freq_kz;
    const int32_t largest_kpi = list.list.largest_kpi;
    return write_pages(sink, list, heading, [&](PageEvents& page) {
        for (int32_t i = 1; i <= page.entry_count; ++i) {
            // floor(KZ * v) + 1, exact in 64 bits for any 32-bit KZ.
            const int32_t number = static_cast<int32_t>((kz * list.random_values[i]) >> 24) + 1;
            list.entry_numbers[i] = number;
            // Obscuring affects only numbers above the largest KPI. With KZ = 100, v = 8388608
            // gives number 51, which is marked if the largest KPI is 60.
            list.entry_marks[i] = number <= largest_kpi ? EntryMark::Marked : unmarked;
        }
    });
}
