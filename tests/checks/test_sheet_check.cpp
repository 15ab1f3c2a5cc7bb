/*
 * Draws real sheets with the document writer, takes the code each would carry, and feeds it, as it
 * is or with one field altered, to the sheet check. One helper builds a code from a request, the
 * other edits its text, and a table pairs each resulting code with the verdict and the exact
 * report expected. Because the codes come from the writer itself, the writer and the check are
 * tested against each other, and a change to the wording of either shows up here.
 */
#include "checks/sheet_check.h"

#include <gtest/gtest.h>

#include "documents/document_sheets.h"
#include "pdf_request.h"

namespace {

// The code the writer draws on sheet `sheet` (0-based) of list `list`,
// whose first sheet is `first`.
std::string code_on(const DocumentRequest& request, size_t list, int64_t first, int64_t sheet) {
    PreparedDocument prepared;
    // EXPECT is used since ASSERT returns without a value, which a function returning a string
    // cannot do.
    EXPECT_EQ(prepare_document(request, prepared), "");
    bool cancelled = false;
    const std::vector<TextPage> sheets =
        document_sheets(request, prepared, sheet, 1, {}, cancelled);
    const ListParameters& parameters = prepared.lists[list];
    // Sheets are counted through the whole document from 0, pages within their list from 1: sheet
    // 2 of a list whose first sheet is 1 is page 2 - 1 + 1 = 2.
    return sheet_code_text(request, parameters, sheet - first + 1,
                           list_sheet_count(parameters, request.options), sheets.at(0));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // Fails the test when the text to alter is absent; otherwise a case would run on an unaltered
    // code and mislead.
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// A code is named by what it says, and is genuine only when the page its
// seed and list give is the page whose digest it carries.
TEST(sheet_check, a_code_is_genuine_only_for_the_page_its_seed_gives) {
    // List A takes sheet 0 alone, so list B begins at sheet 1.
    const DocumentRequest two_lists =
        pdf_request_of("North Block", {{"A", "SRS", "30", "5", "Yes", "", "", ""},
                                       {"B", "3P", "400", "50", "", "1000", "20", "20"}});
    const std::string b2 = code_on(two_lists, 1, 1, 2);
    const std::string b2_name = "page 2 of 3 of list \"B\" of project \"North Block\", seed 5000";
    std::string cyrillic;
    // Each letter is two bytes in UTF-8, so the ID is 40 letters in 80 bytes, long enough to be
    // shortened in the code.
    for (int k = 0; k < 40; ++k)
        cyrillic += "\xD0\x9B";
    const DocumentRequest long_ids =
        pdf_request_of(cyrillic, {{cyrillic, "SRS", "30", "5", "No", "", "", ""}});
    // What is left of the long ID: 16 whole letters, 32 bytes, with no letter split. The report
    // adds "..." after it.
    std::string cut_id;
    for (int k = 0; k < 16; ++k)
        cut_id += "\xD0\x9B";
    struct Case {
        const char* what;
        std::string code;
        SheetVerdict verdict;
        std::string report;
    };
    // Most cases alter one part of b2 and leave its digest, so the verdict shows which rule
    // catches the mismatch. List B's 400 entries fill 156 + 156 + 88, three pages, so "page 4 of
    // 4" fails on the page count before any digest matters. For two billion entries, 12820513 is
    // the right page total (2000000000 / 156, rounded up), so that case is left unchecked for its
    // distance into the list and not called false.
    const Case cases[] = {
        {"the code of page 2 of a 3P list", b2, SheetVerdict::Genuine, "genuine code: " + b2_name},
        {"its digest altered", replaced(b2, "; text ", "; text F"), SheetVerdict::NotACode,
         "not a code of Marlowen's: its page or text is not written as Marlowen writes them"},
        {"another page's digest", replaced(b2, "page 2 of 3", "page 3 of 3"),
         SheetVerdict::NotGenuine,
         "NOT genuine: page 3 of 3 of list \"B\" of project \"North Block\", seed 5000: its "
         "code's digest is not that of the page its seed gives: the code and the page it names "
         "disagree"},
        {"another seed", replaced(b2, "seed 5000;", "seed 5001;"), SheetVerdict::NotGenuine,
         "NOT genuine: page 2 of 3 of list \"B\" of project \"North Block\", seed 5001: its "
         "code's digest is not that of the page its seed gives: the code and the page it names "
         "disagree"},
        {"a page the list does not have", replaced(b2, "page 2 of 3", "page 4 of 4"),
         SheetVerdict::NotGenuine,
         "NOT genuine: page 4 of 4 of list \"B\" of project \"North Block\", seed 5000: its code "
         "names page 4 of 4, where that list has 3 pages"},
        // 156 entries a page: page 700000 comes after 109199844 of them.
        {"a page too far into a list of two billion entries",
         replaced(b2, "3P B 400 50 1000 20 20; page 2 of 3",
                  "3P B 2000000000 50 1000 20 20; page 700000 of 12820513"),
         SheetVerdict::Unchecked,
         "not checked: page 700000 of 12820513 of list \"B\" of project \"North Block\", seed "
         "5000: its code names a page after 109199844 entries of its list, more than this check "
         "writes again"},
        {"a list the writer refuses", replaced(b2, "3P B 400 50", "3P B 0 50"),
         SheetVerdict::NotGenuine,
         "NOT genuine: page 2 of 3 of list \"B\" of project \"North Block\", seed 5000: its code "
         "asks for a list Marlowen does not write: Row 1 (list \"B\"): the number of entries "
         "(N) must be at least 1 (it reads as 0)."},
        {"IDs cut in the code", code_on(long_ids, 0, 0, 0), SheetVerdict::Genuine,
         "genuine code: page 1 of 1 of list \"" + cut_id + "...\" of project \"" + cut_id +
             "...\", seed 5000"},
        {"a form whose sheets carry no code", replaced(b2, "form 2;", "form 1;"),
         SheetVerdict::NotACode,
         "not a code of Marlowen's: it names Marlowen form 1, whose sheets carry no code"},
        {"a later form", replaced(b2, "form 2;", "form 3;"), SheetVerdict::NotACode,
         "not a code of Marlowen's: its record names Marlowen form 3, which this Marlowen does "
         "not know"},
        {"another program's code", "https://example.org/", SheetVerdict::NotACode,
         "not a code of Marlowen's: it is not a code Marlowen writes on its sheets"},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so a failure needs the case's name to be traced.
        SCOPED_TRACE(c.what);
        const SheetCheck check = check_sheet_code(c.code);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(sheet_check_text(check), c.report);
        if (c.verdict == SheetVerdict::Genuine) {
            EXPECT_FALSE(check.page.empty());
        }
    }
}
