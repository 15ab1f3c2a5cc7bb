/*
 * Writes a simple random sample list as RTF pages. srs_list_writer lays out the list and prepares
 * the fixed texts and room figures, then gives write_pages a callback that turns the random values
 * of one page into entry numbers, settles the selection threshold, prints the entries and closes
 * with a summary. The selected count of each page is added to the total in the list record, which
 * the last page prints.
 */
#include "lists/srs_writer.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string_view>
#include <utility>

#include "lists/page_text.h"

// The fullest page comes from the fourth row: 18 * 43 = 774 entries, stored from index 1.
const SrsLayout kSrsLayouts[6] = {
    {12, 60, 88}, {10, 50, 70}, {8, 40, 58}, {18, 43, 125}, {14, 33, 100}, {12, 26, 84},
};

namespace {

// An entry after its number, and a hidden entry whole: 7 characters each.
constexpr std::string_view kSelected = " *  ";
constexpr std::string_view kUnselected = "    ";
constexpr std::string_view kHidden = "  X    ";

// The k-th smallest of the page's n values (1-based k). A histogram of the
// top 8 of the 24 bits finds the bucket that holds it, so only that bucket
// (a handful of values) needs ordering: every page of a block list asks.
int32_t kth_smallest(const int32_t* values, int32_t n, int32_t k) {
    int32_t count[256] = {};
    // Index 0 is not used. Values below 2^24 shifted by 16 give a bucket from 0 to 255.
    for (int32_t i = 1; i <= n; ++i)
        ++count[values[i] >> 16];
    int bucket = 0;
    int32_t before = 0;
    // Needs k between 1 and n, or the walk would leave the histogram; the caller clamps it. With
    // bucket counts 3, 0, 5 and k = 5 it stops at bucket 2 with before = 3, and the rank below is
    // 1, the second smallest there.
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

// The page summary and the all-pages line, around their figures.
constexpr std::string_view kCountStart = "\\line For this page: ";
constexpr std::string_view kOutOf = " out of ";
constexpr std::string_view kCountEnd = " were selected \\line ";
constexpr std::string_view kNoneSelected = "Actual frequency This Page: 0 \\line ";
constexpr std::string_view kPageFrequency = "Actual frequency This Page: 1 in ";
constexpr std::string_view kAllStart = "Frequency for all pages: ";
constexpr std::string_view kAllFrequency = ", frequency of 1 in ";
constexpr std::string_view kNoFrequency = "0.0";

// An upper bound on the closing text: the longer of the two frequency lines, plus the all-pages
// line although only the last page prints it. It must grow with any text added to the closing.
size_t closing_room(const FigureMarks& page_marks, const FigureMarks& all_marks) {
    const size_t summary =
        kCountStart.size() + kInt32Chars + kOutOf.size() + kInt32Chars + kCountEnd.size() +
        std::max(kNoneSelected.size(), kPageFrequency.size() + page_marks.on.size() + kRatioChars +
                                           page_marks.off.size() + kLineBreak.size());
    const size_t all_pages = kAllStart.size() + kInt64Chars + kOutOf.size() + kInt32Chars +
                             kAllFrequency.size() + all_marks.on.size() + kRatioChars +
                             all_marks.off.size() + kPageBreak.size();
    return summary + all_pages;
}

void put_all_pages_line(PageText& page, const ListRecord& list, const FigureMarks& marks) {
    page.put(kAllStart);
    page.put_int(list.total_selected_count);
    page.put(kOutOf);
    page.put_int(list.entry_count);
    page.put(kAllFrequency);
    // A total of 0 would be the divisor of the ratio, so a fixed 0.0 is printed instead.
    if (list.total_selected_count > 0) {
        page.put_figure(marks, list.entry_count, list.total_selected_count);
    } else {
        page.put(marks.on);
        page.put(kNoFrequency);
        page.put(marks.off);
    }
    page.put(kPageBreak);
}

} // namespace

bool srs_list_writer(std::ostream& out, ListRecord& list, const std::string& project_id,
                     int page_layout, int color_text, int font_size, int obscure,
                     const PageWritten& page_written) {
    const SrsLayout& layout = kSrsLayouts[layout_row(page_layout, font_size)];
    lay_out_pages(list, layout.entries_per_line, layout.lines_per_page);
    list.total_selected_count = 0;

    const bool coloured = color_text == 0;
    const FigureMarks page_marks = figure_marks(coloured, true);
    const FigureMarks all_marks = figure_marks(coloured);
    const bool show_unselected = obscure == 1;
    // Entry number floor(scale * v) + 1, exact in 64 bits for any 32-bit F.
    const int64_t scale = list.frequency <= 100 ? 100 : list.frequency;
    // v <= r compares exactly in units: r * 2^24 is exact in double.
    const double reciprocal = list.frequency_reciprocal;
    // The values are whole numbers, so comparing with the floor changes nothing: a reciprocal of
    // 0.1 gives 1677721.
    const int64_t reciprocal_units = static_cast<int64_t>(std::floor(reciprocal * kRanmarUnit));

    // Later pages show the list ID plain.
    PageParts parts = page_headings(project_id, list.list_id, false, " \\line ");
    parts.parameters = "Simple Random sample with desired frequency of 1 in ";
    append_int(parts.parameters, list.frequency);
    parts.parameters += " \\line ";
    parts.parameters += seed_and_rule(list.seed, layout.rule_length);
    // "%3d" and the mark of the largest entry number; a hidden entry is narrower.
    parts.widest_entry = kInt32Chars + kSelected.size();
    parts.closing_room = closing_room(page_marks, all_marks);
    PageText page(out, list, std::move(parts));

    const bool whole = write_pages(page, list, page_written, [&](int32_t p, int32_t n) {
        int64_t threshold = reciprocal_units;
        int32_t selected = 0;
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t v = list.random_values[i];
            list.entry_numbers[i] = static_cast<int32_t>((scale * v) >> 24) + 1;
            selected += v <= threshold;
        }
        // In this mode a page longer than F gets a fixed count, and the threshold becomes the k-th
        // smallest value, replacing the count made above. 125 entries at a reciprocal of 0.1 give
        // 12.5, so k = 13.
        if (list.selection_mode == 0 && list.frequency < n) {
            int32_t k = static_cast<int32_t>(std::ceil(static_cast<double>(n) * reciprocal));
            k = std::clamp(k, 1, n);
            threshold = kth_smallest(list.random_values, n, k);
            selected = k;
        }
        list.page_selected_count = selected;
        list.total_selected_count += selected;

        for (int32_t i = 1; i <= n; ++i) {
            page.start_entry();
            if (list.random_values[i] <= threshold) {
                page.put_int<3>(list.entry_numbers[i]);
                page.put(kSelected);
            } else if (show_unselected) {
                page.put_int<3>(list.entry_numbers[i]);
                page.put(kUnselected);
            } else {
                // As wide as a numbered entry of up to three digits, so the columns stay aligned.
                page.put(kHidden);
            }
            page.end_entry();
        }
        page.start_closing();
        page.put(kCountStart);
        page.put_int<4>(selected);
        page.put(kOutOf);
        page.put_int<4>(n);
        page.put(kCountEnd);
        // Avoids dividing by 0. Only a page without a fixed count can get here, since k is at
        // least 1.
        if (selected < 1) {
            page.put(kNoneSelected);
        } else {
            page.put(kPageFrequency);
            page.put_figure(page_marks, n, selected);
            page.put(kLineBreak);
        }
        // The total already includes this page, because it was added before the entries were
        // printed.
        if (p == list.page_count)
            put_all_pages_line(page, list, all_marks);
    });
    // Without pages the callback never runs, so the all-pages line is sent by itself, with 0
    // selected.
    if (list.page_count == 0) {
        page.start_closing();
        put_all_pages_line(page, list, all_marks);
        page.send();
    }
    return whole;
}
