#include <gtest/gtest.h>

#include <string>

#include "documents/pdf_layout.h"
#include "list_fixture.h"

// The geometry alone, for both papers and every layout: the tallest page
// and the widest designed line fit with the margin, the type at its size.
TEST(pdf_layout, the_tallest_page_and_widest_line_of_every_layout_fit_both_papers) {
    for (Paper paper : {Paper::Letter, Paper::A4})
        for (int layout = 0; layout <= 1; ++layout)
            for (int font = 0; font <= 2; ++font)
                for (int space = 0; space <= 1; ++space) {
                    OutputOptions options;
                    options.layout = kLayouts[layout];
                    options.font_size = kFontSizes[font];
                    options.writing_space = space == 0;
                    options.paper = paper;
                    const PdfGeometry g = pdf_geometry(options);
                    SCOPED_TRACE(testing::Message()
                                 << "paper " << static_cast<int>(paper) << " layout " << layout
                                 << " font " << font << " space " << space);
                    EXPECT_EQ(layout == 1, g.sheet_width > g.sheet_height);
                    EXPECT_EQ(g.font_size, 8.0 + 2 * font);
                    const double top = g.first_baseline - kPdfFontAscent * g.font_size;
                    const double bottom = g.first_baseline +
                                          (g.tallest_page_lines - 1) * g.line_height +
                                          kPdfFontDescent * g.font_size;
                    EXPECT_GE(top, kPdfSmallestMargin);
                    EXPECT_LE(bottom, g.sheet_height - kPdfSmallestMargin + 1e-9);
                    // Lines never touch: the leading is at least the type's height.
                    EXPECT_GE(g.line_height, 1.15 * g.font_size);
                    EXPECT_GE(g.left, kPdfSmallestMargin);
                    EXPECT_LE(g.left + g.widest_line_columns * g.advance, g.right_limit);
                    EXPECT_EQ(pdf_line_condensing(g, g.widest_line_columns), 1.0);
                }
}

TEST(pdf_layout, the_mended_landscape_10_pt_line_with_writing_space_fits_letter) {
    OutputOptions options;
    options.layout = PageLayout::Landscape;
    options.font_size = FontSize::Pt10;
    options.writing_space = true;
    options.paper = Paper::Letter;
    const PdfGeometry g = pdf_geometry(options);
    // 5 entries of 19 characters: 95 columns, narrower than the rule of 100.
    EXPECT_EQ(g.widest_line_columns, 100);
    EXPECT_EQ(g.tallest_page_lines, 41);
}

// A printer that cannot print as near the edge as the page's margins gets
// the page laid out on what it can print, so no line is cut off; one that
// can keeps the PDF's sheet as it is.
TEST(pdf_layout, the_printout_keeps_every_line_where_the_printer_can_print) {
    const double letter_w = 612, letter_h = 792;
    struct Case {
        const char* what;
        PrintableArea printable;
        bool on_printable_area[2]; // portrait, landscape
    };
    const Case cases[] = {
        {"the whole paper", {0, 0, letter_w, letter_h}, {false, false}},
        {"a quarter inch all round", {18, 18, letter_w - 18, letter_h - 18}, {false, false}},
        // Turned, the half inch falls beside the page's wider side margins.
        {"half an inch at the top and bottom",
         {18, 36, letter_w - 18, letter_h - 36},
         {true, false}},
        {"an inch and a quarter on the left", {90, 18, letter_w - 18, letter_h - 18}, {true, true}},
        {"nothing known of the margins", {0, 0, 0, 0}, {false, false}},
    };
    for (const PageLayout layout : {PageLayout::Portrait, PageLayout::Landscape})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (layout == PageLayout::Landscape ? ", landscape" : ", portrait"));
            OutputOptions options;
            options.layout = layout;
            options.paper = Paper::Letter;
            const SheetSize paper = sheet_size(options);
            PrintableArea printable = c.printable;
            if (layout == PageLayout::Landscape && printable.right > 0) {
                // The same printer's margins with the paper turned.
                printable = {c.printable.top, c.printable.left, letter_h - c.printable.top,
                             letter_w - c.printable.left};
            }
            const PrintoutGeometry printout = printout_geometry(paper, printable, options);
            EXPECT_EQ(printout.on_printable_area,
                      c.on_printable_area[layout == PageLayout::Landscape ? 1 : 0]);
            SheetRect block = pdf_text_block(printout.geometry);
            if (printout.on_printable_area) {
                block.left += printable.left;
                block.right += printable.left;
                block.top += printable.top;
                block.bottom += printable.top;
            }
            if (printable.right > 0) {
                EXPECT_GE(block.left, printable.left);
                EXPECT_GE(block.top, printable.top);
                EXPECT_LE(block.right, printable.right);
                EXPECT_LE(block.bottom, printable.bottom);
            }
            if (!printout.on_printable_area) {
                EXPECT_EQ(printout.geometry.first_baseline,
                          pdf_geometry(paper, options).first_baseline);
            }
        }
}
