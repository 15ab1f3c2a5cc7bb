#include <gtest/gtest.h>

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
