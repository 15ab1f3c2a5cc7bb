/*
 * Works out in points where a page's lines stand, from the sheet's size and the tallest and widest
 * page the options allow. Line height gives way where the sheet is short, while a line too wide
 * for it is condensed instead. A finished geometry can be turned back into the rectangle it fills,
 * which decides whether a printout keeps the whole sheet or is laid out again on the printer's
 * area.
 */
#include "documents/pdf_layout.h"

#include <algorithm>

#include "documents/page_compose.h"
#include "sampling/page_shape.h"

namespace {

constexpr double kInch = 72.0;
// Baseline to baseline, in font sizes, where the sheet has room for it.
constexpr double kPreferredLeading = 1.25;

} // namespace

SheetSize sheet_size(const OutputOptions& options) {
    const Paper paper = options.paper;
    // A4 is given in millimetres, so 210 mm becomes 595.28 points and 297 mm 841.89; Letter is 612
    // by 792.
    const double narrow = paper == Paper::A4 ? 210.0 / 25.4 * kInch : 8.5 * kInch;
    const double tall = paper == Paper::A4 ? 297.0 / 25.4 * kInch : 11.0 * kInch;
    if (options.layout == PageLayout::Landscape)
        return {tall, narrow};
    return {narrow, tall};
}

PdfGeometry pdf_geometry(const OutputOptions& options) {
    return pdf_geometry(sheet_size(options), options);
}

PdfGeometry pdf_geometry(SheetSize sheet, const OutputOptions& options) {
    PdfGeometry g;
    g.sheet_width = sheet.width;
    g.sheet_height = sheet.height;

    g.font_size = font_points(options.font_size);
    g.advance = g.font_size * kPdfFontAdvance;

    // Both kinds are measured whichever lists a document holds, so SRS and 3P sheets share their
    // columns and line height.
    const PageShape srs = page_shape(ListKind::Srs, options);
    const PageShape three_p = page_shape(ListKind::ThreeP, options);
    g.tallest_page_lines = std::max(srs.lines_per_page + kSrsLinesBesideEntries,
                                    three_p.lines_per_page + kThreePLinesBesideEntries);
    g.widest_line_columns =
        std::max({srs.rule_length, srs.entries_per_line * srs_entry_width(), three_p.rule_length,
                  three_p.entries_per_line * three_p_entry_width(options.writing_space)});

    // The tallest page from the top of its first line to the bottom of its last.
    const double glyph_height = (kPdfFontAscent + kPdfFontDescent) * g.font_size;
    const double room = g.sheet_height - 2 * kPdfSmallestMargin - glyph_height;
    // n lines have n - 1 gaps, so this needs at least two lines. On upright Letter at 10 points,
    // 50 lines get the preferred 12.5 points, while 60 lines are squeezed to 723.07 / 59 = 12.26.
    g.line_height = std::min(kPreferredLeading * g.font_size, room / (g.tallest_page_lines - 1));
    const double block = (g.tallest_page_lines - 1) * g.line_height + glyph_height;
    const double top = std::clamp((g.sheet_height - block) / 2, kPdfSmallestMargin, kInch);
    g.first_baseline = top + kPdfFontAscent * g.font_size;

    // Centred on the sheet, but never more than an inch in: a wider line
    // then still has room on the right.
    const double width = g.widest_line_columns * g.advance;
    // With an advance of 6 on a 612-point sheet, 80 columns start at 66. 100 columns would start
    // at 6, are held at 28.8, and pdf_line_condensing narrows them by 554.4 / 600.
    g.left = std::clamp((g.sheet_width - width) / 2, kPdfSmallestMargin, kInch);
    g.right_limit = g.sheet_width - kPdfSmallestMargin;
    return g;
}

double pdf_line_condensing(const PdfGeometry& geometry, int columns) {
    const double room = geometry.right_limit - geometry.left;
    const double width = columns * geometry.advance;
    return width > room ? room / width : 1.0;
}

SheetRect pdf_text_block(const PdfGeometry& g) {
    SheetRect block;
    block.left = g.left;
    block.right = std::min(g.left + g.widest_line_columns * g.advance, g.right_limit);
    block.top = g.first_baseline - kPdfFontAscent * g.font_size;
    block.bottom = g.first_baseline + (g.tallest_page_lines - 1) * g.line_height +
                   kPdfFontDescent * g.font_size;
    return block;
}

PrintoutGeometry printout_geometry(SheetSize paper, const PrintableArea& printable,
                                   const OutputOptions& options) {
    PrintoutGeometry printout;
    printout.geometry = pdf_geometry(paper, options);
    const SheetRect block = pdf_text_block(printout.geometry);
    // A thousandth of a point: printers give their margins in their own
    // pixels, which seldom turn into whole points.
    constexpr double kSlack = 1e-3;
    const bool fits =
        block.left >= printable.left - kSlack && block.top >= printable.top - kSlack &&
        block.right <= printable.right + kSlack && block.bottom <= printable.bottom + kSlack;
    // An empty or reversed printable area leaves nothing to lay out on, so the whole sheet stands.
    if (fits || printable.right <= printable.left || printable.bottom <= printable.top)
        return printout;
    SheetSize area;
    area.width = printable.right - printable.left;
    area.height = printable.bottom - printable.top;
    // The smallest margins are taken again inside the area, and the coordinates now count from its
    // corner.
    printout.geometry = pdf_geometry(area, options);
    printout.on_printable_area = true;
    return printout;
}
