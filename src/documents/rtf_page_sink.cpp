#include "documents/rtf_page_sink.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string_view>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "documents/page_compose.h"
#include "documents/rtf_text.h"

namespace {

// Makes room as the buffer grows and copies into it. A page is a few
// thousand appends of a few bytes; called rather than inlined (GCC leaves it
// out of line, since the buffer's growth comes with it), this nearly doubles
// what a page costs.
[[gnu::always_inline]] inline void append(fmt::memory_buffer& out, const char* text,
                                          size_t length) {
    const size_t size = out.size();
    out.resize(size + length);
    std::memcpy(out.data() + size, text, length);
}

// What compose_page tells, as RTF words appended to the page's text, which
// grows as needed: no room is computed by hand. Numbers go through {fmt}'s
// integer formatter and are padded here, the quickest of its ways.
struct RtfForm {
    fmt::memory_buffer& out;
    const std::string& escaped_project_id;
    const std::string& escaped_list_id;
    bool coloured;

    void text(std::string_view text) { append(out, text.data(), text.size()); }
    void project_id() { text(escaped_project_id); }
    void list_id() { text(escaped_list_id); }
    template <int Width> void integer(int64_t value) {
        static constexpr char kBlanks[] = "     ";
        static_assert(static_cast<size_t>(Width) < sizeof kBlanks);
        const fmt::format_int digits(value);
        if (digits.size() < Width)
            append(out, kBlanks, Width - digits.size());
        append(out, digits.data(), digits.size());
    }
    // Exact decimal rounding of the binary value, like the C library's
    // printf, but never the process locale's decimal comma.
    void ratio(int64_t count, int64_t by) {
        fmt::format_to(fmt::appender(out), FMT_COMPILE("{:7.1f}"),
                       static_cast<double>(count) / static_cast<double>(by));
    }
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
    m_list_id = rtf_escape(heading.list->list_id);
}

bool RtfPageSink::page(const PageEvents& page) {
    m_page.clear();
    RtfForm form{m_page, m_project_id, m_list_id, m_heading->options.coloured};
    compose_page(form, *m_heading, page);
    m_out.write(m_page.data(), static_cast<std::streamsize>(m_page.size()));
    return static_cast<bool>(m_out);
}
