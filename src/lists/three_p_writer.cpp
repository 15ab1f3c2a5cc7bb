#include "lists/three_p_writer.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <utility>

#include "lists/page_text.h"

const ThreePLayout kThreePLayouts[6] = {
    {4, 9, 66, 88},   {3, 7, 52, 70},   {2, 6, 41, 58},
    {6, 14, 46, 125}, {5, 11, 36, 100}, {4, 9, 29, 84},
};

namespace {

// An entry: "  %5d %s" with "*" or a blank, or hidden "      X %s" with a
// blank; with writing space a line to write on follows the mark or blank.
// The texts after the number include the blank before "%s".
constexpr std::string_view kNumberStart = "  ";
struct EntryTexts {
    std::string_view marked;
    std::string_view unmarked;
    std::string_view hidden; // the whole entry
};
constexpr EntryTexts kNoSpace = {" *", "  ", "      X  "};
constexpr EntryTexts kWithSpace = {" * _________", "   _________", "      X   _________"};

size_t widest_entry(const EntryTexts& texts) {
    return std::max(kNumberStart.size() + kInt32Chars + texts.marked.size(), texts.hidden.size());
}

} // namespace

bool three_p_list_writer(std::ostream& out, ListRecord& list, const std::string& project_id,
                         int page_layout, int writing_space, int color_text, int font_size,
                         int obscure, const PageWritten& page_written) {
    const ThreePLayout& layout = kThreePLayouts[layout_row(page_layout, font_size)];
    const bool with_space = writing_space == 0;
    lay_out_pages(list,
                  with_space ? layout.entries_per_line_with_space : layout.entries_per_line_without,
                  layout.lines_per_page);

    const FigureMarks marks = figure_marks(color_text == 0);
    const bool show_unmarked = obscure == 1;

    PageParts parts = page_headings(project_id, list.list_id, true, kLineBreak);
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
    parts.widest_entry = widest_entry(with_space ? kWithSpace : kNoSpace);
    parts.closing_room = kPageBreak.size();
    PageText page(out, list, std::move(parts));
    const int64_t kz = list.kz;

    return write_pages(page, list, page_written, [&](int32_t p, int32_t n) {
        for (int32_t i = 1; i <= n; ++i) {
            // floor(KZ * v) + 1, exact in 64 bits for any 32-bit KZ.
            const int32_t number = static_cast<int32_t>((kz * list.random_values[i]) >> 24) + 1;
            list.entry_numbers[i] = number;
            page.start_entry();
            const bool marked = number <= list.largest_kpi;
            if (marked || show_unmarked) {
                page.put(kNumberStart);
                page.put_int<5>(number);
                // Each way texts of one length, so each copy is a fixed move.
                if (with_space)
                    page.put(marked ? kWithSpace.marked : kWithSpace.unmarked);
                else
                    page.put(marked ? kNoSpace.marked : kNoSpace.unmarked);
            } else {
                page.put(with_space ? kWithSpace.hidden : kNoSpace.hidden);
            }
            page.end_entry();
        }
        if (p == list.page_count) {
            page.start_closing();
            page.put(kPageBreak);
        }
    });
}
