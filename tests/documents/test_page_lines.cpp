// The sheets' lines against the RTF form of the same page events: the RTF
// is checked byte for byte against the golden documents, and read back here
// with the preview's reader, so every word, column, bold and red figure of
// the sheets has an expectation that does not come from the sheets' code.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "documents/document.h"
#include "documents/page_lines.h"
#include "documents/rtf_page_sink.h"
#include "documents/rtf_preview.h"
#include "list_fixture.h"

namespace {

// A page as text: one string per line, with "<b>" and "<r>" where bold and
// bold red start and "</>" where they end; trailing blanks dropped.
using PageText = std::vector<std::string>;

void trim_page(PageText& page) {
    for (std::string& line : page) {
        const size_t end = line.find_last_not_of(' ');
        line.erase(end == std::string::npos ? 0 : end + 1);
    }
    while (!page.empty() && page.back().empty())
        page.pop_back();
}

std::string marked(const std::string& text, bool bold, bool red) {
    if (!bold)
        return text;
    return (red ? "<r>" : "<b>") + text + "</>";
}

// Bold blanks and plain blanks look alike, so a marked piece of blanks is
// shown plain, and neighbouring pieces of one style join.
std::string join_styles(const std::string& line) {
    std::string out = line;
    for (const char* empty : {"<b></>", "<r></>"}) {
        size_t at;
        while ((at = out.find(empty)) != std::string::npos)
            out.erase(at, 6);
    }
    for (const char* joint : {"</><b>", "</><r>"}) {
        size_t at;
        while ((at = out.find(joint)) != std::string::npos)
            out.erase(at, 6);
    }
    return out;
}

std::vector<PageText> rtf_pages(const std::string& rtf) {
    DocumentBytesInMemory bytes(rtf);
    const RtfPreview preview = rtf_preview(bytes, std::string::npos);
    std::vector<PageText> pages;
    PageText page(1);
    const auto end_page = [&]() {
        trim_page(page);
        if (!page.empty())
            pages.push_back(page);
        page.assign(1, "");
    };
    for (const PreviewRun& run : preview.runs) {
        if (run.page_break) {
            end_page();
            continue;
        }
        size_t from = 0;
        for (size_t nl; (nl = run.text.find('\n', from)) != std::string::npos; from = nl + 1) {
            page.back() += marked(run.text.substr(from, nl - from), run.bold, run.red);
            page.emplace_back();
        }
        page.back() += marked(run.text.substr(from), run.bold, run.red);
    }
    end_page();
    for (PageText& p : pages)
        for (std::string& line : p)
            line = join_styles(line);
    return pages;
}

PageText sheet_text(const TextPage& sheet) {
    PageText page;
    for (const TextLine& line : sheet) {
        std::string text;
        int column = 0;
        for (const TextSpan& span : line.spans) {
            EXPECT_EQ(span.column, column);
            column += utf8_code_point_count(span.text);
            text += marked(span.text, span.bold, span.red);
        }
        page.push_back(text);
    }
    trim_page(page);
    for (std::string& line : page)
        line = join_styles(line);
    return page;
}

// Tells every page to both forms.
struct BothForms : PageSink {
    std::ostringstream rtf;
    RtfPageSink rtf_sink{rtf};
    std::vector<PageText> sheets;
    PageLinesSink lines_sink{[this](const TextPage& sheet) {
        sheets.push_back(sheet_text(sheet));
        return true;
    }};

    void begin_list(const ListHeading& heading) override {
        rtf_sink.begin_list(heading);
        lines_sink.begin_list(heading);
    }
    bool page(const PageEvents& page) override {
        return rtf_sink.page(page) && lines_sink.page(page);
    }
};

} // namespace

// Every layout, font size and writing space; colour and obscuring both
// ways; an SRS list in block sampling over two pages, an SRS list of one
// entry, a 3P list over two pages, and IDs beyond ASCII and with RTF's own
// characters.
class SheetsInEveryLayout : public testing::TestWithParam<LayoutRow> {};

TEST_P(SheetsInEveryLayout, show_the_rtf_forms_text) {
    const auto [layout, font, space] = GetParam();
    DocumentRequest request;
    request.project_id = "Bl\xc3\xa5 {Ridge}\\";
    request.seed = 5000;
    request.options = {kLayouts[layout], kFontSizes[font], (font + space) % 2 == 0, space,
                       (layout + font) % 2 == 0};
    request.lists = {
        DocumentList{1, {"A", "SRS", "800", "10", "Yes", "", "", ""}},
        DocumentList{2, {"One", "SRS", "1", "10", "", "", "", ""}},
        DocumentList{3, {"K\xe4se", "3P", "700", "50", "", "1000", "20", "20"}},
    };
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    BothForms both;
    bool cancelled = false;
    ASSERT_TRUE(write_document_pages(both, request, prepared, {}, cancelled));
    ASSERT_TRUE(both.lines_sink.finish());
    const std::vector<PageText> expected =
        rtf_pages(document_head(request.options) + both.rtf.str() + "}");
    ASSERT_EQ(both.sheets.size(), expected.size());
    for (size_t p = 0; p < expected.size(); ++p)
        EXPECT_EQ(both.sheets[p], expected[p]) << "sheet " << p + 1;
}

INSTANTIATE_TEST_SUITE_P(page_lines, SheetsInEveryLayout, every_layout_row(), layout_row_name);

TEST(page_lines, the_first_heading_of_the_document_has_no_leading_blank_and_later_lists_do) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.lists = {DocumentList{1, {"A", "SRS", "3", "5", "", "", "", ""}},
                     DocumentList{2, {"B", "SRS", "3", "5", "", "", "", ""}}};
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    std::vector<std::string> first_lines;
    PageLinesSink sink([&](const TextPage& sheet) {
        std::string line;
        for (const TextSpan& span : sheet.at(0).spans)
            line += span.text;
        first_lines.push_back(line);
        return true;
    });
    bool cancelled = false;
    ASSERT_TRUE(write_document_pages(sink, request, prepared, {}, cancelled));
    ASSERT_EQ(first_lines.size(), 2u);
    EXPECT_EQ(first_lines[0], "Project: P1 - List: A - Page 1 of 1 ");
    EXPECT_EQ(first_lines[1], " Project: P1 - List: B - Page 1 of 1 ");
}

TEST(page_lines, a_sheet_that_says_stop_ends_the_run) {
    DocumentRequest request;
    request.seed = 5000;
    request.lists = {DocumentList{1, {"A", "SRS", "2000", "5", "", "", "", ""}}};
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    int sheets = 0;
    PageLinesSink sink([&](const TextPage&) { return ++sheets < 2; });
    bool cancelled = true;
    EXPECT_FALSE(write_document_pages(sink, request, prepared, {}, cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(sheets, 2);
}
