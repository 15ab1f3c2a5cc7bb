#include "lists/three_p_writer.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <utility>

#include "lists/page_text.h"

const ThreePLayout kThreePLayouts[6] = {
    {4, 9, 66, 88},   {3, 7, 52, 70},   {2, 6, 41, 58},
    {6, 14, 46, 125}, {7, 11, 36, 100}, {4, 9, 29, 84},
};

namespace {

// An entry: "  %5d %s" with "*" or a blank, or hidden "      X %s" with a
// blank; with writing space a line to write on follows the mark or blank.
// The texts after the number include the blank before "%s".
constexpr std::string_view kNumberStart = "  ";
constexpr std::string_view kMarked = " *";
constexpr std::string_view kUnmarked = "  ";
constexpr std::string_view kHidden = "      X  ";
constexpr std::string_view kMarkedSpace = " * _________";
constexpr std::string_view kUnmarkedSpace = "   _________";
constexpr std::string_view kHiddenSpace = "      X   _________";

} // namespace

bool three_p_list_writer(std::ostream& out, ListRecord& list, const std::string& project_id,
                         int page_layout, int writing_space, int color_text, int font_size,
                         int obscure, const PageWritten& page_written) {
    const ThreePLayout& layout = kThreePLayouts[layout_row(page_layout, font_size)];
    const bool with_space = writing_space == 0;
    list.entries_per_line =
        with_space ? layout.entries_per_line_with_space : layout.entries_per_line_without;
    list.lines_per_page = layout.lines_per_page;
    list.entries_per_page = list.entries_per_line * list.lines_per_page;
    list.page_count = list_page_count(list.entry_count, list.entries_per_page);

    const FigureMarks marks = figure_marks(color_text == 0);
    const bool show_unmarked = obscure == 1;

    PageParts parts;
    parts.first_heading = page_heading(true, project_id, list.list_id, true);
    parts.later_heading = page_heading(false, project_id, list.list_id, true);
    parts.heading_end = kLineBreak;
    parts.parameters = "3P Random sample with desired kz of ";
    append_figure(parts.parameters, marks, list.kz);
    parts.parameters += "and Largest of ";
    append_figure(parts.parameters, marks, list.largest_kpi);
    parts.parameters += "\\line Estimated Sum KPI= ";
    append_figure(parts.parameters, marks, list.expected_kpi_sum);
    parts.parameters += "and desired samples = ";
    append_figure(parts.parameters, marks, list.desired_three_p_samples);
    parts.parameters += "\\line ";
    parts.parameters += seed_and_rule(list.seed, layout.rule_length);
    parts.entries_per_line = list.entries_per_line;
    parts.lines_per_page = list.lines_per_page;
    parts.widest_entry =
        with_space
            ? std::max(kNumberStart.size() + kInt32Chars + kMarkedSpace.size(), kHiddenSpace.size())
            : std::max(kNumberStart.size() + kInt32Chars + kMarked.size(), kHidden.size());
    parts.closing_room = kPageBreak.size();
    PageText page(out, std::move(parts));
    std::string dummy;
    const int64_t kz = list.kz;

    for (int32_t p = 1; p <= list.page_count; ++p) {
        const int32_t n =
            list_entries_on_page(list.entry_count, list.entries_per_page, list.page_count, p);
        ranmar_units(list.random_values, n, *list.generator, dummy);

        page.start_page(p, list.page_count);
        for (int32_t i = 1; i <= n; ++i) {
            // floor(KZ * v) + 1, exact in 64 bits for any 32-bit KZ.
            const int32_t number = static_cast<int32_t>((kz * list.random_values[i]) >> 24) + 1;
            list.entry_numbers[i] = number;
            page.start_entry();
            const bool marked = number <= list.largest_kpi;
            if (marked || show_unmarked) {
                page.put(kNumberStart);
                page.put_int<5>(number);
                // Literals of one length each way, so each copy is a fixed move.
                if (with_space)
                    page.put(marked ? kMarkedSpace : kUnmarkedSpace);
                else
                    page.put(marked ? kMarked : kUnmarked);
            } else {
                page.put(with_space ? kHiddenSpace : kHidden);
            }
            page.end_entry();
        }
        if (p == list.page_count) {
            page.start_closing();
            page.put(kPageBreak);
        }
        page.send();
        if (page_written && !page_written(n))
            return false;
    }
    return true;
}
