#include "sampling/srs_writer.h"

#include <algorithm>

#include "sampling/list_writing.h"
#include "sampling/srs_selection.h"

namespace {

// The k-th smallest of the page's n values (1-based k). A histogram of the
// top 8 of the 24 bits finds the bucket that holds it, so only that bucket
// (a handful of values) needs ordering: every page of a block list asks.
int32_t kth_smallest(const int32_t* values, int32_t n, int32_t k) {
    int32_t in_bucket[kListSlots];
    if (n <= 64) {
        // A short page (the last of a list, or a short list): ordering it
        // costs less than clearing the histogram.
        std::copy(values + 1, values + 1 + n, in_bucket);
        std::nth_element(in_bucket, in_bucket + (k - 1), in_bucket + n);
        return in_bucket[k - 1];
    }
    int32_t count[256] = {};
    for (int32_t i = 1; i <= n; ++i)
        ++count[values[i] >> 16];
    int bucket = 0;
    int32_t before = 0;
    while (before + count[bucket] < k)
        before += count[bucket++];
    int32_t m = 0;
    for (int32_t i = 1; i <= n; ++i)
        if ((values[i] >> 16) == bucket)
            in_bucket[m++] = values[i];
    const int32_t rank = k - before - 1;
    std::nth_element(in_bucket, in_bucket + rank, in_bucket + m);
    return in_bucket[rank];
}

} // namespace

bool srs_list_writer(PageSink& sink, ListRecord& list, const std::string& project_id,
                     const OutputOptions& options) {
    lay_out_pages(list, options);
    list.total_selected_count = 0;
    const ListHeading heading = list_heading(list, project_id, options);

    const EntryMark unselected = options.obscured ? EntryMark::Hidden : EntryMark::Unmarked;
    const int32_t frequency = list.list.freq_kz;
    const float reciprocal = frequency_reciprocal(frequency);
    const bool block = list.list.selection == Selection::Block;
    const int64_t scale = srs_number_scale(frequency);
    const int64_t reciprocal_units = reciprocal_in_units(reciprocal);

    const bool whole = write_pages(sink, list, heading, [&](PageEvents& page) {
        const int32_t n = page.entry_count;
        int64_t threshold = reciprocal_units;
        int32_t selected = 0;
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t v = list.random_values[i];
            list.entry_numbers[i] = entry_number(scale, v);
            selected += v <= threshold;
        }
        const int32_t k = block ? block_quota(n, frequency, reciprocal) : 0;
        if (k > 0) {
            threshold = kth_smallest(list.random_values, n, k);
            selected = k;
        }
        for (int32_t i = 1; i <= n; ++i)
            list.entry_marks[i] =
                list.random_values[i] <= threshold ? EntryMark::Marked : unselected;
        list.page_selected_count = selected;
        list.total_selected_count += selected;
        page.selected_count = selected;
        page.total_selected_count = list.total_selected_count;
    });
    if (list.page_count == 0) {
        // No pages, but the list still ends with its all-pages line.
        PageEvents closing;
        closing.last = true;
        return sink.page(closing) && whole;
    }
    return whole;
}
