#include "checks/verify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "documents/document.h"
#include "documents/pdf_document.h"
#include "golden/golden.h"
#include "list_fixture.h"
#include "pdf_of_objects.h"
#include "temp_folder.h"

namespace {

const ListDefinition kSrsA = {"A", "SRS", "1500", "10", "Yes", "", "", ""};
const ListDefinition kThreePB = {"B", "3P", "40", "50", "", "1000", "20", "20"};
const ListDefinition kSrsC = {"C", "SRS", "30", "3", "No", "", "", ""};

DocumentRequest request_of(int32_t seed, OutputOptions options = {},
                           DocumentFormat format = DocumentFormat::Rtf) {
    DocumentRequest request;
    request.project_id = "North Block";
    request.seed = seed;
    request.options = options;
    request.format = format;
    request.lists = {DocumentList{1, kSrsA}, DocumentList{2, kThreePB}, DocumentList{3, kSrsC}};
    return request;
}

std::string written(const DocumentRequest& request) {
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(write_document(out, request, error), DocumentResult::Written) << error;
    return out.str();
}

OutputOptions shown_numbers() {
    OutputOptions options;
    options.obscured = false;
    return options;
}

// Where the n-th page (1-based) of an RTF document begins: the first after
// the head, the others after "\page ".
size_t page_start(const std::string& rtf, int page) {
    size_t at = rtf.find(" Project:");
    for (int p = 1; p < page; ++p)
        at = rtf.find("\\page ", at) + 6;
    return at;
}

// The 1-based line of the byte at `at` on its page.
int line_at(const std::string& rtf, int page, size_t at) {
    int line = 1;
    for (size_t k = rtf.find("\\line ", page_start(rtf, page)); k < at;
         k = rtf.find("\\line ", k + 1))
        ++line;
    return line;
}

// The first entry on `page` that ends with `mark` (" *  " or "  X    ").
size_t first_entry(const std::string& rtf, int page, const std::string& mark) {
    const size_t rule = rtf.find("-\\line ", page_start(rtf, page)) + 7;
    return rtf.find(mark, rule);
}

// A PDF of the given sheets' content streams, made by hand with Marlowen
// named as its creator, so that what a reader finds on each sheet is exactly
// what the test puts there.
std::string hand_made_pdf(const std::vector<std::string>& sheets) {
    std::vector<std::string> objects;
    std::string kids;
    const size_t first_sheet = 5;
    for (size_t k = 0; k < sheets.size(); ++k)
        kids += std::to_string(first_sheet + 2 * k) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " +
                      std::to_string(sheets.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    objects.push_back("<< /Creator (Marlowen) /Author (Marlowen) >>");
    for (size_t k = 0; k < sheets.size(); ++k) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources "
                          "<< /Font << /F1 3 0 R >> >> /Contents " +
                          std::to_string(first_sheet + 2 * k + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(sheets[k].size()) + " >>\nstream\n" +
                          sheets[k] + "\nendstream");
    }
    return pdf_of_objects(objects, "/Root 1 0 R /Info 4 0 R");
}

} // namespace

TEST(verify, documents_of_every_layout_verify_in_both_forms) {
    for (int layout = 0; layout < 2; ++layout)
        for (int font = 0; font < 3; ++font)
            for (int space = 0; space < 2; ++space) {
                OutputOptions options;
                options.layout = kLayouts[layout];
                options.font_size = kFontSizes[font];
                options.writing_space = space == 0;
                options.coloured = space == 0; // both colourings along the way
                options.obscured = font != 1;
                SCOPED_TRACE("layout " + std::to_string(layout) + " font " + std::to_string(font) +
                             " space " + std::to_string(space));
                const VerifyReport rtf = verify_document(written(request_of(5000, options)));
                EXPECT_EQ(rtf.result, VerifyResult::Verified) << verify_report_text(rtf);
                EXPECT_EQ(rtf.lists, 3);
                EXPECT_EQ(rtf.entries, 1570);
                EXPECT_EQ(rtf.seed, 5000);
                EXPECT_EQ(rtf.project_id, "North Block");
                DocumentRequest request = request_of(5000, options, DocumentFormat::Pdf);
                request.options.paper = (layout + font + space) % 2 ? Paper::A4 : Paper::Letter;
                const VerifyReport pdf = verify_document(written(request));
                EXPECT_EQ(pdf.result, VerifyResult::Verified) << verify_report_text(pdf);
                EXPECT_EQ(pdf.pages, rtf.pages);
                EXPECT_EQ(pdf.entries, 1570);
            }
}

TEST(verify, the_report_names_lists_pages_entries_and_seed) {
    const VerifyReport report = verify_document(written(request_of(31328)));
    EXPECT_EQ(verify_report_text(report), "verified: 3 lists, 5 pages, 1570 entries, seed 31328\n");
}

