#include "documents/sheet_code.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "documents/document_sheets.h"
#include "pdf_request.h"
#include "sampling/page_shape.h"

namespace {

std::vector<TextPage> sheets_of(const DocumentRequest& request, PreparedDocument& prepared) {
    EXPECT_EQ(prepare_document(request, prepared), "");
    bool cancelled = false;
    return document_sheets(request, prepared, 0, document_sheet_count(request, prepared), {},
                           cancelled);
}

} // namespace

// The code's text is the record's words for its one page; its digest is
// the CRC-32 of the page's lines after the heading (the figures here were
// computed apart from Marlowen, with Python's zlib, from the text of the
// same pages in the RTF).
TEST(sheet_code, the_text_names_the_form_seed_options_list_page_and_text) {
    OutputOptions letter_8;
    letter_8.font_size = FontSize::Pt8;
    const std::string cyrillic_l = "\xD0\x9B"; // escaped as "%D0%9B", six characters
    std::string long_list, sixteen_escaped;
    for (int k = 0; k < 20; ++k)
        long_list += cyrillic_l;
    // What is left of 20 of them in the code, cut after 100 characters.
    for (int k = 0; k < 16; ++k)
        sixteen_escaped += "%D0%9B";
    struct Case {
        const char* what;
        DocumentRequest request;
        size_t list;
        int64_t sheet; // 0-based, of the document
        int64_t page, pages;
        std::string text;
    };
    const Case cases[] = {
        {"an SRS list of one page",
         pdf_request_of("P1", {{"A", "SRS", "30", "5", "No", "", "", ""}}, letter_8), 0, 0, 1, 1,
         "Marlowen form 2; seed 5000; Portrait; 8 pt; Letter; colour; writing space; obscured; "
         "project P1; SRS A 30 5 independent; page 1 of 1; text 478B20B8"},
        {"the second page of a 3P list after an SRS list",
         pdf_request_of("North Block", {{"A", "SRS", "30", "5", "Yes", "", "", ""},
                                        {"B", "3P", "400", "50", "", "1000", "20", "20"}}),
         1, 2, 2, 3,
         "Marlowen form 2; seed 5000; Portrait; 10 pt; Letter; colour; writing space; obscured; "
         "project North%20Block; 3P B 400 50 1000 20 20; page 2 of 3; text 1B0DA3F8"},
        {"IDs past the limit, each cut after its last whole character",
         pdf_request_of(long_list, {{"a" + long_list, "SRS", "30", "5", "No", "", "", ""}}), 0, 0,
         1, 1,
         "Marlowen form 2; seed 5000; Portrait; 10 pt; Letter; colour; writing space; obscured; "
         "project " +
             sixteen_escaped + "*; SRS a" + sixteen_escaped +
             "* 30 5 independent; page 1 of 1; text 96AF1400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreparedDocument prepared;
        const std::vector<TextPage> sheets = sheets_of(c.request, prepared);
        ASSERT_LT(static_cast<size_t>(c.sheet), sheets.size());
        const std::string text = sheet_code_text(c.request, prepared.lists[c.list], c.page, c.pages,
                                                 sheets[static_cast<size_t>(c.sheet)]);
        EXPECT_EQ(text, c.text);
    }
}

// The code stands in the corner right of the text block and above the
// bottom margin, on every paper, layout and font: its modules and its quiet
// zone clear of every line a page can print (the heading with the longest
// IDs, the parameters and summaries of the largest figures, the widest
// entry lines), and within the margins. (A KZ of six digits or more prints
// entries wider than their columns; there the code's modules are halved
// until it finds room, which this does not hold.)
TEST(sheet_code, the_code_and_its_quiet_zone_cover_no_line_and_keep_the_margins) {
    for (const Paper paper : {Paper::Letter, Paper::A4})
        for (const PageLayout layout : {PageLayout::Portrait, PageLayout::Landscape})
            for (const FontSizeChoice& font : kFontSizeChoices)
                for (const bool space : {true, false}) {
                    OutputOptions options;
                    options.paper = paper;
                    options.layout = layout;
                    options.font_size = font.size;
                    options.writing_space = space;
                    SCOPED_TRACE(std::string(paper == Paper::A4 ? "A4 " : "Letter ") +
                                 (layout == PageLayout::Portrait ? "portrait " : "landscape ") +
                                 font.name + (space ? "" : " no writing space"));
                    const PdfGeometry g = pdf_geometry(options);
                    const std::string longest(250, 'W');
                    const DocumentRequest request =
                        pdf_request_of(longest,
                                       {{longest, "SRS", "2000", "99999", "No", "", "", ""},
                                        {longest, "3P", "2000", "99999", "", "2147483647",
                                         "2147483647", "2147483647"},
                                        {"A", "SRS", "2000", "1", "Yes", "", "", ""}},
                                       options);
                    PreparedDocument prepared;
                    const std::vector<TextPage> sheets = sheets_of(request, prepared);
                    // The largest code: the longest IDs' text.
                    const SheetCodeModules code = sheet_code_modules(
                        sheet_code_text(request, prepared.lists[0], 1, 1, sheets.front()));
                    for (const TextPage& sheet : sheets) {
                        const SheetCodePlace place = sheet_code_place(g, code.size, sheet);
                        const double quiet = kSheetCodeQuietModules * place.module;
                        EXPECT_GE(place.symbol.top, kPdfSmallestMargin - 1e-9);
                        EXPECT_LE(place.symbol.right, g.sheet_width - kPdfSmallestMargin + 1e-9);
                        EXPECT_LE(place.symbol.bottom, g.sheet_height - kPdfSmallestMargin + 1e-9);
                        // Never halved: at least 0.3 mm even for the longest IDs.
                        EXPECT_GE(place.module, 0.85);
                        for (size_t l = 0; l < sheet.size(); ++l) {
                            const TextLine& line = sheet[l];
                            if (line.spans.empty())
                                continue;
                            const double narrowing = pdf_line_condensing(g, line.columns);
                            const double right = g.left + line.columns * g.advance * narrowing;
                            const double baseline = g.first_baseline + l * g.line_height;
                            const double top = baseline - kPdfFontAscent * g.font_size;
                            const double bottom = baseline + kPdfFontDescent * g.font_size;
                            const bool apart = right <= place.symbol.left - quiet ||
                                               bottom <= place.symbol.top - quiet ||
                                               top >= place.symbol.bottom + quiet;
                            EXPECT_TRUE(apart)
                                << "line " << l + 1 << " reaches " << right << ", " << bottom
                                << "; the code's quiet zone begins at " << place.symbol.left - quiet
                                << ", " << place.symbol.top - quiet;
                        }
                    }
                }
}
