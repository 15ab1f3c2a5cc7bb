/*
 * Checks page_shape(), which turns a list kind and output options into entries per line, lines per
 * page and rule length, against a table of six layout and font pairs. Each table row is run for
 * SRS and for 3P with and without writing space. The last test covers the arithmetic that splits a
 * list into pages.
 */
#include "sampling/page_shape.h"

#include <gtest/gtest.h>

namespace {

// The layout tables as the crews' lists have always had them, one row per
// layout and font size.
struct ShapeCase {
    PageLayout layout;
    FontSize font;
    int32_t srs_per_line, srs_lines;
    int32_t three_p_with_space, three_p_without, three_p_lines;
    int32_t rule;
};

class PageShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(PageShapeTest, gives_the_layout_table_row_for_both_kinds) {
    const ShapeCase& c = GetParam();
    OutputOptions options;
    options.layout = c.layout;
    options.font_size = c.font;
    const PageShape srs = page_shape(ListKind::Srs, options);
    EXPECT_EQ(srs.entries_per_line, c.srs_per_line);
    EXPECT_EQ(srs.lines_per_page, c.srs_lines);
    // A page is always lines times entries: portrait 8 pt gives 12 * 60 = 720 for SRS, and 4 * 66
    // = 264 for 3P with writing space.
    EXPECT_EQ(srs.entries_per_page, c.srs_per_line * c.srs_lines);
    EXPECT_EQ(srs.rule_length, c.rule);
    for (bool space : {true, false}) {
        SCOPED_TRACE(space ? "with writing space" : "without writing space");
        options.writing_space = space;
        const PageShape three_p = page_shape(ListKind::ThreeP, options);
        // Writing space changes the entries per line alone; the line count and the rule stay the
        // same.
        const int32_t per_line = space ? c.three_p_with_space : c.three_p_without;
        EXPECT_EQ(three_p.entries_per_line, per_line);
        EXPECT_EQ(three_p.lines_per_page, c.three_p_lines);
        EXPECT_EQ(three_p.entries_per_page, per_line * c.three_p_lines);
        EXPECT_EQ(three_p.rule_length, c.rule);
    }
    // Writing space is a 3P choice: SRS pages do not change with it.
    options.writing_space = !options.writing_space;
    EXPECT_EQ(page_shape(ListKind::Srs, options).entries_per_page, srs.entries_per_page);
}

constexpr PageLayout kPortrait = PageLayout::Portrait, kLandscape = PageLayout::Landscape;

// Landscape 10 pt with writing space: 5 entries a line, as 7 of 19
// characters would not fit the sheet.
INSTANTIATE_TEST_SUITE_P(
    page_shape, PageShapeTest,
    testing::Values(ShapeCase{kPortrait, FontSize::Pt8, 12, 60, 4, 9, 66, 88},
                    ShapeCase{kPortrait, FontSize::Pt10, 10, 50, 3, 7, 52, 70},
                    ShapeCase{kPortrait, FontSize::Pt12, 8, 40, 2, 6, 41, 58},
                    ShapeCase{kLandscape, FontSize::Pt8, 18, 43, 6, 14, 46, 125},
                    ShapeCase{kLandscape, FontSize::Pt10, 14, 33, 5, 11, 36, 100},
                    ShapeCase{kLandscape, FontSize::Pt12, 12, 26, 4, 9, 29, 84}));

} // namespace

// Rounding up as (n + per_page - 1) / per_page would overflow int32_t here. 2147483647 = 2982616 *
// 720 + 127, so one more page is needed for the last 127 entries. Totals of zero or less give no
// pages.
TEST(page_shape, page_count_does_not_wrap_near_the_32_bit_limit) {
    EXPECT_EQ(list_page_count(2147483647, 720), 2982617);
    EXPECT_EQ(list_page_count(2147483647, 82), 26188825);
    EXPECT_EQ(list_page_count(0, 720), 0);
    EXPECT_EQ(list_page_count(-5, 720), 0);
    EXPECT_EQ(list_page_count(720, 720), 1);
    EXPECT_EQ(list_page_count(721, 720), 2);
    EXPECT_EQ(list_entries_on_page(721, 720, 2, 1), 720);
    // Page numbers count from 1, and the last page holds the rest: 721 - 720 = 1.
    EXPECT_EQ(list_entries_on_page(721, 720, 2, 2), 1);
}
