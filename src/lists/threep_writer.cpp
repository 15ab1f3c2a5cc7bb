/*
 * Writes a 3P list straight to a stream as RTF. The heading, parameter block and entry tails are
 * the same for the whole list, so they are built once; each page then draws its random values, is
 * assembled in one reused buffer and goes out in a single write. Pages must be made in order,
 * because each draw advances the list's generator.
 */
#include "lists/threep_writer.h"

#include <cstring>
#include <ostream>

#include "lists/page_text.h"
#include "lists/rtf_text.h"

const ThreePLayout kThreePLayouts[6] = {
    {4, 9, 66, 88},   {3, 7, 52, 70},   {2, 6, 41, 58},
    {6, 14, 46, 125}, {5, 11, 36, 100}, {4, 9, 29, 84},
};

bool threep_list_writer(std::ostream& out, ListRecord& list, const std::string& project_id,
                        int page_layout, int writing_space, int color_text, int font_size,
                        int obscure, const PageWritten& page_written) {
    const ThreePLayout& layout = kThreePLayouts[layout_row(page_layout, font_size)];
    // The flags differ in sense: 0 turns on writing space and colour, while 1 for obscure shows
    // the unmarked numbers.
    const bool with_space = writing_space == 0;
    list.entries_per_line =
        with_space ? layout.entries_per_line_with_space : layout.entries_per_line_without;
    list.lines_per_page = layout.lines_per_page;
    list.entries_per_page = list.entries_per_line * list.lines_per_page;
    list.page_count = list_page_count(list.entry_count, list.entries_per_page);

    const bool coloured = color_text == 0;
    const bool show_unmarked = obscure == 1;
    char marked_tail[16] = {}, unmarked_tail[16] = {}, hidden[16] = {};
    // The three entry forms are equally wide for numbers of up to five digits: 2 + 5 + 12 = 19
    // characters with writing space, also 5 + 14 for a hidden entry, and 9 without. A change to
    // one tail needs the same change in the others. The longest, 14 characters and its terminator,
    // fits the 16 bytes.
    std::strcpy(marked_tail, with_space ? " * _________" : " *");
    std::strcpy(unmarked_tail, with_space ? "   _________" : "  ");
    // The hidden entry is 19 characters with writing space: blanks, then the tail.
    std::strcpy(hidden, with_space ? " X   _________" : " X  ");

    const std::string pid = rtf_escape(project_id);
    const std::string lid = rtf_escape(list.list_id);
    const std::string head_tail = " \\b0 - List: \\b " + lid + " \\b0 - Page ";
    const std::string first_heading = " Project: \\b " + pid + head_tail;
    // Later pages open with the page break, so no page has to close itself except the last. This
    // is also the longer heading, which is why the buffer is sized from it.
    const std::string later_heading = "\\page Project: \\b " + pid + head_tail;

    const char* const on = coloured ? "\\cf1\\b " : "\\b ";
    const char* const off = coloured ? " \\cf0 \\b0 " : " \\b0 ";
    std::string parameters = "3P Random sample with desired kz of ";
    parameters += on;
    append_int(parameters, list.kz);
    parameters += off;
    parameters += "and Largest of ";
    parameters += on;
    append_int(parameters, list.largest_kpi);
    parameters += off;
    parameters += "\\line Estimated Sum KPI= ";
    parameters += on;
    append_int(parameters, list.expected_kpi_sum);
    parameters += off;
    parameters += "and desired samples = ";
    parameters += on;
    append_int(parameters, list.desired_3p_samples);
    parameters += off;
    parameters += "\\line The seed used is ";
    append_int(parameters, list.seed);
    parameters += " \\line ";
    parameters.append(static_cast<size_t>(layout.rule_length), '-');
    parameters += "\\line ";

    // Largest page: heading, parameters, entries of up to 11 digits with
    // their writing space, a line break after each.
    std::string buffer(later_heading.size() + parameters.size() + 64 +
                           static_cast<size_t>(list.entries_per_page) * 32 + 16,
                       '\0');
    std::string dummy;
    const int64_t kz = list.kz;
    const size_t marked_length = std::strlen(marked_tail);
    const size_t unmarked_length = std::strlen(unmarked_tail);
    const size_t hidden_length = std::strlen(hidden);

    for (int32_t p = 1; p <= list.page_count; ++p) {
        const int32_t n =
            list_entries_on_page(list.entry_count, list.entries_per_page, list.page_count, p);
        ranmar_units(list.random_values, n, *list.generator, dummy);

        // Starts again at the front of the buffer. An entry takes at most 2 + 11 + 12 characters,
        // and a line break 6 more: 31 of the 32 allowed for each.
        PageCursor page{buffer.data()};
        page.put(p == 1 ? first_heading : later_heading);
        page.put_int(p);
        page.put_literal(" of ");
        page.put_int(list.page_count);
        page.put_literal("\\line ");
        page.put(parameters);
        int32_t in_line = 0;
        for (int32_t i = 1; i <= n; ++i) {
            // floor(KZ * v) + 1, exact in 64 bits for any 32-bit KZ.
            const int32_t number = static_cast<int32_t>((kz * list.random_values[i]) >> 24) + 1;
            // The random values are below 2^24, so the number lies between 1 and KZ.
            list.entry_numbers[i] = number;
            if (number <= list.largest_kpi) {
                page.put_literal("  ");
                page.put_int(number, 5);
                page.put_short(marked_tail, marked_length);
            } else if (show_unmarked) {
                page.put_literal("  ");
                page.put_int(number, 5);
                page.put_short(unmarked_tail, unmarked_length);
            } else {
                page.put_literal("     ");
                page.put_short(hidden, hidden_length);
            }
            // Counts entries within the line; a last line that is not full gets no break.
            if (++in_line == list.entries_per_line) {
                page.put_literal("\\line ");
                in_line = 0;
            }
        }
        // No later heading follows to supply the break.
        if (p == list.page_count)
            page.put_literal("\\page ");
        out.write(buffer.data(), page.at - buffer.data());
        // Asked after the page is written, with its number of entries. An answer of false ends the
        // list early; without a callback nothing is asked.
        if (page_written && !page_written(n))
            return false;
    }
    return true;
}
