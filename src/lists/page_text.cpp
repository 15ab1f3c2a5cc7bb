/*
 * Builds the RTF text of list pages: headings and seed lines are prepared once as strings, and
 * each page is then assembled in one character buffer before it goes to the stream. PageText sizes
 * that buffer from the layout in the ListRecord, so lay_out_pages has to run first. Between
 * start_page and send, m_at marks the end of the text so far; the puts only assert that they fit,
 * so room is reserved before them.
 */
#include "lists/page_text.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <utility>

#include "lists/rtf_text.h"

namespace {

constexpr std::string_view kPageOf = " of ";

// The view points into the caller's array and is valid only as long as that array. Twenty
// characters hold even -9223372036854775808.
std::string_view int_text(char (&digits)[kInt64Chars], int64_t value) {
    const char* end = std::to_chars(digits, digits + kInt64Chars, value).ptr;
    return {digits, static_cast<size_t>(end - digits)};
}

} // namespace

FigureMarks figure_marks(bool coloured, bool spaced) {
    if (!coloured)
        return {"\\b ", " \\b0 "};
    return {spaced ? "\\cf1 \\b " : "\\cf1\\b ", " \\cf0 \\b0 "};
}

void append_int(std::string& text, int64_t value) {
    char digits[kInt64Chars];
    text += int_text(digits, value);
}

void append_figure(std::string& text, const FigureMarks& marks, int64_t value) {
    text += marks.on;
    append_int(text, value);
    text += marks.off;
}

PageParts page_headings(const std::string& project_id, const std::string& list_id, bool later_bold,
                        std::string_view heading_end) {
    const std::string project = " \\b " + rtf_escape(project_id) + " \\b0 - List: ";
    const std::string bold_list = "\\b " + rtf_escape(list_id) + " \\b0 - Page ";
    PageParts parts;
    parts.first_heading = " Project:" + project + bold_list;
    parts.later_heading = "\\page Project:" + project;
    parts.later_heading += later_bold ? bold_list : rtf_escape(list_id) + " - Page ";
    parts.heading_end = heading_end;
    return parts;
}

std::string seed_and_rule(int32_t seed, int32_t rule_length) {
    std::string text = "The seed used is ";
    append_int(text, seed);
    text += " \\line ";
    // A negative length counts as 0; cast directly to size_t it would ask for an enormous rule.
    text.append(static_cast<size_t>(std::max(rule_length, 0)), '-');
    text += kLineBreak;
    return text;
}

void lay_out_pages(ListRecord& list, int32_t entries_per_line, int32_t lines_per_page) {
    list.entries_per_line = entries_per_line;
    list.lines_per_page = lines_per_page;
    list.entries_per_page = entries_per_line * lines_per_page;
    list.page_count = list_page_count(list.entry_count, list.entries_per_page);
}

PageText::PageText(std::ostream& out, const ListRecord& list, PageParts parts)
    : m_out(out), m_parts(std::move(parts)),
      m_entries_per_line(std::max(list.entries_per_line, 1)) {
    // Reads m_parts because parts has been moved from. The longer heading and 11 characters for
    // both page numbers make one figure serve every page.
    m_start_room = std::max(m_parts.first_heading.size(), m_parts.later_heading.size()) +
                   kInt32Chars + kPageOf.size() + kInt32Chars + m_parts.heading_end.size() +
                   m_parts.parameters.size();
    const auto lines = static_cast<size_t>(std::max(list.lines_per_page, 1));
    const auto per_line = static_cast<size_t>(m_entries_per_line);
    // With 10 lines of 5 entries, each at most 7 characters, the entries take 10 * (5 * 7 + 6) =
    // 410 characters, the 6 being the line break.
    m_size = m_start_room + lines * (per_line * m_parts.widest_entry + kLineBreak.size()) +
             m_parts.closing_room;
    m_buffer = std::make_unique<char[]>(m_size);
    m_at = m_buffer.get();
    m_end = m_at + m_size;
}

void PageText::start_page(int32_t page, int32_t page_count) {
    make_room(m_start_room);
    put(page == 1 ? m_parts.first_heading : m_parts.later_heading);
    put_int(page);
    put(kPageOf);
    put_int(page_count);
    put(m_parts.heading_end);
    put(m_parts.parameters);
    // An unfinished last line on the previous page must not shorten the first line of this one.
    m_in_line = 0;
}

void PageText::put_ratio(int64_t count, int64_t selected) {
    // Rounded from the exact binary value, halfway cases to even, as the C
    // library's printf rounds them: the same figures, never a decimal comma.
    char text[kRatioChars];
    const double ratio = static_cast<double>(count) / static_cast<double>(selected);
    const char* end =
        std::to_chars(text, text + kRatioChars, ratio, std::chars_format::fixed, 1).ptr;
    const auto length = static_cast<size_t>(end - text);
    // 49 / 4 is 12.25 and prints as "12.2", with three blanks before it; a longer figure widens
    // the field instead of being cut.
    const size_t field = std::max<size_t>(7, length);
    assert(field <= static_cast<size_t>(m_end - m_at));
    std::memset(m_at, ' ', field - length);
    std::memcpy(m_at + field - length, text, length);
    m_at += field;
}

void PageText::send() {
    m_out.write(m_buffer.get(), m_at - m_buffer.get());
    m_at = m_buffer.get();
}

void PageText::send_and_make_room(size_t length) {
    send();
    // The old text is already with the stream, so a larger buffer can replace this one without
    // copying anything.
    if (length > m_size) {
        m_size = length;
        m_buffer = std::make_unique<char[]>(m_size);
        m_at = m_buffer.get();
        m_end = m_at + m_size;
    }
}
