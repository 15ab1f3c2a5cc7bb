/*
 * Turns each page's random values into numbers 1..KZ and marks the entries whose number does not
 * exceed the list's largest KPI.
 */
#include "sampling/three_p_writer.h"

#include "sampling/list_writing.h"
#include "sampling/ranmar.h"

bool three_p_list_writer(PageSink& sink, ListRecord& list, const std::string& project_id,
                         const OutputOptions& options) {
    lay_out_pages(list, options);
    const ListHeading heading = list_heading(list, project_id, options);

    const EntryMark unmarked = options.obscured ? EntryMark::Hidden : EntryMark::Unmarked;
    const int64_t kz = list.list.freq_kz;
    const int32_t largest_kpi = list.list.largest_kpi;
    return write_pages(sink, list, heading, [&](PageEvents& page) {
        for (int32_t i = 1; i <= page.entry_count; ++i) {
            // With KZ 100, a value of 8388608 units (half of 2^24) gives 50 + 1 = 51, marked when
            // largest_kpi is at least 51.
            const int32_t number = entry_number(kz, list.random_values[i]);
            list.entry_numbers[i] = number;
            list.entry_marks[i] = number <= largest_kpi ? EntryMark::Marked : unmarked;
        }
    });
}
