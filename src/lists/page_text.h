#pragma once

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "lists/list_pages.h"
#include "lists/list_record.h"

// The longest "%d" of a 32-bit and of a 64-bit number, sign included.
constexpr size_t kInt32Chars = 11;
constexpr size_t kInt64Chars = 20;
// The longest "%7.1f" of a ratio of two 64-bit counts (see put_ratio).
constexpr size_t kRatioChars = kInt64Chars + 2;

constexpr std::string_view kLineBreak = "\\line ";
constexpr std::string_view kPageBreak = "\\page ";

// Characters of "%d" of `value`.
template <typename Int> size_t decimal_length(Int value) {
    using Magnitude = std::make_unsigned_t<Int>;
    // In unsigned, so the most negative value cannot overflow.
    Magnitude magnitude =
        value < 0 ? Magnitude(0) - static_cast<Magnitude>(value) : static_cast<Magnitude>(value);
    size_t length = value < 0 ? 2 : 1;
    for (; magnitude >= 10; magnitude /= 10)
        ++length;
    return length;
}

// A figure set apart for the crew: bold, and red as well (colour 1 of the
// document's colour table) with Color Text "Yes".
struct FigureMarks {
    std::string_view on;
    std::string_view off;
};
// `spaced`: the per-page SRS figure has always had a blank after "\cf1".
FigureMarks figure_marks(bool coloured, bool spaced = false);

// "%d" of `value` appended to `text`, and the same between figure marks.
void append_int(std::string& text, int64_t value);
void append_figure(std::string& text, const FigureMarks& marks, int64_t value);

// "The seed used is S \line " and the rule of hyphens under the parameters.
std::string seed_and_rule(int32_t seed, int32_t rule_length);

// Sets the record's entries per line, lines per page, entries per page and
// page count.
void lay_out_pages(ListRecord& list, int32_t entries_per_line, int32_t lines_per_page);

// What every page of one list shares, fixed before its first page.
struct PageParts {
    std::string first_heading; // up to and including "Page "
    std::string later_heading;
    std::string_view heading_end; // what follows "Page p of n"
    std::string parameters;       // the parameter lines, seed line and rule
    size_t widest_entry = 0;      // characters of the widest entry the list can have
    size_t closing_room = 0;      // characters a page can write after its entries
};

// The headings of a list's pages, the first beginning with a blank, the
// later ones with the page break. The IDs are cell texts, escaped here; the
// list ID is bold on the first page, and on later ones if `later_bold`.
PageParts page_headings(const std::string& project_id, const std::string& list_id, bool later_bold,
                        std::string_view heading_end);

// One page of a list, built in memory and handed to the stream in one write:
// formatted printing per entry would dominate the run on long lists. The
// buffer holds the list's largest page. Each part of a page first makes its
// room (the heading and parameters, one entry, the closing lines), and the
// puts of that part write within it; where a page would ever need more, the
// text so far goes to the stream first, so nothing is cut or overrun.
class PageText {
public:
    // For the pages of `list`, once lay_out_pages has set its layout.
    PageText(std::ostream& out, const ListRecord& list, PageParts parts);

    // The heading "Page `page` of `page_count`" and the parameters.
    void start_page(int32_t page, int32_t page_count);
    void start_entry() { make_room(m_parts.widest_entry + kLineBreak.size()); }
    // The line break once a line is full.
    void end_entry() {
        if (++m_in_line == m_entries_per_line) {
            put(kLineBreak);
            m_in_line = 0;
        }
    }
    void start_closing() { make_room(m_parts.closing_room); }

    void put(std::string_view text) {
        assert(text.size() <= static_cast<size_t>(m_end - m_at));
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }
    // As "%*d" with * = Width: right-aligned in at least Width characters.
    template <int Width = 0, typename Int> void put_int(Int value) {
        const size_t length = decimal_length(value);
        const size_t field = std::max<size_t>(Width, length);
        assert(field <= static_cast<size_t>(m_end - m_at));
        // Blanks over the whole width, then the digits over their end.
        std::memset(m_at, ' ', Width);
        m_at += field;
        std::to_chars(m_at - length, m_at, value);
    }
    // As "%7.1f" of count / selected (selected at least 1), with the
    // rounding of formatted printing but never the process locale's comma.
    void put_ratio(int64_t count, int64_t selected);
    void put_figure(const FigureMarks& marks, int64_t count, int64_t selected) {
        put(marks.on);
        put_ratio(count, selected);
        put(marks.off);
    }

    // Hands what the page holds to the stream.
    void send();

private:
    void make_room(size_t length) {
        if (static_cast<size_t>(m_end - m_at) < length)
            send_and_make_room(length);
    }
    void send_and_make_room(size_t length);

    std::ostream& m_out;
    PageParts m_parts;
    int32_t m_entries_per_line;
    size_t m_size;
    size_t m_start_room;
    std::unique_ptr<char[]> m_buffer;
    char* m_at;
    char* m_end;
    int32_t m_in_line = 0;
};

// Writes the pages of `list`: draws each page's values, writes its heading
// and parameters, has `write_page(page_number, entries)` write the entries
// and what closes the page, and hands the page to the stream. Returns false
// when page_written stopped the list.
template <typename WritePage>
bool write_pages(PageText& page, ListRecord& list, const PageWritten& page_written,
                 const WritePage& write_page) {
    std::string unused; // the generator was initialised before the list began
    for (int32_t p = 1; p <= list.page_count; ++p) {
        const int32_t n =
            list_entries_on_page(list.entry_count, list.entries_per_page, list.page_count, p);
        ranmar_units(list.random_values, n, *list.generator, unused);
        page.start_page(p, list.page_count);
        write_page(p, n);
        page.send();
        if (page_written && !page_written(n))
            return false;
    }
    return true;
}
