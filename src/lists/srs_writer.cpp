#include "lists/srs_writer.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "lists/page_text.h"
#include "lists/rtf_text.h"

const SrsLayout kSrsLayouts[6] = {
    {12, 60, 88}, {10, 50, 70}, {8, 40, 58}, {18, 43, 125}, {14, 33, 100}, {12, 26, 84},
};

namespace {

// The k-th smallest of the page's n values (1-based k). A histogram of the
// top 8 of the 24 bits finds the bucket that holds it, so only that bucket
// (a handful of values) needs ordering: every page of a block list asks.
int32_t kth_smallest(const int32_t* values, int32_t n, int32_t k) {
    int32_t count[256] = {};
    for (int32_t i = 1; i <= n; ++i)
        ++count[values[i] >> 16];
    int bucket = 0;
    int32_t before = 0;
    while (before + count[bucket] < k)
        before += count[bucket++];
    int32_t in_bucket[kListSlots];
    int32_t m = 0;
    for (int32_t i = 1; i <= n; ++i)
        if ((values[i] >> 16) == bucket)
            in_bucket[m++] = values[i];
    const int32_t rank = k - before - 1;
    std::nth_element(in_bucket, in_bucket + rank, in_bucket + m);
    return in_bucket[rank];
}

void put_all_pages_line(PageCursor& page, const ListRecord& list, bool coloured) {
    page.put_literal("Frequency for all pages: ");
    page.put_int(list.total_selected_count);
    page.put_literal(" out of ");
    page.put_int(list.entry_count);
    if (coloured)
        page.put_literal(", frequency of 1 in \\cf1\\b ");
    else
        page.put_literal(", frequency of 1 in \\b ");
    if (list.total_selected_count > 0)
        page.put_fixed_7_1(static_cast<double>(list.entry_count) /
                           static_cast<double>(list.total_selected_count));
    else
        page.put_literal("0.0");
    if (coloured)
        page.put_literal(" \\cf0 \\b0 \\page ");
    else
        page.put_literal(" \\b0 \\page ");
}

} // namespace

bool srs_list_writer(std::ostream& out, ListRecord& list, const std::string& project_id,
                     int page_layout, int color_text, int font_size, int obscure,
                     const PageWritten& page_written) {
    const SrsLayout& layout = kSrsLayouts[layout_row(page_layout, font_size)];
    list.entries_per_line = layout.entries_per_line;
    list.lines_per_page = layout.lines_per_page;
    list.entries_per_page = layout.entries_per_line * layout.lines_per_page;
    list.page_count = list_page_count(list.entry_count, list.entries_per_page);
    list.total_selected_count = 0;

    const bool coloured = color_text == 0;
    const bool show_unselected = obscure == 1;
    // Entry number floor(scale * v) + 1, exact in 64 bits for any 32-bit F.
    const int64_t scale = list.frequency <= 100 ? 100 : list.frequency;
    // v <= r compares exactly in units: r * 2^24 is exact in double.
    const double reciprocal = list.frequency_reciprocal;
    const int64_t reciprocal_units = static_cast<int64_t>(std::floor(reciprocal * kRanmarUnit));

    const std::string pid = rtf_escape(project_id);
    const std::string lid = rtf_escape(list.list_id);
    const std::string first_heading =
        " Project: \\b " + pid + " \\b0 - List: \\b " + lid + " \\b0 - Page ";
    const std::string later_heading =
        "\\page Project: \\b " + pid + " \\b0 - List: " + lid + " - Page ";
    std::string parameters = "Simple Random sample with desired frequency of 1 in ";
    append_int(parameters, list.frequency);
    parameters += " \\line The seed used is ";
    append_int(parameters, list.seed);
    parameters += " \\line ";
    parameters.append(static_cast<size_t>(layout.rule_length), '-');
    parameters += "\\line ";

    // Largest page: heading, parameters, entries of up to 11 digits and a
    // line break each, summaries with their figures.
    std::string buffer(std::max(first_heading.size(), later_heading.size()) + parameters.size() +
                           static_cast<size_t>(list.entries_per_page) * 22 + 3 * kFixedFigureRoom +
                           512,
                       '\0');
    std::string dummy;

    for (int32_t p = 1; p <= list.page_count; ++p) {
        const int32_t n =
            list_entries_on_page(list.entry_count, list.entries_per_page, list.page_count, p);
        ranmar_units(list.random_values, n, *list.generator, dummy);

        int64_t threshold = reciprocal_units;
        int32_t selected = 0;
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t v = list.random_values[i];
            list.entry_numbers[i] = static_cast<int32_t>((scale * v) >> 24) + 1;
            selected += v <= threshold;
        }
        if (list.selection_mode == 0 && list.frequency < n) {
            int32_t k = static_cast<int32_t>(std::ceil(static_cast<double>(n) * reciprocal));
            k = std::clamp(k, 1, n);
            threshold = kth_smallest(list.random_values, n, k);
            selected = k;
        }
        list.page_selected_count = selected;
        list.total_selected_count += selected;

        PageCursor page{buffer.data()};
        page.put(p == 1 ? first_heading : later_heading);
        page.put_int(p);
        page.put_literal(" of ");
        page.put_int(list.page_count);
        page.put_literal(" \\line ");
        page.put(parameters);
        int32_t in_line = 0;
        for (int32_t i = 1; i <= n; ++i) {
            if (list.random_values[i] <= threshold) {
                page.put_int(list.entry_numbers[i], 3);
                page.put_literal(" *  ");
            } else if (show_unselected) {
                page.put_int(list.entry_numbers[i], 3);
                page.put_literal("    ");
            } else {
                page.put_literal("  X    ");
            }
            if (++in_line == layout.entries_per_line) {
                page.put_literal("\\line ");
                in_line = 0;
            }
        }
        page.put_literal("\\line For this page: ");
        page.put_int(selected, 4);
        page.put_literal(" out of ");
        page.put_int(n, 4);
        page.put_literal(" were selected \\line ");
        if (selected < 1) {
            page.put_literal("Actual frequency This Page: 0 \\line ");
        } else {
            if (coloured)
                page.put_literal("Actual frequency This Page: 1 in \\cf1 \\b ");
            else
                page.put_literal("Actual frequency This Page: 1 in \\b ");
            page.put_fixed_7_1(static_cast<double>(n) / selected);
            if (coloured)
                page.put_literal(" \\cf0 \\b0 \\line ");
            else
                page.put_literal(" \\b0 \\line ");
        }
        if (p == list.page_count)
            put_all_pages_line(page, list, coloured);
        out.write(buffer.data(), page.at - buffer.data());
        if (page_written && !page_written(n))
            return false;
    }
    if (list.page_count == 0) {
        PageCursor page{buffer.data()};
        put_all_pages_line(page, list, coloured);
        out.write(buffer.data(), page.at - buffer.data());
    }
    return true;
}
