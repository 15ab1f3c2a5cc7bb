/*
 * Works out where text goes on a PDF sheet and cuts the preview's runs into pages, lines and
 * spans. pdf_geometry derives one geometry from the paper and options, sized for the larger of the
 * SRS and three-P layouts, so it does not depend on the text. pdf_pages_from_runs counts columns
 * in characters, and pdf_line_condensing turns a line's column count into the factor that keeps it
 * inside the right limit.
 */
#include "lists/pdf_layout.h"

#include <algorithm>

#include "lists/list_pages.h"
#include "lists/srs_writer.h"
#include "lists/three_p_writer.h"

namespace {

constexpr double kInch = 72.0;
// Baseline to baseline, in font sizes, where the sheet has room for it.
constexpr double kPreferredLeading = 1.25;

// Heading, two parameter lines, rule, the entry lines, the empty line that
// follows a full last line, two summary lines and the all-pages line.
constexpr int kSrsLinesBesideEntries = 8;
// Heading, three parameter lines, rule, the entry lines.
constexpr int kThreePLinesBesideEntries = 5;

constexpr int kSrsEntryWidth = 7;
constexpr int kThreePEntryWidthWithSpace = 19;
constexpr int kThreePEntryWidthWithout = 9;

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts the characters in bytes from up to, not including, to. Each UTF-8 character has one byte
// that is not a continuation byte, so the two bytes of é count as 1.
int code_points(const std::string& text, size_t from, size_t to) {
    int count = 0;
    for (size_t i = from; i < to; ++i)
        count += !is_continuation_byte(text[i]);
    return count;
}

} // namespace

PdfGeometry pdf_geometry(Paper paper, const OutputOptions& options) {
    PdfGeometry g;
    const bool landscape = options.page_layout != 0;
    // Sizes are in points, 72 to the inch: A4 is about 595 by 842, and any other paper is taken as
    // 8.5 by 11 inches, 612 by 792.
    const double narrow = paper == Paper::A4 ? 210.0 / 25.4 * kInch : 8.5 * kInch;
    const double tall = paper == Paper::A4 ? 297.0 / 25.4 * kInch : 11.0 * kInch;
    g.sheet_width = landscape ? tall : narrow;
    g.sheet_height = landscape ? narrow : tall;

    const int row = layout_row(landscape ? 1 : 0, options.font_size);
    static const double kSizes[3] = {8.0, 10.0, 12.0};
    g.font_size = kSizes[row % 3];
    g.advance = g.font_size * kPdfFontAdvance;

    const SrsLayout& srs = kSrsLayouts[row];
    const ThreePLayout& three_p = kThreePLayouts[row];
    const bool with_space = options.writing_space == 0;
    const int three_p_per_line =
        with_space ? three_p.entries_per_line_with_space : three_p.entries_per_line_without;
    g.tallest_page_lines = std::max(srs.lines_per_page + kSrsLinesBesideEntries,
                                    three_p.lines_per_page + kThreePLinesBesideEntries);
    g.widest_line_columns = std::max(
        {srs.rule_length, srs.entries_per_line * kSrsEntryWidth, three_p.rule_length,
         three_p_per_line * (with_space ? kThreePEntryWidthWithSpace : kThreePEntryWidthWithout)});

    // The tallest page from the top of its first line to the bottom of its last.
    const double glyph_height = (kPdfFontAscent + kPdfFontDescent) * g.font_size;
    // What is left for the steps between baselines. Fifty lines have 49 steps, and the glyph
    // height taken off here covers the outer edges of the first and last lines.
    const double room = g.sheet_height - 2 * kPdfSmallestMargin - glyph_height;
    g.line_height = std::min(kPreferredLeading * g.font_size, room / (g.tallest_page_lines - 1));
    const double block = (g.tallest_page_lines - 1) * g.line_height + glyph_height;
    // A block of 692 points on a sheet of 792 starts 50 from the top; one of 592 would start at
    // 100 but is held to 72.
    const double top = std::clamp((g.sheet_height - block) / 2, kPdfSmallestMargin, kInch);
    g.first_baseline = top + kPdfFontAscent * g.font_size;

    // Centred on the sheet, but never more than an inch in: a wider line
    // then still has room on the right.
    const double width = g.widest_line_columns * g.advance;
    g.left = std::clamp((g.sheet_width - width) / 2, kPdfSmallestMargin, kInch);
    g.right_limit = g.sheet_width - kPdfSmallestMargin;
    return g;
}

// Newlines end lines and page-break runs end pages. A line may collect spans from several runs,
// with next_column carrying the position from one to the next.
std::vector<PdfPage> pdf_pages_from_runs(const std::vector<PreviewRun>& runs) {
    std::vector<PdfPage> pages;
    PdfPage page;
    PdfLine line;
    int next_column = 0;
    const auto end_line = [&]() {
        page.push_back(std::move(line));
        line = PdfLine{};
        next_column = 0;
    };
    const auto end_page = [&]() {
        if (!line.spans.empty())
            end_line();
        // Lines without ink are dropped from the end of a page but kept between others, where they
        // hold the spacing. A page left with no lines yields no sheet.
        while (!page.empty() && page.back().columns == 0)
            page.pop_back();
        if (!page.empty())
            pages.push_back(std::move(page));
        // The page may just have been moved from, so it is cleared before it is filled again.
        page.clear();
        line = PdfLine{};
        next_column = 0;
    };
    for (const PreviewRun& run : runs) {
        if (run.page_break) {
            end_page();
            continue;
        }
        size_t from = 0;
        // The <= lets a run ending in a newline take one more turn, which finds no text and leaves
        // the loop.
        while (from <= run.text.size()) {
            const size_t newline = run.text.find('\n', from);
            const size_t to = newline == std::string::npos ? run.text.size() : newline;
            if (to > from) {
                PdfSpan span;
                span.column = next_column;
                span.text = run.text.substr(from, to - from);
                span.bold = run.bold;
                span.red = run.red;
                next_column += code_points(run.text, from, to);
                const size_t ink = span.text.find_last_not_of(' ');
                if (ink != std::string::npos)
                    line.columns = span.column + code_points(span.text, 0, ink + 1);
                line.spans.push_back(std::move(span));
            }
            if (newline == std::string::npos)
                break;
            end_line();
            from = newline + 1;
        }
    }
    // The last page has no page break after it to end it.
    end_page();
    return pages;
}

double pdf_line_condensing(const PdfGeometry& geometry, int columns) {
    const double room = geometry.right_limit - geometry.left;
    const double width = columns * geometry.advance;
    return width > room ? room / width : 1.0;
}
