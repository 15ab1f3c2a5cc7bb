/*
 * Runs whole requests through the document writer and compares the outcome with golden text, exact
 * refusal messages or the limits of a failing stream. A test fills a DocumentRequest, with `row`
 * building its lists, and passes it to check_document for the verdict alone, or to write_document,
 * often through `write`, for the bytes as well; where both are asked, they must give the same
 * message. Seeds given as text are resolved separately by resolve_run_seed, and project files pass
 * through read_project_text and then loaded_project_problem. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "common/text_encoding.h"
#include "documents/document.h"
#include "golden/golden.h"
#include "list_fixture.h"
#include "sampling/parse_list.h"

namespace {

// Cells stay raw text, as a project file would hold them, so a test can supply spellings that the
// parser must refuse. `number` is the row number that messages quote; it need not match the list's
// position in the request.
DocumentList row(int number, const std::string& id, const std::string& type, const std::string& n,
                 const std::string& freq_kz, const std::string& card = "",
                 const std::string& sum = "", const std::string& max = "",
                 const std::string& n3p = "") {
    return DocumentList{number, ListDefinition{id, type, n, freq_kz, card, sum, max, n3p}};
}

DocumentResult write(const DocumentRequest& request, std::string& text, std::string& error) {
    std::ostringstream out;
    const DocumentResult result = write_document(out, request, error);
    // The text is taken over whatever the result, so that tests of refusals can check that no byte
    // was written.
    text = out.str();
    return result;
}

// Accepts `limit` bytes, then fails every write, like a full disk.
struct FullDisk : std::streambuf {
    explicit FullDisk(size_t limit) : m_left(limit) {}
    size_t m_left;
    size_t m_taken = 0;

protected:
    // No buffer is ever set up, so every single character put to the stream arrives here. An eof
    // argument carries no character: it is answered with success and takes no room.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (m_left == 0)
            return traits_type::eof();
        --m_left;
        ++m_taken;
        return c;
    }
    // Takes what still fits and returns that count. A count below `n` makes ostream::write set
    // badbit, which is how the writer learns that the disk is full. The bytes themselves are
    // dropped; only their number matters to the tests.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        const auto take =
            static_cast<std::streamsize>(std::min<size_t>(m_left, static_cast<size_t>(n)));
        m_left -= static_cast<size_t>(take);
        m_taken += static_cast<size_t>(take);
        return take;
    }
};

} // namespace

TEST(document, heads_for_every_layout_and_font_size_as_whole_documents) {
    struct Case {
        PageLayout layout;
        FontSize font;
        const char* head;
    };
    constexpr PageLayout kPortrait = PageLayout::Portrait, kLandscape = PageLayout::Landscape;
    const Case cases[] = {
        {kPortrait, FontSize::Pt8, "heads/portrait_8pt.rtf"},
        {kPortrait, FontSize::Pt10, "heads/portrait_10pt.rtf"},
        {kPortrait, FontSize::Pt12, "heads/portrait_12pt.rtf"},
        {kLandscape, FontSize::Pt8, "heads/landscape_8pt.rtf"},
        {kLandscape, FontSize::Pt10, "heads/landscape_10pt.rtf"},
        {kLandscape, FontSize::Pt12, "heads/landscape_12pt.rtf"},
    };
    for (const Case& c : cases)
        for (bool coloured : {true, false}) {
            // The request has no lists. That is not refused: it gives a complete document made of
            // the head and the closing brace, which lets the head be compared on its own.
            DocumentRequest request;
            request.seed = 5000;
            request.options.layout = c.layout;
            request.options.font_size = c.font;
            request.options.coloured = coloured; // the colour table is written either way
            std::string text, error;
            EXPECT_EQ(write(request, text, error), DocumentResult::Written) << error;
            EXPECT_EQ(text, golden(c.head) + "}") << c.head;
        }
}

TEST(document, one_srs_and_one_three_p_list_from_the_same_sequence) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    // Portrait, 8 pt, colour, no writing space, numbers shown.
    request.options = OutputOptions{PageLayout::Portrait, FontSize::Pt8, true, false, false};
    request.lists = {row(1, "A", "SRS", "30", "5", "No"),
                     row(2, "B", "3P", "12", "50", "", "1000", "20", "20")};
    std::string text, error;
    EXPECT_EQ(write(request, text, error), DocumentResult::Written) << error;
    // The whole text is compared in one piece, so pages in the wrong order, or a stray byte
    // between head, pages and closing brace, would fail as surely as a wrong number.
    EXPECT_EQ(text, golden("heads/portrait_8pt.rtf") +
                        golden("pages/srs_30_independent_colour_numbers.rtf") +
                        golden("pages/three_p_12_colour_numbers.rtf") + "}");
}

TEST(document, number_cells_are_whole_numbers_with_blanks_and_a_sign) {
    // Blanks around a number and a sign are fine, blank SumKPI and n3P print
    // 0, and only exactly "Yes" means block sampling.
    DocumentRequest request;
    request.project_id = "P";
    request.seed = 5000;
    request.options = OutputOptions{PageLayout::Portrait, FontSize::Pt10, false, false, false};
    // The cells after the type are N, Freq/KZ, FreqCard, SumKPI, MaxKPI and n3P, so this row reads
    // as N 3, KZ 12 and MaxKPI 4, with the rest blank.
    request.lists = {row(1, "K", "3P", " 3 ", "+12", "", "", "\t4", " ")};
    std::string text, error;
    ASSERT_EQ(write(request, text, error), DocumentResult::Written) << error;
    // Three numbers are printed for N 3. Those up to MaxKPI 4 carry a star, so 2 and 3 are marked
    // and 5 is not.
    EXPECT_EQ(
        text,
        golden("heads/portrait_10pt.rtf") +
            " Project: \\b P \\b0 - List: \\b K \\b0 - Page 1 of 1\\line "
            "3P Random sample with desired kz of \\b 12 \\b0 and Largest of \\b 4 \\b0 \\line "
            "Estimated Sum KPI= \\b 0 \\b0 and desired samples = \\b 0 \\b0 \\line "
            "The seed used is 5000 \\line " +
            hyphens(70) + "\\line       2 *      5        3 *\\page }");

    // FreqCard: "Yes" is block sampling; "No" or nothing independent
    // selection; any other spelling is refused (see the refusals below).
    ListParameters parameters;
    for (const char* card : {"No", ""}) {
        SCOPED_TRACE(card);
        // Starting from the opposite value shows that parse_list really sets the selection, and
        // does not merely leave a fitting default in place.
        parameters.selection = Selection::Block;
        EXPECT_EQ(parse_list(row(1, "A", "SRS", "30", "5", card), parameters), "");
        EXPECT_EQ(parameters.selection, Selection::Independent);
        EXPECT_EQ(parameters.freq_kz, 5);
    }
    EXPECT_EQ(parse_list(row(1, "A", "SRS", "30", "5", "Yes"), parameters), "");
    EXPECT_EQ(parameters.selection, Selection::Block);
    // Only the fact of a refusal matters here; its wording is checked in the test of refusals.
    EXPECT_NE(parse_list(row(1, "A", "SRS", "30", "5", "yes"), parameters), "");
    // The comparison is exact and in single precision. A result computed and returned as the
    // double 0.2 would not equal 0.2f.
    EXPECT_EQ(frequency_reciprocal(5), 0.2f);
}

TEST(document, ids_are_escaped_in_headings) {
    DocumentRequest request;
    request.project_id = "Sale {2}";
    request.seed = 0;
    request.options = OutputOptions{PageLayout::Portrait, FontSize::Pt10, false, false, false};
    // MaxKPI is 1 because a 3P row without it is refused. The ID literal is split so that the c of
    // "cke" is not read as part of the hex escape.
    request.lists = {row(1,
                         "Br\xC3\xBC"
                         "cke\\}",
                         "3P", "1", "1", "", "", "1", "")};
    std::string text, error;
    ASSERT_EQ(write(request, text, error), DocumentResult::Written) << error;
    // In the RTF the two UTF-8 bytes of the u-umlaut become the single code page 1252 byte \'fc,
    // and each backslash or brace gets a backslash in front. The ID's final backslash and brace
    // therefore come out as four characters.
    EXPECT_NE(text.find(" Project: \\b Sale \\{2\\} \\b0 - List: \\b Br\\'fccke\\\\\\} \\b0 - Page "
                        "1 of 1\\line "),
              std::string::npos)
        << text;
}

TEST(document, refusals_name_the_row_and_write_nothing) {
    struct Case {
        int32_t seed;
        DocumentList list;
        std::string message;
    };
    // Every spelling but "Yes", "No" and empty is refused in the same words.
    const auto freq_card_refusal = [](const std::string& card) {
        // Row 5 and list "S" are fixed in the text, so each case that uses this helper has to be
        // built with that number and ID.
        return "Row 5 (list \"S\"): FreqCard \"" + card +
               "\" is not an answer to \"Block Sampling?\"; it must be \"Yes\" (block "
               "sampling), \"No\" or empty (independent selection), spelt exactly so.";
    };
    // Where a row has several faults the message names one: the row with every cell blank is
    // refused for its ID. Seed -1 is refused because a request needs a seed already resolved;
    // resolve_run_seed turns negative ones into clock seeds. The range cases sit at the edges of a
    // 32-bit integer: 2147483648 and -2147483649 are too large, while -2147483648 still fits, so
    // as n3P it is refused for being negative. IDs are shown as message text, so the code page
    // 1252 byte in "Gro\xDF" appears as UTF-8.
    const Case cases[] = {
        {31329, row(1, "A", "SRS", "30", "5"),
         "The seed 31329 cannot be used: the random number seed must be a whole number from 0 to "
         "31328, or "
         "negative for a seed taken from the clock."},
        {-1, row(1, "A", "SRS", "30", "5"),
         "The seed -1 cannot be used: the random number seed must be a whole number from 0 to "
         "31328, or negative "
         "for a seed taken from the clock."},
        {5000, row(3, "A", "srs", "30", "5"),
         "Row 3 (list \"A\"): the list type \"srs\" is neither SRS nor 3P, so the list cannot be "
         "written."},
        {5000, row(3, "A", "", "30", "5"),
         "Row 3 (list \"A\"): the list type \"\" is neither SRS nor 3P, so the list cannot be "
         "written."},
        {5000, row(3, "A", "SRS", "30", "0"),
         "Row 3 (list \"A\"): the frequency must be at least 1 (it reads as 0)."},
        {5000, row(3, "A", "SRS", "30", ""),
         "Row 3 (list \"A\"): the frequency must be at least 1 (it is empty)."},
        {5000, row(2, "A", "SRS", "\"1,500\"", "5"),
         "Row 2 (list \"A\"): N \"\"1,500\"\" is not a whole number."},
        {5000, row(2, "A", "SRS", "1,500", "5"),
         "Row 2 (list \"A\"): N \"1,500\" is not a whole number."},
        {5000, row(2, "A", "SRS", "1O0", "5"),
         "Row 2 (list \"A\"): N \"1O0\" is not a whole number."},
        {5000, row(2, "A", "3P", "1e6", "5"),
         "Row 2 (list \"A\"): N \"1e6\" is not a whole number."},
        {5000, row(2, "A", "3P", "", "5", "", "1000", "20", "20"),
         "Row 2 (list \"A\"): the number of entries (N) must be at least 1 (it is empty)."},
        {5000, row(2, "A", "SRS", "0", "5"),
         "Row 2 (list \"A\"): the number of entries (N) must be at least 1 (it reads as 0)."},
        {5000, row(2, "A", "3P", " 0", "5", "", "", "20", ""),
         "Row 2 (list \"A\"): the number of entries (N) must be at least 1 (it reads as 0)."},
        {5000, row(2, "A", "SRS", "- 3", "5"),
         "Row 2 (list \"A\"): N \"- 3\" is not a whole number."},
        {5000, row(2, "A", "3P", "10", "12.5", "", "1000", "20", "20"),
         "Row 2 (list \"A\"): Freq/KZ \"12.5\" is not a whole number."},
        {5000, row(2, "A", "3P", "10", "12", "", "1000", "20", "2O"),
         "Row 2 (list \"A\"): n3P \"2O\" is not a whole number."},
        {5000, row(2, "A", "3P", "10", "12", "", "1 000", "20", "20"),
         "Row 2 (list \"A\"): SumKPI \"1 000\" is not a whole number."},
        {5000, row(2, "A", "SRS", "-5", "5"),
         "Row 2 (list \"A\"): the number of entries (N) must be at least 1 (it reads as -5)."},
        {5000, row(2, "A", "3P", "-1", "5"),
         "Row 2 (list \"A\"): the number of entries (N) must be at least 1 (it reads as -1)."},
        {5000, row(2, "A[2J", "SRS", "1", "5\x7f"),
         "Row 2 (list \"A[2J\"): Freq/KZ \"5\\x7f\" is not a whole number."},
        {5000, row(2, "A\x1b[2J", "SRS", "1", "5"),
         "Row 2 (list \"A\\x1b[2J\"): the list ID holds a control character, which would break "
         "the printed page; remove it and try again."},
        {5000, row(2, "A", std::string("SRS\0", 4), "1", "5"),
         "Row 2 (list \"A\"): the list type \"SRS\\0\" is neither SRS nor 3P, so the list "
         "cannot be written."},
        {5000, row(4, "B", "3P", "12", "-2", "", "1000", "20", "20"),
         "Row 4 (list \"B\"): KZ must be at least 1 (it reads as -2)."},
        {5000, row(2, "Gro\xDF", "SRS", "2147483648", "5"),
         "Row 2 (list \"Gro\xC3\x9F\"): the number of entries (N) \"2147483648\" is too large; "
         "numbers must lie "
         "between -2147483648 and 2147483647."},
        {5000, row(2, "C", "3P", "10", "50", "", "99999999999", "20", "20"),
         "Row 2 (list \"C\"): the expected sum of KPIs (SumKPI) \"99999999999\" is too large; "
         "numbers must lie "
         "between -2147483648 and 2147483647."},
        {5000, row(2, "C", "3P", "10", "50", "", "10", "-2147483649", "20"),
         "Row 2 (list \"C\"): the \"Expected Maximum KPI Value\" (MaxKPI) \"-2147483649\" is too "
         "large; numbers must lie between -2147483648 and 2147483647."},
        {5000, row(5, "S", "SRS", "700", "10", "yes"), freq_card_refusal("yes")},
        {5000, row(5, "S", "SRS", "700", "10", "YES"), freq_card_refusal("YES")},
        {5000, row(5, "S", "SRS", "700", "10", " Yes"), freq_card_refusal(" Yes")},
        {5000, row(5, "S", "SRS", "700", "10", "Yes "), freq_card_refusal("Yes ")},
        {5000, row(5, "S", "SRS", "700", "10", "no"), freq_card_refusal("no")},
        {5000, row(5, "S", "SRS", "700", "10", "Y"), freq_card_refusal("Y")},
        {5000, row(5, "S", "SRS", "700", "10", "1"), freq_card_refusal("1")},
        {5000, row(6, "K", "3P", "10", "50", "", "-6000", "20", "20"),
         "Row 6 (list \"K\"): the expected sum of KPIs (SumKPI) cannot be negative (it reads as "
         "-6000)."},
        {5000, row(6, "K", "3P", "10", "50", "", "6000", "-1", "20"),
         "Row 6 (list \"K\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 (it "
         "reads as -1): only numbers up to the largest KPI can take a tree."},
        // Derived KZ or KZ typed directly: the sheet marks only numbers up
        // to MaxKPI, so without it no tree can be taken either way.
        {5000, row(6, "K", "3P", "100", "33", "", "1000", "", "30"),
         "Row 6 (list \"K\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 (it "
         "is empty): only numbers up to the largest KPI can take a tree."},
        {5000, row(6, "K", "3P", "100", "25", "", "", "0", ""),
         "Row 6 (list \"K\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 (it "
         "reads as 0): only numbers up to the largest KPI can take a tree."},
        {5000, row(7, "", "SRS", "30", "5"),
         "Row 7 (no list ID): the list has no ID, and its ID heads every page of it."},
        {5000, row(7, "  ", "3P", "30", "5", "", "", "20", ""),
         "Row 7 (no list ID): the list has no ID, and its ID heads every page of it."},
        {5000, row(7, "", "", "", ""),
         "Row 7 (no list ID): the list has no ID, and its ID heads every page of it."},
        {5000, row(7, "Plot\t9", "SRS", "30", "5"),
         "Row 7 (list \"Plot\\x099\"): the list ID holds a tab, which would break the printed "
         "page; remove it and try again."},
        {5000, row(6, "K", "3P", "10", "50", "", "6000", "20", "-2147483648"),
         "Row 6 (list \"K\"): the desired number of 3P samples (n3P) cannot be negative (it "
         "reads as -2147483648)."},
        {5000, row(2, "C", "SRS", "10", "9999999999"),
         "Row 2 (list \"C\"): the frequency (Freq/KZ) \"9999999999\" is too large; numbers must "
         "lie between "
         "-2147483648 and 2147483647."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        DocumentRequest request;
        request.seed = c.seed;
        // A good first row: the refusal still comes before any byte is written.
        request.lists = {row(1, "OK", "SRS", "30", "5"), c.list};
        // The faulty list stands second in the request, yet the messages speak of rows 2 to 7: the
        // number comes from the list's own `number` field, not from its position.
        EXPECT_EQ(check_document(request), c.message);
        std::string text, error;
        // Writing must refuse with the same words as the check alone, so a caller may show either
        // message.
        EXPECT_EQ(write(request, text, error), DocumentResult::Refused);
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(text, "");
    }
}

TEST(document, a_project_file_with_a_list_that_cannot_be_written_is_named_by_file_line_and_id) {
    const std::string header =
        "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n";
    // Both rows ask for a clock seed with -1. That is no problem at this stage, as the first case,
    // with these rows alone, expects an empty message.
    const std::string good = "P1,-1,A,SRS,100,5,Yes,,,\r\nP1,-1,B,3P,200,33,,1000,50,30\r\n";
    struct Case {
        std::string bytes;
        std::string problem;
    };
    const Case cases[] = {
        {header + good, ""},
        {header + good + "P1,-1,C,3P,100,33,,1000,,30\r\n",
         "in\\x1b.csv, line 4 (list \"C\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at "
         "least 1 (it is empty): only numbers up to the largest KPI can take a tree."},
        {header + "\r\n" + good + "P1,-1,C,3P,100,33,,1000,0,30\r\n",
         "in\\x1b.csv, line 5 (list \"C\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at "
         "least 1 (it reads as 0): only numbers up to the largest KPI can take a tree."},
        {header + "P1,-1,Z,SRS,0,5,Yes,,,\r\n" + good,
         "in\\x1b.csv, line 2 (list \"Z\"): the number of entries (N) must be at least 1 (it reads "
         "as 0)."},
        {header + good + "notes about the sale\r\n",
         "in\\x1b.csv, line 4 (no list ID): the list has no ID, and its ID heads every page of "
         "it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const LoadedProject loaded = read_project_text(c.bytes, ProjectFileForm::Comma);
        // Reading itself accepts all these files. The faulty list is found only by the second
        // step, so a caller that looks at `refusal` alone would miss it.
        EXPECT_EQ(loaded.refusal, "");
        // The file name holds an escape byte on purpose; the message must show it as \x1b and not
        // send it raw to a terminal.
        EXPECT_EQ(loaded_project_problem(loaded, "in\x1b.csv"), c.problem);
    }
}

TEST(document, accepts_what_the_row_kind_does_not_read) {
    // An SRS row ignores the 3P cells, even when they are not numbers; a 3P
    // row its blank SumKPI and n3P and FreqCard; N of 1 and the largest seed
    // are fine.
    DocumentRequest request;
    request.seed = 31328;
    // Each of these spare cells would be refused in a row of the other type: SumKPI, MaxKPI and
    // n3P of the first row in a 3P row, and FreqCard of the second in an SRS row. A new check must
    // therefore look at the list type before it reads a cell.
    request.lists = {row(1, "A", "SRS", "1", "1", "Yes", "99999999999", "x", "-99999999999"),
                     row(2, "B", "3P", "1", "1", "99999999999", "", "1", " ")};
    EXPECT_EQ(check_document(request), "");
    // The count is the sum of N over the lists, here 1 + 1.
    EXPECT_EQ(document_entry_count(request), 2);
}

// The seed field's text, or --seed, or a project file's Seed cell: every
// way in reads its text here, so each spelling is tried once, here.
struct SeedCase {
    const char* text;
    bool ok;
    // Compared only when `ok` is true; the 0 in the refused cases is just a filler.
    int32_t seed;
};

class RunSeed : public testing::TestWithParam<SeedCase> {};

TEST_P(RunSeed, comes_from_the_text_or_the_clock_or_is_refused) {
    const SeedCase& c = GetParam();
    const std::time_t now = 1700000000; // mod 30000 = 20000
    // No case expects -7, so a seed still at -7 after a refusal shows that the output was not
    // touched.
    int32_t seed = -7;
    std::string error;
    EXPECT_EQ(resolve_run_seed(c.text, now, seed, error), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(seed, c.seed);
    } else {
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(seed, -7); // left as it was
    }
}

// Blank text means seed 0, not the clock. Any negative number that fits in 32 bits asks for the
// clock, whatever its size, so -1 and -99999 both give 20000. -2147483649 does not fit and is
// refused although it is negative. 31328 and 31329 mark the two sides of the upper limit.
INSTANTIATE_TEST_SUITE_P(
    document, RunSeed,
    testing::Values(SeedCase{"5000", true, 5000}, SeedCase{" 5000\t", true, 5000},
                    SeedCase{"+7", true, 7}, SeedCase{"", true, 0}, SeedCase{"  ", true, 0},
                    SeedCase{"0", true, 0}, SeedCase{"1,500", false, 0}, SeedCase{"1e6", false, 0},
                    SeedCase{"2.9", false, 0}, SeedCase{"12abc", false, 0},
                    SeedCase{"  12abc", false, 0}, SeedCase{"abc", false, 0},
                    SeedCase{"-", false, 0}, SeedCase{"- 1", false, 0}, SeedCase{"1 500", false, 0},
                    SeedCase{"-1", true, 20000}, SeedCase{"-99999", true, 20000},
                    SeedCase{"31328", true, 31328}, SeedCase{"31329", false, 0},
                    SeedCase{"40000", false, 0}, SeedCase{"2147483648", false, 0},
                    SeedCase{"-2147483649", false, 0}));

TEST(document, a_refused_seed_says_why_and_what_would_do) {
    const std::time_t now = 1700000000;
    int32_t seed = -7;
    std::string error;
    // A number out of range and a text that is no number have different messages: the first
    // repeats the number bare, the second puts the text in quotes.
    EXPECT_FALSE(resolve_run_seed("40000", now, seed, error));
    EXPECT_EQ(
        error,
        "The seed 40000 is too large: the random number seed must be a whole number from 0 to "
        "31328, or negative for a seed taken from the clock.");
    // The error string still holds the first message here, so the comparison below also proves
    // that a refusal replaces old text and does not append to it.
    EXPECT_FALSE(resolve_run_seed("1,500", now, seed, error));
    EXPECT_EQ(error, "The seed \"1,500\" is not a whole number: the random number seed must be a "
                     "whole number from 0 to 31328, or negative for a seed taken from the clock.");
    EXPECT_EQ(seed, -7);
}

TEST(document, progress_after_each_page_and_cancellation) {
    DocumentRequest request;
    request.seed = 5000;
    request.options.font_size = FontSize::Pt8; // 720 SRS entries a page
    // At 720 entries a page the first list takes two pages, with 720 entries and 1, and the second
    // list takes one page with 5.
    request.lists = {row(1, "A", "SRS", "721", "10", "Yes"), row(2, "B", "SRS", "5", "10")};
    EXPECT_EQ(document_entry_count(request), 726);

    std::vector<std::pair<int64_t, int64_t>> calls;
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(write_document(out, request, error,
                             [&](int64_t done, int64_t total) {
                                 calls.emplace_back(done, total);
                                 return true;
                             }),
              DocumentResult::Written);
    // The counts run on across lists: 720 after the first page, 720 + 1 = 721 after the second,
    // 721 + 5 = 726 at the end. The total is that of the whole document from the first call on, so
    // a progress bar need not be rescaled.
    const std::vector<std::pair<int64_t, int64_t>> expected = {{720, 726}, {721, 726}, {726, 726}};
    EXPECT_EQ(calls, expected);

    std::ostringstream cancelled;
    int pages = 0;
    // The callback raises `pages` to 1 and returns false at its first call, which asks the writer
    // to stop after one page.
    EXPECT_EQ(
        write_document(cancelled, request, error, [&](int64_t, int64_t) { return ++pages < 1; }),
        DocumentResult::Cancelled);
    // A cancelled run must not call back again, and the second page of the first list must not
    // appear. What the first page wrote may remain in the stream; the test makes no demand on it.
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(cancelled.str().find("Page 2 of 2"), std::string::npos);
}

TEST(document, a_failed_write_is_reported_as_such) {
    DocumentRequest request;
    request.seed = 5000;
    // The list is long enough to run far past the 20000 bytes that the disk below accepts.
    request.lists = {row(1, "A", "SRS", "100000", "10")};

    std::ostringstream closed;
    // The stream is bad before the first byte, so this checks that a write which fails from the
    // start is reported too.
    closed.setstate(std::ios::badbit);
    std::string error;
    EXPECT_EQ(write_document(closed, request, error), DocumentResult::WriteFailed);
    EXPECT_FALSE(error.empty());

    // The disk fills up in the middle of the list: the run stops within a page.
    FullDisk disk(20000);
    std::ostream out(&disk);
    // Cleared because the message of the first failure would otherwise satisfy the check for a
    // non-empty error below.
    error.clear();
    EXPECT_EQ(write_document(out, request, error), DocumentResult::WriteFailed);
    EXPECT_FALSE(error.empty());
    // The disk was filled to its limit, so the failure came from a write cut short part of the way
    // and not from a stream that was bad beforehand.
    EXPECT_EQ(disk.m_taken, 20000u);

    // Failing only at the very last byte (the closing brace) is a failure too.
    std::ostringstream whole;
    // The same request is first written to memory to learn its exact length; the next disk is
    // sized from it. This relies on one request giving the same number of bytes each time.
    ASSERT_EQ(write_document(whole, request, error), DocumentResult::Written);
    // One byte short leaves room for everything but the closing brace. The writer has to look at
    // the stream once more after that brace, or a cut document would pass as written.
    FullDisk almost(whole.str().size() - 1);
    std::ostream last(&almost);
    EXPECT_EQ(write_document(last, request, error), DocumentResult::WriteFailed);
}

TEST(document, ids_holding_control_characters_are_refused_before_a_byte_is_written) {
    // A line end in an ID would break the printed page; a quoted CSV field
    // can carry one into a project.
    struct Case {
        std::string project_id, list_id;
        const char* message;
    };
    // Tab, line feed and carriage return are named in the message; other controls are called a
    // control character. A C1 control must be caught in both its forms, as the UTF-8 pair C2 85
    // and as the bare byte 81, which is not valid UTF-8 and is read as code page 1252. The project
    // ID is checked as well, and its message names no row since it belongs to the whole document.
    const Case cases[] = {
        {"P1", "A\nB",
         "Row 2 (list \"A\\x0aB\"): the list ID holds a line feed, which would break the printed "
         "page; remove it and try again."},
        {"P1", "A\r",
         "Row 2 (list \"A\\x0d\"): the list ID holds a carriage return, which would "
         "break the printed page; remove it and try again."},
        {"P1", "\tA",
         "Row 2 (list \"\\x09A\"): the list ID holds a tab, which would break the "
         "printed page; remove it and try again."},
        {"P1", std::string("A\x01", 2),
         "Row 2 (list \"A\\x01\"): the list ID holds a control character, which would break the "
         "printed page; remove it and try again."},
        // DEL and the C1 controls print as a box or a replacement mark, whether
        // written as UTF-8 or as the code page 1252 bytes Windows maps to them.
        {"P1",
         "A\x7f"
         "B",
         "Row 2 (list \"A\\x7fB\"): the list ID holds a control character, which would break "
         "the printed page; remove it and try again."},
        {"P1", "A\xc2\x85",
         "Row 2 (list \"A\\x85\"): the list ID holds a control character, which would break "
         "the printed page; remove it and try again."},
        {"P1",
         "\xc2\x9f"
         "A",
         "Row 2 (list \"\\x9fA\"): the list ID holds a control character, which would break "
         "the printed page; remove it and try again."},
        {"P1", "A\x81",
         "Row 2 (list \"A\\x81\"): the list ID holds a control character, which would break "
         "the printed page; remove it and try again."},
        {"P\n1", "A",
         "The project ID \"P\\x0a1\" holds a line feed, which would break the "
         "printed pages; remove it and try again."},
        {"P\x7f", "A",
         "The project ID \"P\\x7f\" holds a control character, which would break the "
         "printed pages; remove it and try again."},
        {"P\xc2\x80", "A",
         "The project ID \"P\\x80\" holds a control character, which would break the "
         "printed pages; remove it and try again."},
    };
    // Both formats must refuse with identical words, so the check may not depend on how a format
    // would draw the character.
    for (const Case& c : cases)
        for (DocumentFormat format : {DocumentFormat::Rtf, DocumentFormat::Pdf}) {
            // The IDs go through message_text so that a failing case does not print raw control
            // characters to the terminal.
            SCOPED_TRACE(message_text(c.project_id) + " / " + message_text(c.list_id) +
                         (format == DocumentFormat::Pdf ? " (PDF)" : " (RTF)"));
            DocumentRequest request;
            request.project_id = c.project_id;
            request.seed = 5000;
            request.format = format;
            request.lists = {row(1, "OK", "SRS", "30", "5"), row(2, c.list_id, "SRS", "30", "5")};
            std::ostringstream out;
            std::string error;
            EXPECT_EQ(write_document(out, request, error), DocumentResult::Refused);
            EXPECT_EQ(error, c.message);
            EXPECT_EQ(out.str(), "");
        }
}

TEST(document, the_pdf_refuses_ids_too_long_for_a_page_heading_and_the_rtf_takes_them) {
    // Exactly at the limit of 250, so it must still be accepted.
    const std::string longest(250, 'W');
    // 40 + 211 = 251 characters, one too many. The bytes E4 in a row are not valid UTF-8, so the
    // ID is read as code page 1252, with one character to a byte. The message quotes the first 40
    // characters, here all L, followed by dots.
    const std::string too_long = std::string(40, 'L') + std::string(211, '\xe4');
    struct Case {
        std::string project_id, list_id;
        const char* pdf_message; // empty: written
    };
    // The limit counts characters, not bytes: the list ID of the first case has 2 + 249 = 251
    // bytes but only 250 characters, and it passes.
    const Case cases[] = {
        {longest, "\xc3\xa4" + std::string(249, 'x'), ""},
        {"P1", too_long,
         "Row 2: the list ID is 251 characters long (\"LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"
         "...\"); a PDF page heading shows at most 250. Shorten it, or write the RTF form."},
        {too_long, "A",
         "The project ID is 251 characters long (\"LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL...\"); "
         "a PDF page heading shows at most 250. Shorten it, or write the RTF form."},
    };
    for (const Case& c : cases) {
        DocumentRequest request;
        request.project_id = c.project_id;
        request.seed = 5000;
        request.lists = {row(1, "OK", "SRS", "3", "5"), row(2, c.list_id, "SRS", "3", "5")};
        // Checked before the format is switched to PDF, where the same IDs pass, as the limit
        // belongs to PDF page headings alone. Swapping these steps would lose that half of the
        // test.
        EXPECT_EQ(check_document(request), "");
        request.format = DocumentFormat::Pdf;
        EXPECT_EQ(check_document(request), c.pdf_message);
    }
}