TEST(verify, tampered_copies_are_found_at_their_page_and_line) {
    const std::string shown = written(request_of(5000, shown_numbers()));
    const std::string hidden = written(request_of(5000));
    const std::string other_seed = written(request_of(4000, shown_numbers()));

    struct Case {
        const char* what;
        std::string bytes;
        int page;
        int line; // 0: the page as a whole
        const char* printed;
        const char* expected;
    };
    std::vector<Case> cases;
    {
        // A digit of the first selected entry on page 2.
        std::string b = shown;
        const size_t at = first_entry(b, 2, " *  ") - 1;
        b[at] = b[at] == '9' ? '8' : static_cast<char>(b[at] + 1);
        cases.push_back({"a digit", b, 2, line_at(b, 2, at), nullptr, nullptr});
    }
    {
        // The first star on page 1 moved to the entry after it.
        std::string b = shown;
        const size_t at = first_entry(b, 1, " *  ");
        const size_t next = b.find("    ", at + 7);
        b.replace(at, 4, "    ");
        b.replace(next, 4, " *  ");
        cases.push_back({"a star", b, 1, line_at(b, 1, at), nullptr, nullptr});
    }
    {
        // A selected entry on page 3 hidden behind an X.
        std::string b = hidden;
        const size_t at = first_entry(b, 3, " *  ") - 3;
        b.replace(at, 7, "  X    ");
        cases.push_back({"an X", b, 3, line_at(b, 3, at), "X", nullptr});
    }
    {
        // Page 2 of list A taken out.
        std::string b = shown;
        b.erase(page_start(b, 2), page_start(b, 3) - page_start(b, 2));
        cases.push_back({"a page removed", b, 2, 0, nullptr, nullptr});
    }
    {
        // Page 2 of list A from a document of seed 4000.
        std::string b = shown;
        const std::string page = other_seed.substr(
            page_start(other_seed, 2), page_start(other_seed, 3) - page_start(other_seed, 2));
        b.replace(page_start(b, 2), page_start(b, 3) - page_start(b, 2), page);
        // Named as a whole page, another document's (its words: below).
        cases.push_back({"a page from another seed", b, 2, 0, nullptr, nullptr});
    }
    {
        // The seed in page 3's heading changed, the entries left alone.
        std::string b = shown;
        const size_t at = b.find("The seed used is 5000", page_start(b, 3));
        b.replace(at, 21, "The seed used is 5001");
        cases.push_back(
            {"a heading's seed", b, 3, 3, "The seed used is 5001", "The seed used is 5000"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VerifyReport report = verify_document(c.bytes);
        EXPECT_EQ(report.result, VerifyResult::Differs) << verify_report_text(report);
        if (report.differences.empty())
            continue;
        const VerifyDifference& first = report.differences.front();
        EXPECT_EQ(first.page, c.page) << verify_report_text(report);
        EXPECT_EQ(first.line, c.line) << verify_report_text(report);
        if (c.printed) {
            EXPECT_EQ(first.printed, c.printed);
        }
        if (c.expected) {
            EXPECT_EQ(first.expected, c.expected);
        }
        if (c.line > 0) {
            EXPECT_NE(first.printed, first.expected);
        }
        EXPECT_EQ(report.seed, 5000);
    }
}

// Whole pages put out of place are named as what happened to them: a page
// doubled, pages swapped, a page dropped; no page that is there and genuine
// is called missing, and no correct entry is named.
TEST(verify, pages_doubled_swapped_or_dropped_are_named_so) {
    DocumentRequest request = request_of(5);
    request.lists = {DocumentList{1, {"D", "SRS", "700", "2", "No", "", "", ""}},
                     DocumentList{2, kSrsC}};
    const std::string genuine = written(request);
    // The document's head, its pages D1, D2 and C1 (each ending before the
    // next page's start), and its closing brace.
    const std::string head = genuine.substr(0, page_start(genuine, 1));
    std::vector<std::string> pages;
    for (int p = 1; p <= 3; ++p) {
        const size_t end = p < 3 ? page_start(genuine, p + 1) : genuine.size() - 1;
        pages.push_back(genuine.substr(page_start(genuine, p), end - page_start(genuine, p)));
    }
    ASSERT_EQ(verify_document(head + pages[0] + pages[1] + pages[2] + "}").result,
              VerifyResult::Verified);
    // Pages but the last end with "\\page "; the last has none.
    const auto document = [&](std::vector<int> order) {
        std::string b = head;
        for (size_t k = 0; k < order.size(); ++k) {
            std::string page = pages[order[k]];
            if (order[k] == 2 && k + 1 < order.size())
                page += "\\page ";
            if (order[k] != 2 && k + 1 == order.size())
                page.erase(page.size() - 6);
            b += page;
        }
        return b + "}";
    };
    struct Case {
        const char* what;
        std::vector<int> order;
        const char* report;
    };
    const Case cases[] = {
        {"the first page doubled",
         {0, 0, 1, 2},
         "NOT verified: 1 difference from the lists of seed 5:\n"
         "page 2: page 1 of 2 of list \"D\" appears again\n"},
        {"the last page doubled",
         {0, 1, 1, 2},
         "NOT verified: 1 difference from the lists of seed 5:\n"
         "page 3: page 2 of 2 of list \"D\" appears again\n"},
        {"two pages swapped",
         {1, 0, 2},
         "NOT verified: 1 difference from the lists of seed 5:\n"
         "page 2: page 1 of 2 of list \"D\" stands after its page 2: the pages are out of order\n"},
        {"a page dropped",
         {0, 2},
         "NOT verified: 1 difference from the lists of seed 5:\n"
         "page 1: page 2 of 2 of list \"D\" is missing after this page\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(verify_report_text(verify_document(document(c.order))), c.report);
    }
    // A page out of its place is still held line by line against the page
    // of its number: an entry edited on it is named where the page stands,
    // in the order the document shows them.
    size_t at = 0;
    for (int line = 0; line < 5; ++line)
        at = pages[1].find("\\line ", at) + 6;
    at = pages[1].find_first_of("0123456789", at);
    pages[1][at] = pages[1][at] == '1' ? '2' : '1';
    EXPECT_EQ(verify_report_text(verify_document(document({1, 0, 2}))),
              "NOT verified: 2 differences from the lists of seed 5:\n"
              "page 1, line 6, column 2: printed \"13 *\", the seed gives \"33 *\" (entry 11 of "
              "the page)\n"
              "page 2: page 1 of 2 of list \"D\" stands after its page 2: the pages are out of "
              "order\n");
}

// A page of another document put in the place of a list's page is named as
// that one page, and whose it is: not as every entry on it wrong.
TEST(verify, a_page_of_another_document_is_named_so) {
    DocumentRequest request = request_of(5);
    request.lists = {DocumentList{1, {"D", "SRS", "700", "2", "No", "", "", ""}},
                     DocumentList{2, kSrsC}};
    const std::string genuine = written(request);
    request.seed = 6;
    const std::string other = written(request);
    const auto page = [](const std::string& rtf, int number) {
        return rtf.substr(page_start(rtf, number),
                          page_start(rtf, number + 1) - page_start(rtf, number));
    };
    struct Case {
        const char* what;
        std::string document;
        const char* report;
    };
    const Case cases[] = {
        {"in the place of a genuine page",
         genuine.substr(0, page_start(genuine, 2)) + page(other, 2) +
             genuine.substr(page_start(genuine, 3)),
         "NOT verified: 1 difference from the lists of seed 5:\n"
         "page 2: page 2 of 2 of list \"D\" here is not this document's: it is that page as "
         "seed 6 gives it, from another document\n"},
        {"put in before a genuine page",
         genuine.substr(0, page_start(genuine, 2)) + page(other, 2) +
             genuine.substr(page_start(genuine, 2)),
         "NOT verified: 1 difference from the lists of seed 5:\n"
         "page 2: page 2 of 2 of list \"D\" here is not this document's: it is that page as "
         "seed 6 gives it, from another document\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(verify_report_text(verify_document(c.document)), c.report);
    }
}

// A count line edited is that one difference, on that line: the entries,
// not the counts printed under them, decide what each list holds.
TEST(verify, a_count_line_edited_is_named_as_that_edit) {
    DocumentRequest request = request_of(5);
    request.lists = {DocumentList{1, {"D", "SRS", "700", "2", "No", "", "", ""}},
                     DocumentList{2, {"E", "SRS", "300", "10", "Yes", "", "", ""}}};
    const std::string genuine = written(request);
    struct Case {
        const char* what;
        const char* printed;
        const char* edited;
        int page;
    };
    const Case cases[] = {
        {"a page's units", "249 out of  500 were", "249 out of  501 were", 1},
        {"a page's selected count", "249 out of  500 were", "248 out of  500 were", 1},
        {"the last page's units", "96 out of  200 were", "96 out of  201 were", 2},
        {"the list's units", "345 out of 700,", "345 out of 701,", 2},
        {"the list's selected count", "345 out of 700,", "344 out of 700,", 2},
        {"a one-page list's units", "31 out of 300,", "31 out of 301,", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = genuine;
        const size_t at = b.find(c.printed);
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos)
            continue;
        b.replace(at, std::strlen(c.printed), c.edited);
        const VerifyReport report = verify_document(b);
        EXPECT_EQ(report.difference_count, 1) << verify_report_text(report);
        if (report.differences.empty())
            continue;
        const VerifyDifference& d = report.differences.front();
        EXPECT_EQ(d.page, c.page) << verify_report_text(report);
        EXPECT_EQ(d.line, line_at(b, c.page, at)) << verify_report_text(report);
        EXPECT_NE(d.printed.find(c.edited), std::string::npos) << d.printed;
        EXPECT_NE(d.expected.find(c.printed), std::string::npos) << d.expected;
    }
}

TEST(verify, a_moved_star_names_both_entries) {
    std::string b = written(request_of(5000, shown_numbers()));
    const size_t at = first_entry(b, 1, " *  ");
    const std::string number = b.substr(at - 3, 3);
    b.replace(at, 4, "    ");
    b.replace(b.find("    ", at + 7), 4, " *  ");
    const VerifyReport report = verify_document(b);
    ASSERT_EQ(report.difference_count, 2) << verify_report_text(report);
    const std::string trimmed = number.substr(number.find_first_not_of(' '));
    EXPECT_EQ(report.differences[0].printed, trimmed);
    EXPECT_EQ(report.differences[0].expected, trimmed + " *");
    EXPECT_EQ(report.differences[1].line, report.differences[0].line);
}

TEST(verify, at_most_twenty_differences_are_listed_of_all_that_are_found) {
    // Every entry of a 500-entry page rewritten: far more than 20 differences.
    std::string b = written(request_of(5000, shown_numbers()));
    const size_t begin = b.find("-\\line ", page_start(b, 1)) + 7;
    const size_t end = b.find("\\line \\line For this page", begin);
    for (size_t k = begin; k < end; ++k)
        if (b[k] >= '0' && b[k] <= '9')
            b[k] = '7';
    const VerifyReport report = verify_document(b);
    EXPECT_EQ(report.differences.size(), kVerifyDifferencesShown);
    EXPECT_GT(report.difference_count, 100);
    const std::string text = verify_report_text(report);
    EXPECT_NE(text.find("the first 20 follow"), std::string::npos) << text;
}

TEST(verify, documents_marlowen_could_not_have_written_are_refused) {
    const std::string genuine = written(request_of(5000));
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "neither RTF nor PDF"},
        {"plain text", "Project: North Block - List: A - Page 1 of 1\n", "neither RTF nor PDF"},
        {"another program's RTF", "{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Arial;}}Hello\\par }",
         "head"},
        // What a word processor writes when it saves the document again: its
        // own head, styles and paragraph marks.
        {"a resaved RTF",
         "{\\rtf1\\ansi\\deff3\\adeflang1025{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New "
         "Roman;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\pard\\plain "
         "Project: North Block\\par}",
         "head"},
        {"cut short", genuine.substr(0, genuine.size() / 2), "cut short"},
        {"cut before the brace", genuine.substr(0, genuine.size() - 1), "cut short"},
        {"text after the brace", genuine + "more", "closing brace"},
        {"a group in the body", genuine.substr(0, genuine.size() - 1) + "{\\i hidden}}", "group"},
        {"a control word the writers do not use",
         genuine.substr(0, page_start(genuine, 2)) + "\\par " +
             genuine.substr(page_start(genuine, 2)),
         "\\par"},
        // Only an excerpt of a long word goes into the message.
        {"a control word of a million letters",
         genuine.substr(0, page_start(genuine, 2)) + "\\" + std::string(1000000, 'x') + " " +
             genuine.substr(page_start(genuine, 2)),
         "the control word \\xxxxxxxxxxxxxxxxxxxxxxxx... is not one the list writers use at byte"},
        {"no list page", genuine.substr(0, genuine.find(" Project:")) + " Hello}", "no page"},
        {"a seed beyond the generator's",
         [&] {
             std::string b = genuine;
             for (size_t at = b.find("used is 5000"); at != std::string::npos;
                  at = b.find("used is 5000", at))
                 b.replace(at, 12, "used is 99999");
             return b;
         }(),
         "99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VerifyReport report = verify_document(c.bytes);
        EXPECT_EQ(report.result, VerifyResult::Refused) << verify_report_text(report);
        EXPECT_NE(report.refusal.find(c.reason), std::string::npos) << report.refusal;
        EXPECT_EQ(verify_report_text(report).rfind("refused: ", 0), 0u);
    }
}

TEST(verify, a_pdf_cut_short_or_with_its_creator_renamed_is_not_verified) {
    const std::string pdf = written(request_of(5000, {}, DocumentFormat::Pdf));
    const VerifyReport cut = verify_document(pdf.substr(0, pdf.size() * 2 / 3));
    EXPECT_EQ(cut.result, VerifyResult::Differs) << verify_report_text(cut);
    ASSERT_FALSE(cut.differences.empty());
    EXPECT_NE(cut.differences.back().note.find("the document ends "), std::string::npos)
        << verify_report_text(cut);

    // The same file, its creator and author renamed in place: a Marlowen
    // PDF altered, not verified, the place named.
    std::string other = pdf;
    size_t renamed = 0;
    for (size_t at = other.find("(Marlowen)"); at != std::string::npos;
         at = other.find("(Marlowen)", at), ++renamed)
        other.replace(at, 10, "(Marlowex)");
    ASSERT_EQ(renamed, 2u);
    const VerifyReport foreign = verify_document(other);
    EXPECT_EQ(foreign.result, VerifyResult::Differs);
    ASSERT_FALSE(foreign.differences.empty());
    EXPECT_NE(foreign.differences.front().note.find("in object 3"), std::string::npos)
        << verify_report_text(foreign);
}

// A line of any length is quoted in part: a list ID of a million
// characters gives a report of a few lines, not megabytes.
TEST(verify, a_report_quotes_a_long_line_in_part) {
    DocumentRequest request = request_of(5000);
    const std::string id(1000000, 'L');
    request.lists = {DocumentList{1, {id, "SRS", "30", "5", "Yes", "", "", ""}}};
    std::string rtf = written(request);
    rtf[rtf.find(std::string(1000, 'L')) + 500] = 'M'; // the list's ID, on its page
    VerifyProject project;
    project.rows = request.lists;
    const VerifyReport report = verify_document(rtf, project);
    EXPECT_EQ(report.difference_count, 2);
    const std::string text = verify_report_text(report);
    EXPECT_LT(text.size(), 2000u) << text.substr(0, 2000);
    EXPECT_NE(text.find("... (1000056 characters in all)"), std::string::npos)
        << text.substr(0, 2000);
}

// Another program's PDF is refused unread, even one that shows a list's
// heading and names Marlowen as its creator.
TEST(verify, a_pdf_another_program_made_is_refused_whatever_it_shows) {
    const VerifyReport report = verify_document(
        hand_made_pdf({"BT /F1 10 Tf 40 700 Td ( Project: P - List: A - Page 1 of 1) Tj ET"}));
    EXPECT_EQ(verify_report_text(report),
              "refused: This is not a document Marlowen wrote: it does not begin as Marlowen's "
              "PDFs begin.\n");
}

// A PDF is proven byte for byte: its verdict is an RTF's, word for word.
TEST(verify, a_genuine_pdf_is_verified_in_the_words_of_an_rtf) {
    const std::string expected = "verified: 3 lists, 5 pages, 1570 entries, seed 31328\n";
    EXPECT_EQ(verify_report_text(verify_document(written(request_of(31328)))), expected);
    EXPECT_EQ(
        verify_report_text(verify_document(written(request_of(31328, {}, DocumentFormat::Pdf)))),
        expected);
}

TEST(verify, a_colour_changed_where_the_text_agrees_is_found) {
    std::string b = written(request_of(5000));
    const size_t at = b.find("\\cf1", page_start(b, 2));
    b.replace(at, 4, "\\cf0");
    const VerifyReport report = verify_document(b);
    ASSERT_EQ(report.result, VerifyResult::Differs);
    EXPECT_EQ(report.differences.front().page, 2);
    EXPECT_NE(report.differences.front().note.find("colour"), std::string::npos);
}

TEST(verify, with_a_project_the_lists_must_match_its_rows) {
    const std::string document = written(request_of(5000));
    VerifyProject project;
    project.rows = {DocumentList{1, kSrsA}, DocumentList{2, kThreePB}, DocumentList{3, kSrsC}};
    project.project_id = "North Block";
    project.seed = "5000";
    EXPECT_EQ(verify_document(document, project).result, VerifyResult::Verified);

    struct Case {
        const char* what;
        VerifyProject project;
        int page;
        const char* expected;
    };
    VerifyProject other_n = project;
    other_n.rows = {DocumentList{1, {"A", "SRS", "1400", "10", "Yes", "", "", ""}},
                    DocumentList{2, kThreePB}, DocumentList{3, kSrsC}};
    VerifyProject other_mode = project;
    other_mode.rows = {DocumentList{1, {"A", "SRS", "1500", "10", "No", "", "", ""}},
                       DocumentList{2, kThreePB}, DocumentList{3, kSrsC}};
    VerifyProject missing = project;
    missing.rows = {DocumentList{1, kSrsA}, DocumentList{3, kSrsC}};
    VerifyProject other_seed = project;
    other_seed.seed = "5001";
    VerifyProject other_id = project;
    other_id.project_id = "South Block";
    const Case cases[] = {
        {"another N", other_n, 1, "1400"},
        {"independent selection", other_mode, 1, nullptr},
        {"a list not in the project", missing, 4, nullptr},
        {"another seed", other_seed, 1, "5001"},
        {"another project ID", other_id, 1, "South Block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VerifyReport report = verify_document(document, c.project);
        EXPECT_EQ(report.result, VerifyResult::OtherProject) << verify_report_text(report);
        if (report.differences.empty())
            continue;
        const VerifyDifference& first = report.differences.front();
        EXPECT_TRUE(first.from_project);
        EXPECT_EQ(first.page, c.page) << verify_report_text(report);
        if (c.expected) {
            EXPECT_EQ(first.expected, c.expected);
        }
        EXPECT_NE(verify_report_text(report).find("project"), std::string::npos);
    }
}

// A project the writer would refuse cannot be the reference: a document
// compared with it would be judged against lists that cannot exist.
TEST(verify, a_project_the_writer_refuses_is_refused_as_the_reference) {
    const std::string document = written(request_of(99));
    struct Case {
        const char* what;
        std::vector<DocumentList> rows;
        const char* seed;
        const char* refusal;
    };
    const ListDefinition no_max_kpi = {"B", "3P", "40", "50", "", "1000", "", "20"};
    const Case cases[] = {
        {"a seed past the generator's",
         {DocumentList{1, kSrsA}},
         "99999999999",
         "The project to check against is refused: The seed \"99999999999\" is too large: "},
        {"a seed of 31329",
         {DocumentList{1, kSrsA}},
         "31329",
         "The project to check against is refused: The seed 31329 is too large: "},
        {"a 3P row without its largest KPI",
         {DocumentList{1, kSrsA}, DocumentList{2, no_max_kpi}},
         "99",
         "The project to check against is refused: Row 2 (list \"B\"): the \"Expected Maximum "
         "KPI Value\" (MaxKPI) must be at least 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerifyProject project;
        for (const DocumentList& row : c.rows)
            project.rows.push_back(row);
        project.project_id = "North Block";
        project.seed = c.seed;
        const VerifyReport report = verify_document(document, project);
        EXPECT_EQ(report.result, VerifyResult::Refused) << verify_report_text(report);
        EXPECT_EQ(report.refusal.rfind(c.refusal, 0), 0u) << report.refusal;
    }
}

// Every row of the project is accounted for: a list cut out of the document,
// or a row added to the project, is named by its row, ID and kind.
TEST(verify, a_project_row_with_no_list_in_the_document_is_named) {
    const ListDefinition kSrsD = {"D", "SRS", "100", "5", "Yes", "", "", ""};
    DocumentRequest without_b = request_of(5000);
    without_b.lists = {DocumentList{1, kSrsA}, DocumentList{3, kSrsC}};
    struct Case {
        const char* what;
        std::string document;
        ListRows rows;
        const char* report;
    };
    const Case cases[] = {
        {"a list cut out of the document", written(without_b),
         ListRows{DocumentList{1, kSrsA}, DocumentList{2, kThreePB}, DocumentList{3, kSrsC}},
         "NOT verified against the project: the document's lists are genuine (2 lists, 4 pages, "
         "1530 "
         "entries, seed 5000), with 1 difference from the project:\n"
         "the document: project row 2 (list \"B\", 3P) has no list in the document\n"},
        {"a row the document never held", written(request_of(5000)),
         ListRows{DocumentList{1, kSrsA}, DocumentList{2, kThreePB}, DocumentList{3, kSrsC},
                  DocumentList{4, kSrsD}},
         "NOT verified against the project: the document's lists are genuine (3 lists, 5 pages, "
         "1570 "
         "entries, seed 5000), with 1 difference from the project:\n"
         "the document: project row 4 (list \"D\", SRS) has no list in the document\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerifyProject project;
        project.rows = c.rows;
        project.project_id = "North Block";
        project.seed = "5000";
        const VerifyReport report = verify_document(c.document, project);
        EXPECT_EQ(verify_report_text(report), c.report);
    }
}

// Lists sharing an ID take the project's rows of that ID in order; a row
// that differs is named with its figure, and the rows left over by number.
TEST(verify, lists_of_one_id_take_the_project_rows_of_that_id_in_order) {
    DocumentRequest request = request_of(5000);
    request.lists = {DocumentList{1, kSrsA}, DocumentList{2, kThreePB},
                     DocumentList{3, {"A", "SRS", "30", "3", "No", "", "", ""}}};
    VerifyProject project;
    project.rows = {
        DocumentList{1, kSrsA}, DocumentList{2, {"A", "SRS", "29", "3", "No", "", "", ""}},
        DocumentList{3, kThreePB}, DocumentList{4, {"A", "SRS", "31", "3", "No", "", "", ""}},
        DocumentList{5, {"A", "SRS", "30", "3", "No", "", "", ""}}};
    project.project_id = "North Block";
    project.seed = "5000";
    // Each list is held against the row it takes, the same for both forms:
    // the differing row once, and the rows no list took.
    const char* const kReport =
        "NOT verified against the project: the document's lists are genuine (3 lists, 5 pages, "
        "1570 "
        "entries, seed 5000), with 3 differences from the project:\n"
        "page 5: printed \"30\", the project gives \"29\" (list \"A\" (SRS): N)\n"
        "the document: project row 4 (list \"A\", SRS) has no list in the document\n"
        "the document: project row 5 (list \"A\", SRS) has no list in the document\n";
    for (const DocumentFormat format : {DocumentFormat::Rtf, DocumentFormat::Pdf}) {
        SCOPED_TRACE(format == DocumentFormat::Pdf ? "PDF" : "RTF");
        request.format = format;
        EXPECT_EQ(verify_report_text(verify_document(written(request), project)), kReport);
    }
}

// Verify tells how far it has come, never going back, and stops between
// pages when told to, in both forms and on each path: an RTF, a proven PDF,
// and a PDF whose text is read to say where it differs.
TEST(verify, progress_rises_and_a_stop_ends_verify_without_a_verdict) {
    DocumentRequest request = request_of(5000);
    std::vector<std::pair<const char*, std::string>> documents = {{"RTF", written(request)}};
    request.format = DocumentFormat::Pdf;
    documents.emplace_back("proven PDF", written(request));
    std::string altered = documents.back().second;
    altered.replace(altered.find("; seed 5000;"), 12, "; seed 5001;");
    documents.emplace_back("PDF whose record claims other lists", altered);
    for (const auto& [what, document] : documents) {
        SCOPED_TRACE(what);
        uint64_t last = 0, calls = 0;
        bool rising = true;
        const VerifyReport whole =
            verify_document(document, std::nullopt, [&](uint64_t done, uint64_t total) {
                rising = rising && done >= last && done <= total;
                last = done;
                ++calls;
                return true;
            });
        EXPECT_FALSE(whole.cancelled);
        EXPECT_NE(whole.result, VerifyResult::Refused) << verify_report_text(whole);
        EXPECT_TRUE(rising);
        EXPECT_GT(calls, 1u);
        for (uint64_t stop_at = 1; stop_at <= calls; stop_at += calls / 3 + 1) {
            uint64_t call = 0;
            const VerifyReport stopped = verify_document(
                document, std::nullopt, [&](uint64_t, uint64_t) { return ++call < stop_at; });
            EXPECT_TRUE(stopped.cancelled) << "stopped at call " << stop_at;
            EXPECT_EQ(stopped.result, VerifyResult::Refused);
            EXPECT_EQ(call, stop_at) << "asked on after it was told to stop";
        }
    }
}

// A document is verified from its file a piece at a time: progress rises
// through the whole check and a stop ends it at once, without a verdict.
TEST(verify, a_document_is_verified_from_its_file_with_progress_and_stops_when_told) {
    TempFolder folder("verify-read");
    DocumentRequest request = request_of(5000);
    request.lists = {DocumentList{1, {"A", "SRS", "400000", "10", "Yes", "", "", ""}}};
    const std::string rtf = written(request);
    ASSERT_GT(rtf.size(), 3u << 20);
    const std::string path = folder.file("lists.rtf");
    std::ofstream(path, std::ios::binary) << rtf;
    InputFileFailure failure;
    std::unique_ptr<DocumentBytes> document = open_document_to_verify(path, failure);
    ASSERT_TRUE(document);
    std::vector<uint64_t> told;
    const VerifyReport whole =
        verify_document(*document, std::nullopt, [&](uint64_t done, uint64_t total) {
            told.push_back(done * 1000 / total);
            return true;
        });
    EXPECT_EQ(verify_report_text(whole),
              "verified: 1 list, 800 pages, 400000 entries, seed 5000\n");
    EXPECT_GE(told.size(), 3u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

    document = open_document_to_verify(path, failure);
    ASSERT_TRUE(document);
    int calls = 0;
    const VerifyReport stopped =
        verify_document(*document, std::nullopt, [&](uint64_t, uint64_t) { return ++calls < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(calls, 2);
}

// What is not a file is refused unopened; a file that is not Marlowen's is
// refused by its first bytes however large it is (three gigabytes, as a
// hole); a file cut or saved over while it is verified is refused, not
// judged by what was read before and after.
TEST(verify, a_document_file_is_refused_when_it_is_no_file_not_marlowens_or_changed) {
    TempFolder folder("verify-file");
    const std::string rtf = written(request_of(5000));
    InputFileFailure failure;
    EXPECT_FALSE(open_document_to_verify(folder.path().string(), failure));
    EXPECT_EQ(input_file_failure_text(failure), "it is a folder, not a file.");

    const std::string other = folder.file("other");
    std::ofstream(other, std::ios::binary) << "Not a document " << rtf;
    std::filesystem::resize_file(other, uint64_t{3} << 30);
    std::unique_ptr<DocumentBytes> document = open_document_to_verify(other, failure);
    ASSERT_TRUE(document);
    EXPECT_EQ(verify_report_text(verify_document(*document)),
              "refused: This is not a document Marlowen wrote: it is neither RTF nor PDF.\n");

    const std::string path = folder.file("lists.rtf");
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "saved over");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << rtf;
        document = open_document_to_verify(path, failure);
        ASSERT_TRUE(document);
        bool changed = false;
        const VerifyReport report =
            verify_document(*document, std::nullopt, [&](uint64_t, uint64_t) {
                if (!changed) {
                    changed = true;
                    if (cut)
                        std::filesystem::resize_file(path, rtf.size() / 2);
                    else
                        std::ofstream(path, std::ios::binary | std::ios::trunc)
                            << written(request_of(5001));
                }
                return true;
            });
        EXPECT_EQ(verify_report_text(report),
                  "refused: The document's file changed while it was verified (or could not be "
                  "read to its end). Verify it again once nothing is writing to it.\n");
    }
}

TEST(verify, a_document_libreoffice_saved_again_is_refused_not_misread) {
    DocumentRequest request;
    request.project_id = "LO";
    request.seed = 5000;
    request.lists = {DocumentList{1, {"A", "SRS", "30", "5", "Yes", "", "", ""}},
                     DocumentList{2, {"B", "3P", "12", "50", "", "1000", "20", "20"}}};
    EXPECT_EQ(verify_document(written(request)).result, VerifyResult::Verified);
    const VerifyReport resaved = verify_document(golden("resaved/libreoffice_7_4.rtf"));
    EXPECT_EQ(resaved.result, VerifyResult::Refused);
    EXPECT_NE(resaved.refusal.find("saved again by another program"), std::string::npos)
        << resaved.refusal;
}

TEST(verify, ids_beyond_ascii_are_read_back_as_written) {
    DocumentRequest request;
    request.project_id = "For\xC3\xAAt {Nord}\\"; // UTF-8, braces, a backslash
    request.seed = 77;
    request.lists = {
        DocumentList{1,
                     {"Unit \xF0\x9F\x8C\xB2 \xE2\x82\xAC", "SRS", "40", "4", "No", "", "",
                      ""}}, // beyond 16 bits, and the euro sign
        DocumentList{2, {std::string("Cp\xE9", 3), "3P", "20", "30", "", "", "9", ""}}};
    const VerifyReport report = verify_document(written(request));
    EXPECT_EQ(report.result, VerifyResult::Verified) << verify_report_text(report);
    EXPECT_EQ(report.project_id, "For\xC3\xAAt {Nord}\\");
}

// A seed line edited on one page is that one difference: the entries decide
// which seed the document was written from, however many pages the list has
// and whichever page holds the edit.
TEST(verify, a_seed_edited_on_one_page_is_named_as_that_edit) {
    struct Case {
        const char* what;
        ListDefinition list;
        int page; // whose seed line is edited
    };
    const ListDefinition two_pages = {"D", "SRS", "700", "2", "No", "", "", ""};
    const Case cases[] = {
        {"the only page", kSrsC, 1},
        {"the first of two pages", two_pages, 1},
        {"the second of two pages", two_pages, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentRequest request = request_of(5);
        request.lists = {DocumentList{1, c.list}};
        std::string b = written(request);
        const size_t line = b.find("The seed used is 5 \\line", page_start(b, c.page));
        EXPECT_NE(line, std::string::npos);
        if (line == std::string::npos)
            continue;
        b.replace(line, 18, "The seed used is 6");
        const VerifyReport report = verify_document(b);
        EXPECT_EQ(report.seed, 5);
        EXPECT_EQ(report.pages, c.page == 1 && c.list == kSrsC ? 1 : 2);
        EXPECT_EQ(report.difference_count, 1) << verify_report_text(report);
        if (report.differences.empty())
            continue;
        EXPECT_EQ(report.differences[0].page, c.page);
        EXPECT_EQ(report.differences[0].line, 3);
        EXPECT_EQ(report.differences[0].printed, "The seed used is 6");
        EXPECT_EQ(report.differences[0].expected, "The seed used is 5");
    }
}

// Lists that every way into a document now refuses, as older runs wrote
// them: a list of no entries prints a sheet with its all-pages line alone
// (no heading, no list ID, no seed); a 3P list without a largest KPI marks
// no number, so its sheet takes no tree. Verify vouches for neither.
TEST(verify, a_sheet_of_a_list_that_is_not_written_is_not_verified) {
    struct Case {
        const char* what;
        ListDefinition cells;
        ListParameters list;
        std::string refusal;
    };
    const auto parameters = [](ListKind kind, const char* id, int32_t n, int32_t freq_kz) {
        ListParameters list;
        list.kind = kind;
        list.list_id = id;
        list.entry_count = n;
        list.freq_kz = freq_kz;
        list.selection = Selection::Block;
        return list;
    };
    const std::string prefix = "refused: This document holds a list that Marlowen does not write: ";
    const Case cases[] = {
        {"SRS of no entries",
         {"", "SRS", "0", "5", "Yes", "", "", ""},
         parameters(ListKind::Srs, "", 0, 5),
         prefix + "the list has no ID, and its ID heads every page of it.\n"},
        {"3P without a largest KPI",
         {"B", "3P", "12", "50", "", "1000", "", "20"},
         parameters(ListKind::ThreeP, "B", 12, 50),
         prefix + "list \"B\": the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 (it "
                  "reads as 0): only numbers up to the largest KPI can take a tree.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentRequest request;
        request.project_id = "P1";
        request.seed = 5000;
        request.lists = {DocumentList{1, c.cells}};
        EXPECT_NE(check_document(request), "");
        // Written as the writers did before the check, past it.
        PreparedDocument prepared;
        prepared.lists = {c.list};
        prepared.entry_count = c.list.entry_count;
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(write_prepared_document(out, request, prepared, error), DocumentResult::Written);
        const VerifyReport report = verify_document(out.str());
        EXPECT_EQ(report.result, VerifyResult::Refused);
        EXPECT_EQ(verify_report_text(report), c.refusal);
    }
}

// Whatever ID the writer takes verifies in both forms, in lists of one page
// and of several (only a list's first page shows its ID in bold); an ID the PDF's font
// cannot print, or one holding a direction control that reorders the
// heading, is refused by the writer with a message naming the character.
TEST(verify, unusual_ids_verify_in_both_forms_or_are_refused_by_the_writer) {
    struct Case {
        const char* what;
        std::string project_id;
        std::string list_id;
        const char* rtf_refusal; // "" when the RTF is written
        const char* pdf_refusal; // "" when the PDF is written
    };
    const Case cases[] = {
        {"a precomposed accent", "For\xC3\xAAt", "A", "", ""},
        {"a decomposed accent", "Fore\xCC\x82t", "A", "",
         "The project ID \"Fore\xCC\x82t\" holds a combining mark (U+0302)"},
        {"a combining accent in a list ID", "P", "Ae\xCC\x81", "", "a combining mark (U+0301)"},
        {"a no-break space",
         "Sale\xC2\xA0"
         "7",
         "A\xC2\xA0"
         "1",
         "", ""},
        {"\" - List: \" in the project ID", "Sale - List: 7", "A", "", ""},
        {"\" - Page \" in a list ID", "P", "A - Page 2 of 9", "", ""},
        {"\" - List: \" in both IDs", "X - List: Y", "A - List: B", "", ""},
        {"code page 1252 bytes", "K\xE4se", "Gr\xFCn", "", ""},
        {"Cyrillic and Greek", "\xD0\x9B\xD0\xB5\xD1\x81", "\xCE\xB1-1", "", ""},
        {"what the PDF's record escapes", "A;B %20 (x)", "x\\y; 3P 1 2", "", ""},
        {"an empty project ID", "", "A", "", ""},
        {"a list ID of 247 letters", "P", std::string(247, 'L'), "", ""},
        {"a list ID of 250 letters", "P", std::string(250, 'W'), "", ""},
        {"a zero-width joiner", "P",
         "A\xE2\x80\x8D"
         "B",
         "", "U+200D"},
        {"a CJK letter", "P",
         "\xE6\x9E\x97"
         "A",
         "", "\"\xE6\x9E\x97\" (U+6797)"},
        {"an emoji", "P", "\xF0\x9F\x8C\xB2", "", "(U+1F332)"},
        {"a right-to-left override",
         "Sale\xE2\x80\xAE"
         "7",
         "A", "a direction control (U+202E)", "a direction control (U+202E)"},
        {"a first-strong isolate in a list ID", "P",
         "A\xE2\x81\xA8"
         "B",
         "a direction control (U+2068)", "a direction control (U+2068)"},
    };
    for (const Case& c : cases) {
        for (const DocumentFormat format : {DocumentFormat::Rtf, DocumentFormat::Pdf}) {
            const bool pdf = format == DocumentFormat::Pdf;
            SCOPED_TRACE(std::string(c.what) + (pdf ? " (PDF)" : " (RTF)"));
            DocumentRequest request;
            request.project_id = c.project_id;
            request.seed = 5000;
            request.format = format;
            request.lists = {
                DocumentList{1, {c.list_id, "SRS", "300", "10", "Yes", "", "", ""}},
                DocumentList{2, {c.list_id, "SRS", "2000", "2", "No", "", "", ""}},
                DocumentList{3, {c.list_id, "3P", "40", "50", "", "1000", "20", "20"}}};
            const std::string refusal = pdf ? c.pdf_refusal : c.rtf_refusal;
            std::ostringstream out;
            std::string error;
            const DocumentResult result = write_document(out, request, error);
            if (!refusal.empty()) {
                EXPECT_EQ(result, DocumentResult::Refused);
                EXPECT_NE(error.find(refusal), std::string::npos) << error;
                continue;
            }
            EXPECT_EQ(result, DocumentResult::Written) << error;
            if (result != DocumentResult::Written)
                continue;
            const VerifyReport report = verify_document(out.str());
            EXPECT_EQ(report.result, VerifyResult::Verified) << verify_report_text(report);
            EXPECT_EQ(report.entries, 2340);
            EXPECT_GT(report.pages, 3);
        }
    }
}
