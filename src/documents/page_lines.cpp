/*
 * Lays out page events as sheets of styled text lines. compose_page tells a page piece by piece to
 * LinesForm, which formats numbers, sets the sink's current style and passes the text on; the sink
 * gathers spans into a line, lines into a sheet, and gives the sheet to its callback at a page
 * break. begin_list must come before the pages of a list, and finish after the last one. The
 * functions at the end turn a sheet back into plain strings.
 */
#include "documents/page_lines.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <utility>

#include "common/text_encoding.h"
#include "documents/page_compose.h"

struct LinesForm {
    PageLinesSink& sink;
    bool coloured;

    void text(std::string_view text) { sink.text(text); }
    void project_id() { sink.text(sink.m_project_id); }
    void list_id() { sink.text(sink.m_list_id); }
    // Only widths 3, 4 and 5 pad; another Width prints the bare number. The width is a minimum:
    // with 3, 7 becomes two blanks and "7", while 12345 keeps all five digits. The buffer holds
    // any int64_t, at most 20 characters with its sign.
    template <int Width> void integer(int64_t value) {
        char digits[24];
        char* end;
        if constexpr (Width == 3)
            end = fmt::format_to(digits, FMT_COMPILE("{:3}"), value);
        else if constexpr (Width == 4)
            end = fmt::format_to(digits, FMT_COMPILE("{:4}"), value);
        else if constexpr (Width == 5)
            end = fmt::format_to(digits, FMT_COMPILE("{:5}"), value);
        else
            end = fmt::format_to(digits, FMT_COMPILE("{}"), value);
        sink.text(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    // by must not be 0; the composer checks its count first. 30 by 7 gives 4.3 after four blanks,
    // seven characters in all.
    void ratio(int64_t count, int64_t by) {
        char digits[48];
        char* end = fmt::format_to(digits, FMT_COMPILE("{:7.1f}"),
                                   static_cast<double>(count) / static_cast<double>(by));
        sink.text(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    void emphasis_on(Emphasis emphasis) {
        sink.m_bold = true;
        sink.m_red = emphasis != Emphasis::Bold && coloured;
    }
    void emphasis_off(Emphasis) {
        sink.m_bold = false;
        sink.m_red = false;
    }
    // In the RTF the blank that opens a list ends the control word before it
    // where the document begins, and is text after the page break of the
    // list before: the sheets show what a word processor shows.
    void opening_blank() {
        if (sink.m_anything_told)
            sink.text(" ");
    }
    void line_end() { sink.line_end(); }
    void page_break() { sink.page_break(); }
};

PageLinesSink::PageLinesSink(SheetDone sheet_done) : m_sheet_done(std::move(sheet_done)) {}

void PageLinesSink::begin_list(const ListHeading& heading) {
    // Only the pointer is kept, so the heading must outlive the pages told for this list.
    m_heading = &heading;
    m_project_id = to_utf8_lenient(*heading.project_id);
    m_list_id = to_utf8_lenient(heading.list->list_id);
}

bool PageLinesSink::page(const PageEvents& page) {
    LinesForm form{*this, m_heading->options.coloured};
    compose_page(form, *m_heading, page);
    // A page that is not a list's last is handed over by the next page's heading, so a stop
    // reported here may concern the sheet before.
    return !m_stopped;
}

void PageLinesSink::text(std::string_view text) {
    m_anything_told = true;
    if (text.empty())
        return;
    // A span grows while the style stays the same. "Project: " in plain and then a bold ID make
    // two spans, the second at column 9.
    if (m_line.spans.empty() || m_line.spans.back().bold != m_bold ||
        m_line.spans.back().red != m_red) {
        TextSpan span;
        span.column = m_column;
        span.bold = m_bold;
        span.red = m_red;
        m_line.spans.push_back(std::move(span));
    }
    TextSpan& span = m_line.spans.back();
    span.text.append(text);
    const int columns = utf8_code_point_count(text);
    const size_t ink = text.find_last_not_of(' ');
    // Trailing blanks move m_column but not the line's width: an SRS entry "  7" then " *  "
    // leaves columns at 5 and m_column at 7.
    if (ink != std::string_view::npos)
        m_line.columns = m_column + utf8_code_point_count(text.substr(0, ink + 1));
    m_column += columns;
}

void PageLinesSink::line_end() {
    m_sheet.push_back(std::move(m_line));
    // The moved-from line still holds its old columns count, so it is replaced before reuse.
    m_line = TextLine{};
    m_column = 0;
}

bool PageLinesSink::page_break() {
    m_anything_told = true;
    if (!m_line.spans.empty())
        line_end();
    // Lines holding nothing but blanks also have 0 columns and go too.
    while (!m_sheet.empty() && m_sheet.back().columns == 0)
        m_sheet.pop_back();
    bool go_on = true;
    // After a stop, later sheets are gathered but dropped without calling the callback. m_stopped
    // is never reset.
    if (!m_sheet.empty() && !m_stopped)
        go_on = m_sheet_done(m_sheet);
    m_sheet.clear();
    m_line = TextLine{};
    m_column = 0;
    if (!go_on)
        m_stopped = true;
    return go_on;
}

bool PageLinesSink::finish() {
    page_break();
    return !m_stopped;
}

std::vector<std::string> text_page_lines(const TextPage& sheet) {
    std::vector<std::string> lines;
    for (const TextLine& text_line : sheet) {
        std::string line;
        int column = 0;
        for (const TextSpan& span : text_line.spans) {
            // Blanks fill a gap before a span; spans built by the sink adjoin, so they need none.
            if (span.column > column)
                line.append(static_cast<size_t>(span.column - column), ' ');
            line += span.text;
            column = span.column + utf8_code_point_count(span.text);
        }
        lines.push_back(std::move(line));
    }
    trim_as_read(lines);
    return lines;
}

void trim_as_read(std::vector<std::string>& lines) {
    // For a line of blanks the search gives npos, and npos + 1 wraps to 0, which erases the whole
    // line.
    for (std::string& line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    // Only the first line loses its leading blanks; on the others they are the padding that keeps
    // entries in their columns.
    if (!lines.empty())
        lines.front().erase(0, lines.front().find_first_not_of(' '));
}
