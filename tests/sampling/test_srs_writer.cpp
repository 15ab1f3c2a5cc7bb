/*
 * Checks the text and the counts that srs_list_writer() produces for simple random sample lists.
 * Output goes through an RtfPageSink into a string and is compared with golden files, with
 * spelled-out text, or with a slow second implementation fed by the same seed. The writer also
 * leaves page counts, selection totals and entry numbers in the list record, so these are read
 * after the write. A sink of its own shows how a list is stopped between pages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "documents/rtf_page_sink.h"
#include "golden/golden.h"
#include "list_fixture.h"
#include "numeric_locale.h"
#include "sampling/srs_writer.h"

namespace {

// The list is taken by non-const reference because writing fills in its results, which callers
// check afterwards.
std::string write_srs(ListRecord& list, const std::string& project, const OutputOptions& options) {
    std::ostringstream out;
    RtfPageSink sink(out);
    EXPECT_TRUE(srs_list_writer(sink, list, project, options));
    return out.str();
}

constexpr PageLayout kPortrait = PageLayout::Portrait;

} // namespace

TEST(srs_writer, seed_5000_pages_in_both_selection_modes) {
    struct Case {
        const char* golden;
        int32_t n, f;
        bool block;
        bool coloured, obscured;
        int32_t pages;
        int64_t selected;
    };
    // In independent mode each draw at or below r = 1/F is selected. Block mode takes the k
    // smallest draws of a page, with k = n * r rounded up.
    const Case cases[] = {
        // Entries 1, 3, 7, 17 and 18 fall at or below r = 0.2.
        {"pages/srs_30_independent_colour_numbers.rtf", 30, 5, false, true, false, 1, 5},
        // k = 7: the 7 smallest values, entries 1, 3, 6, 7, 17, 18 and 27.
        {"pages/srs_30_block_plain_hidden.rtf", 30, 5, true, false, true, 1, 7},
        // Page 1 carries 73 (not 72: r for 10 lies just above 0.1); page 2
        // has one entry, fewer than F, so it falls back to r and selects none.
        {"pages/srs_721_block_colour_numbers.rtf", 721, 10, true, true, false, 2, 73},
    };
    for (const Case& c : cases) {
        // A new fixture for each case restarts the random sequence at seed 5000; otherwise the
        // second case would go on from where the first one stopped.
        ListFixture f(5000);
        ListRecord& list = f.srs("A", c.n, c.f, c.block);
        EXPECT_EQ(
            write_srs(list, "P1", options_of(kPortrait, FontSize::Pt8, c.coloured, c.obscured)),
            golden(c.golden))
            << c.golden;
        EXPECT_EQ(list.page_count, c.pages) << c.golden;
        EXPECT_EQ(list.total_selected_count, c.selected) << c.golden;
    }
}

TEST(srs_writer, figures_keep_their_point_under_a_decimal_comma_locale) {
    // Stays in force until the end of the test. Number formatting that follows the locale would
    // write 6,0 here, while the golden file was made for a point.
    const NumericLocale comma("de_DE.UTF-8");
    ASSERT_TRUE(comma.active()) << "no de_DE.UTF-8 locale: scripts/install-deps.sh test installs "
                                   "locales-all";
    ListFixture f(5000);
    EXPECT_EQ(write_srs(f.srs("A", 30, 5, false), "P1",
                        options_of(kPortrait, FontSize::Pt8, true, false)),
              golden("pages/srs_30_independent_colour_numbers.rtf"));
}

TEST(srs_writer, empty_list_writes_only_the_all_pages_line) {
    ListFixture f;
    EXPECT_EQ(
        write_srs(f.srs("A", 0, 5, false), "P1", options_of(kPortrait, FontSize::Pt10, true, true)),
        "Frequency for all pages: 0 out of 0, frequency of 1 in \\cf1\\b 0.0 \\cf0 \\b0 \\page ");
    EXPECT_EQ(write_srs(f.srs("A", 0, 5, true), "P1",
                        options_of(PageLayout::Landscape, FontSize::Pt12, false, false)),
              "Frequency for all pages: 0 out of 0, frequency of 1 in \\b 0.0 \\b0 \\page ");
}

// The expected text of a whole list built the slow, obvious way: float
// draws, double products, printf formats, a full sort for the threshold.
std::string reference_srs(int32_t seed, const std::string& project, const std::string& id,
                          int32_t n_total, int32_t f, bool block, int per_line, int lines, int rule,
                          bool coloured, bool show) {
    // Set up once for the whole list: the pages draw one after another from the same sequence.
    RanmarState state = run_generator(seed);
    std::string error;
    // Rounding to float matters: for F = 10 it gives a value just above 0.1, so 720 * r is just
    // above 72 and rounds up to 73.
    const float r = static_cast<float>(1.0 / f);
    const int per_page = per_line * lines;
    const int pages = (n_total + per_page - 1) / per_page;
    std::string out;
    char text[256];
    int total = 0;
    for (int p = 1; p <= pages; ++p) {
        // Every page but the last is full; the last takes the rest, so 721 entries at 720 a page
        // leave 1.
        const int n = p < pages ? per_page : n_total - (p - 1) * per_page;
        // ranmar() writes from position 1, hence the extra element and the + 1 when copying for
        // the sort.
        std::vector<float> v(static_cast<size_t>(n) + 1);
        ranmar(v.data(), n, state, error);
        float threshold = r;
        int selected = 0;
        for (int i = 1; i <= n; ++i)
            selected += v[i] <= r;
        // Block selection needs more entries on the page than F. A shorter page keeps the
        // threshold r and the count of draws at or below it, which may be zero.
        if (block && f < n) {
            const int k = static_cast<int>(std::ceil(n * static_cast<double>(r)));
            std::vector<float> sorted(v.begin() + 1, v.end());
            std::sort(sorted.begin(), sorted.end());
            // The k-th smallest draw stands at index k - 1 and becomes the threshold. The test
            // below uses <=, so that this entry is itself selected.
            threshold = sorted[static_cast<size_t>(k - 1)];
            selected = k;
        }
        total += selected;
        // The first page has no leading \page and sets the list ID in bold; later pages begin with
        // \page and leave the ID plain.
        if (p == 1)
            std::snprintf(text, sizeof text,
                          " Project: \\b %s \\b0 - List: \\b %s \\b0 - Page %d of %d \\line ",
                          project.c_str(), id.c_str(), p, pages);
        else
            std::snprintf(text, sizeof text,
                          "\\page Project: \\b %s \\b0 - List: %s - Page %d of %d \\line ",
                          project.c_str(), id.c_str(), p, pages);
        out += text;
        std::snprintf(text, sizeof text,
                      "Simple Random sample with desired frequency of 1 in %d \\line ", f);
        out += text;
        std::snprintf(text, sizeof text, "The seed used is %d \\line ", seed);
        out += text + hyphens(rule) + "\\line ";
        // Entry numbers run from 1 to 100 for F up to 100, and from 1 to F above that. A draw of
        // 0.111 gives floor(11.1) + 1 = 12 at F = 5, and 112 at F = 1000.
        for (int i = 1; i <= n; ++i) {
            // Long double holds the 55-bit product exactly.
            const int number =
                static_cast<int>((f <= 100 ? 100.0L : f) * static_cast<long double>(v[i])) + 1;
            // A selected entry shows its number even when the others are hidden behind X.
            if (v[i] <= threshold)
                std::snprintf(text, sizeof text, "%3d %c  ", number, '*');
            else if (show)
                std::snprintf(text, sizeof text, "%3d %c  ", number, ' ');
            else
                std::snprintf(text, sizeof text, "  X %c  ", ' ');
            out += text;
            // A full last line ends here and the summary opens with its own \line, so a blank line
            // stands between them; after a partly filled line there is none.
            if (i % per_line == 0)
                out += "\\line ";
        }
        std::snprintf(text, sizeof text,
                      "\\line For this page: %4d out of %4d were selected \\line ", selected, n);
        out += text;
        // Also keeps the division below away from zero.
        if (selected < 1)
            out += "Actual frequency This Page: 0 \\line ";
        else {
            std::snprintf(
                text, sizeof text,
                coloured ? "Actual frequency This Page: 1 in \\cf1 \\b %7.1f \\cf0 \\b0 \\line "
                         : "Actual frequency This Page: 1 in \\b %7.1f \\b0 \\line ",
                static_cast<double>(n) / selected);
            out += text;
        }
    }
    // With nothing selected the ratio has no value, and the line carries a bare 0.0 without the
    // padding to seven characters.
    if (total > 0)
        std::snprintf(
            text, sizeof text,
            coloured
                ? "Frequency for all pages: %d out of %d, frequency of 1 in \\cf1\\b %7.1f \\cf0 "
                  "\\b0 \\page "
                : "Frequency for all pages: %d out of %d, frequency of 1 in \\b %7.1f \\b0 \\page ",
            total, n_total, static_cast<double>(n_total) / total);
    else
        std::snprintf(
            text, sizeof text,
            coloured
                ? "Frequency for all pages: %d out of %d, frequency of 1 in \\cf1\\b 0.0 \\cf0 "
                  "\\b0 \\page "
                : "Frequency for all pages: %d out of %d, frequency of 1 in \\b 0.0 \\b0 \\page ",
            total, n_total);
    // Both branches above leave the closing line in the buffer, and it is appended here.
    return out + text;
}

TEST(srs_writer, every_layout_font_and_option_matches_the_reference) {
    struct Layout {
        PageLayout layout;
        FontSize font;
        int per_line, lines, rule;
    };
    constexpr PageLayout kLandscape = PageLayout::Landscape;
    const Layout layouts[] = {
        {kPortrait, FontSize::Pt8, 12, 60, 88},    {kPortrait, FontSize::Pt10, 10, 50, 70},
        {kPortrait, FontSize::Pt12, 8, 40, 58},    {kLandscape, FontSize::Pt8, 18, 43, 125},
        {kLandscape, FontSize::Pt10, 14, 33, 100}, {kLandscape, FontSize::Pt12, 12, 26, 84}};
    struct List {
        int32_t n, f;
        bool block;
    };
    // Short last pages, F = 1, F at and above the page size, F above 100,
    // four-digit numbers, and whole pages of the widest numbers.
    const List lists[] = {{1000, 7, true},  {1000, 7, false},        {800, 1, true},
                          {30, 250, false}, {1600, 5000, true},      {2, 1, true},
                          {1, 1, true},     {800, 2147483647, false}};
    for (const Layout& l : layouts)
        for (const List& li : lists)
            for (bool coloured : {true, false})
                for (bool obscured : {true, false}) {
                    // Both sides must start at the same point of the sequence, so each combination
                    // gets a new fixture with the seed the reference uses.
                    ListFixture f(777);
                    ListRecord& list = f.srs("L-1", li.n, li.f, li.block);
                    EXPECT_EQ(
                        write_srs(list, "Job 7", options_of(l.layout, l.font, coloured, obscured)),
                        reference_srs(777, "Job 7", "L-1", li.n, li.f, li.block, l.per_line,
                                      l.lines, l.rule, coloured, !obscured))
                        << "rule " << l.rule << " n " << li.n << " f " << li.f << " block "
                        << li.block << " coloured " << coloured << " obscured " << obscured;
                }
}

TEST(srs_writer, a_page_without_selections_writes_the_plain_zero_line) {
    // One entry at 1 in 1000 with seed 5000 (value 0.111) is not selected.
    ListFixture f(5000);
    // Block mode is on, but F = 1000 is not below the page's single entry, so r = 0.001 decides
    // and 0.111 is above it. Taking the k smallest would have selected it, as k rounds up to 1.
    const std::string expected =
        " Project: \\b P \\b0 - List: \\b Z \\b0 - Page 1 of 1 \\line "
        "Simple Random sample with desired frequency of 1 in 1000 \\line "
        "The seed used is 5000 \\line " +
        hyphens(70) +
        "\\line "
        "112    "
        "\\line For this page:    0 out of    1 were selected \\line "
        "Actual frequency This Page: 0 \\line "
        "Frequency for all pages: 0 out of 1, frequency of 1 in \\cf1\\b 0.0 \\cf0 \\b0 \\page ";
    EXPECT_EQ(write_srs(f.srs("Z", 1, 1000, true), "P",
                        options_of(kPortrait, FontSize::Pt10, true, false)),
              expected);
}

TEST(srs_writer, the_largest_frequency_gives_exact_entry_numbers) {
    // floor(F * v) + 1 with F = 2^31 - 1 and v = 1862375 / 2^24 (the first
    // draw of seed 5000): F * v = 1862375 * 128 - 1862375 / 2^24, just below
    // 238384000, so the number is 238384000; a product rounded to the whole
    // number on the way would print one more.
    ListFixture f(5000);
    ListRecord& list = f.srs("A", 1, 2147483647, false);
    const std::string expected =
        " Project: \\b P \\b0 - List: \\b A \\b0 - Page 1 of 1 \\line "
        "Simple Random sample with desired frequency of 1 in 2147483647 \\line "
        "The seed used is 5000 \\line " +
        hyphens(70) +
        "\\line "
        "238384000    "
        "\\line For this page:    0 out of    1 were selected \\line "
        "Actual frequency This Page: 0 \\line "
        "Frequency for all pages: 0 out of 1, frequency of 1 in \\b 0.0 \\b0 \\page ";
    EXPECT_EQ(write_srs(list, "P", options_of(kPortrait, FontSize::Pt10, false, false)), expected);
    // The record keeps draws as whole units of 2^-24, from position 1, so the value can be checked
    // without rounding.
    EXPECT_EQ(f.record->random_values[1], 1862375);
    EXPECT_EQ(list.entry_numbers[1], 238384000);
}

// 2000 entries at 720 a page make three pages of 720, 720 and 560, so the two pages seen are both
// full.
TEST(srs_writer, a_stopped_list_ends_after_the_page_that_said_stop) {
    ListFixture f;
    ListRecord& list = f.srs("A", 2000, 5, false);
    std::ostringstream out;
    // Tells the RTF form each page, and says stop after the second.
    struct StopAfterTwo : PageSink {
        explicit StopAfterTwo(std::ostream& out) : rtf(out) {}
        RtfPageSink rtf;
        int pages = 0;
        void begin_list(const ListHeading& heading) override { rtf.begin_list(heading); }
        bool page(const PageEvents& page) override {
            EXPECT_EQ(page.entry_count, 720);
            rtf.page(page);
            // True after the first page and false after the second. The page has already been
            // passed on by then, so the page that says stop is still written.
            return ++pages < 2;
        }
    } sink(out);
    // The writer reports the stop by returning false.
    EXPECT_FALSE(
        srs_list_writer(sink, list, "P", options_of(kPortrait, FontSize::Pt8, true, false)));
    EXPECT_EQ(sink.pages, 2);
    // Neither the closing line for the whole list nor the third page may follow a stop.
    EXPECT_EQ(out.str().find("Frequency for all pages"), std::string::npos);
    EXPECT_EQ(out.str().find("Page 3 of 3"), std::string::npos);
}
