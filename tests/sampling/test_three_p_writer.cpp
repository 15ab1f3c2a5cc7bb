/*
 * Checks the pages that three_p_list_writer puts out as RTF text. Each test builds a list in a
 * seeded ListFixture, sends it through an RtfPageSink into a string and compares that string
 * whole. What it should equal comes from stored golden pages, from a second implementation kept
 * here that draws the same random numbers, or from a text written out by hand. Fields such as the
 * page count and the entry numbers are looked at only after the writing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "documents/rtf_page_sink.h"
#include "golden/golden.h"
#include "list_fixture.h"
#include "sampling/three_p_writer.h"

namespace {

std::string write_three_p(ListRecord& list, const std::string& project,
                          const OutputOptions& options) {
    std::ostringstream out;
    RtfPageSink sink(out);
    // A failed write is recorded but does not stop the test, so the text written so far is still
    // compared. That text is read while the sink is still alive, so everything must have reached
    // the stream by the time the writer returns.
    EXPECT_TRUE(three_p_list_writer(sink, list, project, options));
    return out.str();
}

constexpr PageLayout kPortrait = PageLayout::Portrait;

} // namespace

TEST(three_p_writer, seed_5000_pages_with_and_without_writing_space) {
    struct Case {
        const char* golden;
        bool space, coloured, obscured;
    };
    // Entries 1, 2, 3, 5, 6 and 7 (6, 19, 10, 18, 12, 10) are at most the
    // largest KPI, 20; 9 entries a line without writing space, 4 with it.
    const Case cases[] = {
        {"pages/three_p_12_plain_numbers.rtf", false, false, false},
        {"pages/three_p_12_colour_numbers.rtf", false, true, false},
        {"pages/three_p_12_space_colour_hidden.rtf", true, true, true},
    };
    for (const Case& c : cases) {
        // A new fixture for each case starts the generator at seed 5000 again, so the three cases
        // share the same entry numbers and differ only in their options.
        ListFixture f(5000);
        ListRecord& list = f.three_p("B", 12, 50, 20, 1000, 20);
        EXPECT_EQ(
            write_three_p(list, "P1",
                          options_of(kPortrait, FontSize::Pt8, c.coloured, c.obscured, c.space)),
            golden(c.golden))
            << c.golden;
        // Twelve entries fill two lines at 9 a line or three lines at 4, so both forms fit on one
        // page.
        EXPECT_EQ(list.page_count, 1) << c.golden;
    }
}

// A count of zero or below is still a successful write, but gives no heading and no page break.
TEST(three_p_writer, empty_list_writes_nothing_at_all) {
    ListFixture f;
    const OutputOptions options = options_of(kPortrait, FontSize::Pt10, true, true);
    EXPECT_EQ(write_three_p(f.three_p("B", 0, 50, 20, 0, 0), "P1", options), "");
    EXPECT_EQ(write_three_p(f.three_p("B", -3, 50, 20, 0, 0), "P1", options), "");
}

namespace {

// Builds the expected text page by page without using the writer. `project` and `id` go in as
// given, so the caller must pass them already escaped for RTF.
std::string reference_three_p(int32_t seed, const std::string& project, const std::string& id,
                              int32_t n_total, int32_t kz, int32_t largest, int32_t sum,
                              int32_t samples, int per_line, int lines, int rule, bool space,
                              bool coloured, bool show) {
    RanmarState state = run_generator(seed);
    std::string error;
    const int per_page = per_line * lines;
    // Rounds up: 1300 entries at 9 by 66 (594 a page) give 1893 / 594 = 3 pages, the last with 112
    // entries. Counts of 0 and -3 both give 0 pages, so the text stays empty.
    const int pages = (n_total + per_page - 1) / per_page;
    std::string out;
    // snprintf cuts off whatever does not fit, so project and list names must stay short.
    char text[512];
    for (int p = 1; p <= pages; ++p) {
        const int n = p < pages ? per_page : n_total - (p - 1) * per_page;
        // One element more than the entries, because the values are read from index 1 to n.
        std::vector<float> v(static_cast<size_t>(n) + 1);
        // The state carries over from page to page, so later pages continue the sequence instead
        // of repeating the first page.
        ranmar(v.data(), n, state, error);
        std::snprintf(text, sizeof text,
                      "%sProject: \\b %s \\b0 - List: \\b %s \\b0 - Page %d of %d\\line ",
                      p == 1 ? " " : "\\page ", project.c_str(), id.c_str(), p, pages);
        out += text;
        std::snprintf(text, sizeof text,
                      coloured ? "3P Random sample with desired kz of \\cf1\\b %ld \\cf0 \\b0 and "
                                 "Largest of \\cf1\\b "
                                 "%d \\cf0 \\b0 \\line "
                               : "3P Random sample with desired kz of \\b %ld \\b0 and Largest of "
                                 "\\b %d \\b0 \\line ",
                      static_cast<long>(kz), largest);
        out += text;
        std::snprintf(
            text, sizeof text,
            coloured ? "Estimated Sum KPI= \\cf1\\b %ld \\cf0 \\b0 and desired samples = \\cf1\\b "
                       "%d \\cf0 "
                       "\\b0 \\line "
                     : "Estimated Sum KPI= \\b %ld \\b0 and desired samples = \\b %d \\b0 \\line ",
            static_cast<long>(sum), samples);
        out += text;
        // Every page names the starting seed, although the generator has moved on by then.
        std::snprintf(text, sizeof text, "The seed used is %d \\line ", seed);
        out += text + hyphens(rule) + "\\line ";
        for (int i = 1; i <= n; ++i) {
            // Long double holds the 55-bit product exactly.
            const int number = static_cast<int>(kz * static_cast<long double>(v[i])) + 1;
            // With a draw below 1 the number lies between 1 and kz. Numbers up to the largest KPI
            // get a star and are printed even when obscured; only the others turn into an X, which
            // is padded to the same seven columns as a five-digit number.
            if (number <= largest)
                std::snprintf(text, sizeof text, "  %5d %s", number, space ? "* _________" : "*");
            else if (show)
                std::snprintf(text, sizeof text, "  %5d %s", number, space ? "  _________" : " ");
            else
                std::snprintf(text, sizeof text, "      X %s", space ? "  _________" : " ");
            out += text;
            // Only a full line is ended here, so a short last line runs straight into the page
            // break.
            if (i % per_line == 0)
                out += "\\line ";
        }
    }
    // Page breaks stand before each page but the first, so the last page still needs one after it.
    if (pages > 0)
        out += "\\page ";
    return out;
}

} // namespace

TEST(three_p_writer, every_layout_font_and_option_matches_the_reference) {
    struct Layout {
        PageLayout layout;
        FontSize font;
        // Entries a line with and without writing space, lines a page, and hyphens in the rule
        // under the heading.
        int with_space, without, lines, rule;
    };
    constexpr PageLayout kLandscape = PageLayout::Landscape;
    const Layout layouts[] = {
        {kPortrait, FontSize::Pt8, 4, 9, 66, 88},     {kPortrait, FontSize::Pt10, 3, 7, 52, 70},
        {kPortrait, FontSize::Pt12, 2, 6, 41, 58},    {kLandscape, FontSize::Pt8, 6, 14, 46, 125},
        {kLandscape, FontSize::Pt10, 5, 11, 36, 100}, {kLandscape, FontSize::Pt12, 4, 9, 29, 84}};
    struct List {
        int32_t n, kz, largest, sum, samples;
    };
    // Several pages with a short last one, KZ of 1, a largest KPI at or above
    // KZ and of 0, six-digit numbers, whole pages of the widest numbers.
    const List lists[] = {{1300, 50, 20, 1000, 20},
                          {100, 1, 0, 0, 0},
                          {90, 40, 40, 5, 7},
                          {700, 250000, 90000, 0, 0},
                          {700, 2147483647, 1000000000, -1, 2147483647}};
    // Six layouts, five lists and three switches make 240 combinations, each with its own fixture,
    // so no draw depends on an earlier one.
    for (const Layout& l : layouts)
        for (const List& li : lists)
            for (bool space : {true, false})
                for (bool coloured : {true, false})
                    for (bool obscured : {true, false}) {
                        ListFixture f(31328);
                        ListRecord& list =
                            f.three_p("T{3}", li.n, li.kz, li.largest, li.sum, li.samples);
                        const std::string text = write_three_p(
                            list, "PX", options_of(l.layout, l.font, coloured, obscured, space));
                        // The braces in the list name are RTF group marks, so they must come out
                        // escaped. The reference takes whether to show numbers, the opposite of
                        // `obscured`.
                        EXPECT_EQ(text, reference_three_p(31328, "PX", "T\\{3\\}", li.n, li.kz,
                                                          li.largest, li.sum, li.samples,
                                                          space ? l.with_space : l.without, l.lines,
                                                          l.rule, space, coloured, !obscured))
                            << "rule " << l.rule << " n " << li.n << " kz " << li.kz << " space "
                            << space << " coloured " << coloured << " obscured " << obscured;
                    }
}

TEST(three_p_writer, the_largest_kz_gives_exact_entry_numbers) {
    // Same draw as the SRS case: floor((2^31 - 1) * 1862375 / 2^24) + 1.
    ListFixture f(5000);
    // The product is 1862375 * 128 - 0.111 = 238383999.889, which gives 238384000. Rounding KZ to
    // a float first would make it 2^31 and the entry 238384001.
    ListRecord& list = f.three_p("B", 1, 2147483647, 2147483647, 0, 0);
    const std::string expected =
        " Project: \\b P \\b0 - List: \\b B \\b0 - Page 1 of 1\\line "
        "3P Random sample with desired kz of \\b 2147483647 \\b0 and Largest of \\b 2147483647 "
        "\\b0 \\line "
        "Estimated Sum KPI= \\b 0 \\b0 and desired samples = \\b 0 \\b0 \\line "
        "The seed used is 5000 \\line " +
        hyphens(70) + "\\line   238384000 *\\page ";
    EXPECT_EQ(write_three_p(list, "P", options_of(kPortrait, FontSize::Pt10, false, false, false)),
              expected);
    // Entry numbers are counted from 1 in the list as well.
    EXPECT_EQ(list.entry_numbers[1], 238384000);
}
