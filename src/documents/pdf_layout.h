#pragma once

#include "documents/document_form.h"
#include "sampling/output_options.h"

// Where the lines of a page go on a sheet. The font is fixed-pitch
// (Liberation Mono, metric-compatible with the RTF's Courier New), so a
// character's column in the line is its place on the sheet. The PDF and the
// printout share this.

// Liberation Mono's advance (1229/2048 em, which the PDF's glyph widths
// round to 600/1000), ascent and descent, in ems.
constexpr double kPdfFontAdvance = 0.6;
constexpr double kPdfFontAscent = 1705.0 / 2048.0;
constexpr double kPdfFontDescent = 615.0 / 2048.0;
// No text comes nearer to an edge of the sheet than this (0.4 inch).
constexpr double kPdfSmallestMargin = 28.8;

// Sheet sizes in points.
struct SheetSize {
    double width = 0;
    double height = 0;
};

// The options' paper, turned for "Landscape".
SheetSize sheet_size(const OutputOptions& options);

// One geometry per sheet size, layout, font size and writing space, the same
// for every page of a document, so columns stand in the same place on every
// sheet. All lengths in points, y measured down from the top of the sheet.
struct PdfGeometry {
    double sheet_width = 0;
    double sheet_height = 0;
    double font_size = 0;
    double advance = 0;     // one character column
    double line_height = 0; // baseline to baseline
    double left = 0;        // x of column 0
    double first_baseline = 0;
    double right_limit = 0; // no line ends beyond this x; a longer one is condensed
    int tallest_page_lines = 0;
    int widest_line_columns = 0;
};

// The tallest page of the layout (SRS or 3P: heading, parameters, rule, every
// entry line, page summary, all-pages line) fits between the top and bottom
// margins, and the widest designed line (rule or full entry line) between
// the side margins, with at least kPdfSmallestMargin everywhere.
PdfGeometry pdf_geometry(SheetSize sheet, const OutputOptions& options);
PdfGeometry pdf_geometry(const OutputOptions& options);

// How much a line must be narrowed (1 when it fits) so it ends at right_limit.
double pdf_line_condensing(const PdfGeometry& geometry, int columns);

// A part of a sheet, in points from its top-left corner.
struct SheetRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Where a page's ink can reach: the tallest page's lines from the top of the
// first to the bottom of the last, and the widest designed line from column
// 0 to its end.
SheetRect pdf_text_block(const PdfGeometry& geometry);

// The part of the paper a printer can print on.
using PrintableArea = SheetRect;

// The printout's geometry: the PDF's sheet of the paper's size when every
// line falls where the printer can print; otherwise the page laid out on the
// printable area alone, as a sheet of that size with its corner the origin
// (`on_printable_area`), since a printer that cannot print as near the edge
// as the page's margins would cut off the heading or the summaries.
struct PrintoutGeometry {
    PdfGeometry geometry;
    bool on_printable_area = false;
};
PrintoutGeometry printout_geometry(SheetSize paper, const PrintableArea& printable,
                                   const OutputOptions& options);
