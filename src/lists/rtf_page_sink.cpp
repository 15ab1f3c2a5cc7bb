/*
 * Turns the pages of a list into RTF text on a stream. begin_list escapes the two IDs once; page
 * then lets compose_page drive an RtfForm, whose small methods append to a buffer, and sends that
 * buffer in a single write. begin_list must come first, and the heading must outlive the pages of
 * its list, because only its address is kept.
 */
#include "lists/rtf_page_sink.h"

#include <ostream>
#include <string_view>

#include <fmt/compile.h>

#include "lists/page_compose.h"
#include "lists/rtf_text.h"

namespace {

// What compose_page tells, as RTF words appended to a memory buffer that
// grows as needed: no room is computed by hand.
struct RtfForm {
    fmt::memory_buffer& out;
    const std::string& escaped_project_id;
    const std::string& escaped_list_id;
    bool coloured;

    void text(std::string_view text) { out.append(text); }
    void project_id() { text(escaped_project_id); }
    void list_id() { text(escaped_list_id); }
    // Width is a minimum, filled with blanks on the left: 42 at width 5 gets three. Widths other
    // than 3, 4 and 5 print unpadded.
    template <int Width> void integer(int64_t value) {
        auto to = fmt::appender(out);
        if constexpr (Width == 3)
            fmt::format_to(to, FMT_COMPILE("{:3}"), value);
        else if constexpr (Width == 4)
            fmt::format_to(to, FMT_COMPILE("{:4}"), value);
        else if constexpr (Width == 5)
            fmt::format_to(to, FMT_COMPILE("{:5}"), value);
        else
            fmt::format_to(to, FMT_COMPILE("{}"), value);
    }
    // Exact decimal rounding of the binary value, like the C library's
    // printf, but never the process locale's decimal comma.
    void ratio(int64_t count, int64_t by) {
        fmt::format_to(fmt::appender(out), FMT_COMPILE("{:7.1f}"),
                       static_cast<double>(count) / static_cast<double>(by));
    }
    // Without colour, bold alone marks the figure. emphasis_off tests the same condition, so a
    // colour set here is also reset.
    void emphasis_on(Emphasis emphasis) {
        if (emphasis == Emphasis::Bold || !coloured)
            text("\\b ");
        else
            text(emphasis == Emphasis::PageFigure ? "\\cf1 \\b " : "\\cf1\\b ");
    }
    void emphasis_off(Emphasis emphasis) {
        text(emphasis == Emphasis::Bold || !coloured ? "\\b0 " : "\\cf0 \\b0 ");
    }
    void opening_blank() { text(" "); }
    void line_end() { text("\\line "); }
    void page_break() { text("\\page "); }
};

} // namespace

void RtfPageSink::begin_list(const ListHeading& heading) {
    m_heading = &heading;
    m_project_id = rtf_escape(*heading.project_id);
    m_list_id = rtf_escape(*heading.list_id);
}

bool RtfPageSink::page(const PageEvents& page) {
    m_buffer.clear();
    RtfForm form{m_buffer, m_project_id, m_list_id, m_heading->coloured};
    compose_page(form, *m_heading, page);
    m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    // A failed write leaves the stream in a bad state, which turns into false here.
    return static_cast<bool>(m_out);
}
