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

// Entry number floor(scale * v) + 1 with v = units / 2^24, exact in 64 bits
// for any 32-bit scale.
inline int32_t entry_number(int64_t scale, int32_t units)
{
    return static_cast<int32_t>((scale * units) >> 24) + 1;
}

// The k-th smallest of the page's n values (1-based k).
int32_t kth_smallest(const int32_t* values, int32_t n, int32_t k)
{
    int32_t sorted[kListSlots];
    std::copy(values + 1, values + 1 + n, sorted);
    std::nth_element(sorted, sorted + (k - 1), sorted + n);
    return sorted[k - 1];
}

void append_all_pages_line(std::string& page, const ListRecord& list, bool coloured)
{
    page += "Frequency for all pages: ";
    append_int(page, list.total_selected_count);
    page += " out of ";
    append_int(page, list.entry_count);
    page += coloured ? ", frequency of 1 in \\cf1\\b " : ", frequency of 1 in \\b ";
    if (list.total_selected_count > 0)
        append_fixed_7_1(page, static_cast<double>(list.entry_count) /
                                   static_cast<double>(list.total_selected_count));
    else
        page += "0.0";
    page += coloured ? " \\cf0 \\b0 \\page " : " \\b0 \\page ";
}

} // namespace

bool srs_list_writer(std::ostream& out, ListRecord& list, const std::string& project_id,
                     int page_layout, int color_text, int font_size, int obscure,
                     const PageWritten& page_written)
{
    const SrsLayout& layout = kSrsLayouts[layout_row(page_layout, font_size)];
    list.entries_per_line = layout.entries_per_line;
    list.lines_per_page = layout.lines_per_page;
    list.entries_per_page = layout.entries_per_line * layout.lines_per_page;
    list.page_count = list_page_count(list.entry_count, list.entries_per_page);
    list.total_selected_count = 0;

    const bool coloured = color_text == 0;
    const bool show_unselected = obscure == 1;
    const int64_t scale = list.frequency <= 100 ? 100 : list.frequency;
    // v <= r compares exactly in units: r * 2^24 is exact in double.
    const double reciprocal = list.frequency_reciprocal;
    const int64_t reciprocal_units = static_cast<int64_t>(std::floor(reciprocal * kRanmarUnit));

    const std::string pid = rtf_escape(project_id);
    const std::string lid = rtf_escape(list.list_id);
    const std::string first_heading = " Project: \\b " + pid + " \\b0 - List: \\b " + lid + " \\b0 - Page ";
    const std::string later_heading = "\\page Project: \\b " + pid + " \\b0 - List: " + lid + " - Page ";
    std::string parameters = "Simple Random sample with desired frequency of 1 in ";
    append_int(parameters, list.frequency);
    parameters += " \\line The seed used is ";
    append_int(parameters, list.seed);
    parameters += " \\line ";
    parameters.append(static_cast<size_t>(layout.rule_length), '-');
    parameters += "\\line ";

    std::string page;
    page.reserve(first_heading.size() + parameters.size() + 400 +
                 static_cast<size_t>(list.entries_per_page) * 16);
    std::string dummy;

    for (int32_t p = 1; p <= list.page_count; ++p) {
        const int32_t n = p < list.page_count
                              ? list.entries_per_page
                              : static_cast<int32_t>(list.entry_count -
                                                     static_cast<int64_t>(p - 1) * list.entries_per_page);
        ranmar_units(list.random_values, n, *list.generator, dummy);

        int64_t threshold = reciprocal_units;
        int32_t selected = 0;
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t v = list.random_values[i];
            list.entry_numbers[i] = entry_number(scale, v);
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

        page.clear();
        page += p == 1 ? first_heading : later_heading;
        append_int(page, p);
        page += " of ";
        append_int(page, list.page_count);
        page += " \\line ";
        page += parameters;
        for (int32_t i = 1; i <= n; ++i) {
            if (list.random_values[i] <= threshold) {
                append_int(page, list.entry_numbers[i], 3);
                page += " *  ";
            } else if (show_unselected) {
                append_int(page, list.entry_numbers[i], 3);
                page += "    ";
            } else {
                page += "  X    ";
            }
            if (i % layout.entries_per_line == 0)
                page += "\\line ";
        }
        page += "\\line For this page: ";
        append_int(page, selected, 4);
        page += " out of ";
        append_int(page, n, 4);
        page += " were selected \\line ";
        if (selected < 1) {
            page += "Actual frequency This Page: 0 \\line ";
        } else {
            page += coloured ? "Actual frequency This Page: 1 in \\cf1 \\b " : "Actual frequency This Page: 1 in \\b ";
            append_fixed_7_1(page, static_cast<double>(n) / selected);
            page += coloured ? " \\cf0 \\b0 \\line " : " \\b0 \\line ";
        }
        if (p == list.page_count)
            append_all_pages_line(page, list, coloured);
        out.write(page.data(), static_cast<std::streamsize>(page.size()));
        if (page_written && !page_written(n))
            return false;
    }
    if (list.page_count == 0) {
        page.clear();
        append_all_pages_line(page, list, coloured);
        out.write(page.data(), static_cast<std::streamsize>(page.size()));
    }
    return true;
}
