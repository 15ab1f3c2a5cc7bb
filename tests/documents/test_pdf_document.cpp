// The PDF form read back with poppler's tools: one sheet per page of the RTF
// form, the same words in the same lines and columns, inside the margins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <streambuf>

#include "documents/document.h"
#include "documents/pdf_document.h"
#include "documents/pdf_layout.h"
#include "documents/rtf_preview.h"
#include "golden/golden.h"
#include "list_fixture.h"
#include "pdf_reading.h"
#include "sampling/page_shape.h"

using namespace pdf_reading;

namespace {

// A word of the RTF form and the column it starts in.
struct RtfWord {
    // Counted from 0 in bytes of the line, so it equals the printed column only for single-byte
    // text. The tests that compare places use ASCII for that reason.
    int column;
    std::string text;
};
using RtfLine = std::vector<RtfWord>;
using RtfPage = std::vector<RtfLine>;

// The RTF form's pages as the preview's reader gives them, blank lines left out.
std::vector<RtfPage> rtf_pages(const std::string& rtf) {
    // Joins the preview's runs into lines first and only then cuts words. A word or line that
    // changes to bold or red halfway comes as several runs, and cutting run by run would split it
    // and lose its column.
    DocumentBytesInMemory bytes(rtf);
    // The limit of npos lets the preview run to the end of the form, so the last pages are there
    // to compare as well.
    const RtfPreview preview = rtf_preview(bytes, std::string::npos);
    std::vector<std::string> lines(1);
    std::vector<std::vector<std::string>> pages;
    for (const PreviewRun& run : preview.runs) {
        // A break closes the page gathered so far and starts the next with one empty line, because
        // the loop below appends to lines.back() and needs a line to exist.
        if (run.page_break) {
            pages.push_back(lines);
            lines.assign(1, "");
            continue;
        }
        for (char c : run.text) {
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back() += c;
        }
    }
    // The last page has no break after it, so it is stored here. If the form ended with a break,
    // this page is empty and is dropped further down.
    pages.push_back(lines);
    std::vector<RtfPage> result;
    for (const auto& page : pages) {
        RtfPage words;
        for (const std::string& line : page) {
            RtfLine line_words;
            // The column is the index where a word begins: " 12 *" gives "12" at 1 and "*" at 4.
            // Runs of spaces are stepped over one by one and produce no empty words.
            for (size_t i = 0; i < line.size();) {
                if (line[i] == ' ') {
                    ++i;
                    continue;
                }
                // find gives npos for the last word on a line. Taking the smaller value turns that
                // into the line's end, so i reaches line.size() and the loop stops.
                const size_t end = std::min(line.find(' ', i), line.size());
                line_words.push_back({static_cast<int>(i), line.substr(i, end - i)});
                i = end;
            }
            if (!line_words.empty())
                words.push_back(line_words);
        }
        // Dropping pages without words keeps the page numbers in step with the sheets, which are
        // compared by index.
        if (!words.empty())
            result.push_back(words);
    }
    return result;
}

// Takes the request by value, so setting the format leaves the caller's copy alone and one request
// can be written as PDF and then as RTF. A failed write is recorded with EXPECT_EQ because gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::string write_form(DocumentRequest request, DocumentFormat format) {
    request.format = format;
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(write_document(out, request, error), DocumentResult::Written) << error;
    return out.str();
}

// Puts a space after every word, the last included, so texts compared with the result must end in
// a space too. Spacing within the line is lost on purpose: columns are checked separately.
std::string words_of(const RtfLine& line) {
    std::string s;
    for (const RtfWord& w : line)
        s += w.text + " ";
    return s;
}

// The same joining for words read from the PDF. Both overloads must use the same separator, or
// equal lines would compare as different.
std::string words_of(const std::vector<Word>& line) {
    std::string s;
    for (const Word& w : line)
        s += w.text + " ";
    return s;
}

// Indexed by the numeric value of Paper, so the names must stand in the order of that enum.
const char* const kPaperNames[2] = {"Letter", "A4"};

} // namespace

// Every layout, font size and writing space, on both papers and with both
// colourings and obscurings along the way.
class SheetsOfEveryLayout : public testing::TestWithParam<LayoutRow> {};

// Writes one request as PDF and as RTF and takes the RTF as the expected result. Sheet sizes,
// margins, words and word positions are then compared sheet by sheet.
TEST_P(SheetsOfEveryLayout, give_one_sheet_per_page_inside_the_margins) {
    const auto [layout, font, with_space] = GetParam();
    const int space = with_space ? 0 : 1;
    // Numbers the six pairs of layout and font from 0 to 5. The parity of row + space then picks
    // the paper: layout 1 with font 2 gives row 5, so A4 with writing space (5 + 0 is odd) and
    // Letter without (5 + 1 is even).
    const int row = layout * 3 + font;
    OutputOptions options = {kLayouts[layout], kFontSizes[font], (row + space) % 2 == 0, with_space,
                             with_space};
    options.paper = (row + space) % 2 == 0 ? Paper::Letter : Paper::A4;
    const PageShape srs = page_shape(ListKind::Srs, options);
    const int srs_per_page = srs.entries_per_page;
    const int three_p_per_page = page_shape(ListKind::ThreeP, options).entries_per_page;
    // Two full pages and a partial one each; the first SRS page's last line
    // is full, the 3P list's last line is not.
    DocumentRequest request;
    request.project_id = "Stand 12 - North slope";
    request.seed = 5000 + row;
    request.options = options;
    // The counts follow the page shape instead of being fixed, so three pages per list come out
    // whatever the layout. With 100 entries a page in lines of 5, the SRS list would get 206: two
    // pages of 100, then a full line and one entry more. The 3P list leaves 3 entries for its
    // third page.
    request.lists = {{1,
                      {"SRS-A", "SRS", std::to_string(2 * srs_per_page + srs.entries_per_line + 1),
                       "7", "Yes", "", "", ""}},
                     {2,
                      {"3P-B", "3P", std::to_string(2 * three_p_per_page + 3), "250", "", "100000",
                       "120", "400"}}};
    SCOPED_TRACE(kPaperNames[static_cast<int>(request.options.paper)]);

    TempFile pdf(".pdf");
    pdf.write(write_form(request, DocumentFormat::Pdf));
    const std::vector<RtfPage> expected = rtf_pages(write_form(request, DocumentFormat::Rtf));
    const std::vector<Sheet> sheets = read_sheets(pdf.path());
    // Three pages for each of the two lists. This has to be an ASSERT, since the loops below index
    // expected by sheet number and up to 5.
    ASSERT_EQ(expected.size(), 6u);
    ASSERT_EQ(sheets.size(), expected.size());

    const PdfGeometry g = pdf_geometry(request.options);
    // Sizes in points, 72 to the inch, with the paper upright. A4's 210 mm is 595.276 points, so
    // the rounded 595.28 stays within the tolerance of 0.01.
    const double width = request.options.paper == Paper::A4 ? 595.28 : 612.0;
    const double height = request.options.paper == Paper::A4 ? 841.89 : 792.0;
    for (size_t p = 0; p < sheets.size(); ++p) {
        const Sheet& sheet = sheets[p];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // Layout 0 expects the paper upright; for the other one width and height change places.
        EXPECT_NEAR(sheet.width, layout == 0 ? width : height, 0.01);
        EXPECT_NEAR(sheet.height, layout == 0 ? height : width, 0.01);
        for (const Word& w : sheet.words) {
            // The hundredth of a point allows for rounding in the coordinates, here and in the
            // three checks that follow.
            EXPECT_GE(w.x_min, kPdfSmallestMargin - 0.01) << w.text;
            EXPECT_GE(w.y_min, kPdfSmallestMargin - 0.01) << w.text;
            EXPECT_LE(w.x_max, sheet.width - kPdfSmallestMargin + 0.01) << w.text;
            EXPECT_LE(w.y_max, sheet.height - kPdfSmallestMargin + 0.01) << w.text;
        }
        // Line for line the RTF's words, each in its RTF column.
        const auto lines = lines_of(sheet);
        EXPECT_EQ(lines.size(), expected[p].size());
        // Stops at the shorter of the two, so a missing line is reported above and the lines both
        // sides have are still compared without reading past either end.
        for (size_t l = 0; l < std::min(lines.size(), expected[p].size()); ++l) {
            SCOPED_TRACE("line " + std::to_string(l + 1));
            const RtfLine& want = expected[p][l];
            EXPECT_EQ(words_of(lines[l]), words_of(want));
            if (lines[l].size() != want.size())
                continue; // the words differ; their places cannot be compared
            // Each pass overwrites the value, so what remains is the column after the last word:
            // "Page" at 0 and "12" at 5 give 7. Spaces at the line's end do not count towards its
            // width.
            int columns = 0;
            for (const RtfWord& w : want)
                columns = w.column + static_cast<int>(w.text.size());
            // The width of one character on this line. A line too wide for the sheet is condensed
            // as a whole, so its columns stay evenly spaced but closer together.
            const double advance = g.advance * pdf_line_condensing(g, columns);
            // With an advance of 6 points, a word in column 10 must start 60 points right of the
            // text's left edge, give or take 0.6. A shift by a single column would therefore fail.
            for (size_t k = 0; k < want.size(); ++k)
                EXPECT_NEAR(lines[l][k].x_min - g.left, want[k].column * advance, 0.1 * advance)
                    << "word " << want[k].text;
        }
    }
    // Headings in order: three SRS pages, then three 3P pages.
    for (size_t p = 0; p < 6; ++p)
        EXPECT_EQ(words_of(expected[p][0]), "Project: Stand 12 - North slope - List: " +
                                                std::string(p < 3 ? "SRS-A" : "3P-B") + " - Page " +
                                                std::to_string(p % 3 + 1) + " of 3 ");
}

// layout_row_name supplies the name of each instance, so a failing combination can be told from
// the test's name.
INSTANTIATE_TEST_SUITE_P(pdf_document, SheetsOfEveryLayout, every_layout_row(), layout_row_name);

// Asks pdfinfo and pdffonts what the finished file says of itself. The checks look for whole
// pieces of their printed output, padding included, so they depend on how these tools lay out
// their lines.
TEST(pdf_document, paper_orientation_metadata_and_embedded_fonts) {
    struct Case {
        Paper paper;
        // Index into kLayouts; the sizes expected below show 0 as upright and 1 as turned.
        int layout;
        const char* page_size;
    };
    const Case cases[] = {{Paper::Letter, 0, "Page size:       612 x 792 pts (letter)"},
                          {Paper::Letter, 1, "Page size:       792 x 612 pts (letter)"},
                          {Paper::A4, 0, "Page size:       595.276 x 841.89 pts (A4)"},
                          {Paper::A4, 1, "Page size:       841.89 x 595.276 pts (A4)"}};
    for (const Case& c : cases) {
        DocumentRequest request;
        // The single byte E4 is an a with umlaut in code page 1252 but is not valid UTF-8 by
        // itself. The title check below expects it converted to the two bytes C3 A4.
        request.project_id = "Nordwald K\xE4se 7"; // code page 1252, as from an old project file
        request.seed = 12;
        request.options.paper = c.paper;
        request.options.layout = kLayouts[c.layout];
        request.lists = {{1, {"A", "SRS", "40", "5", "No", "", "", ""}}};
        TempFile pdf(".pdf");
        pdf.write(write_form(request, DocumentFormat::Pdf));

        const std::string info = run_command("pdfinfo '" + pdf.path() + "'");
        EXPECT_NE(info.find(c.page_size), std::string::npos) << info;
        // The line end belongs to the search text: without it, 10 or 12 pages would match as well.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Title:           Nordwald K\xC3\xA4se 7\n"), std::string::npos)
            << info;
        EXPECT_NE(info.find("Author:          Marlowen\n"), std::string::npos) << info;
        // The date changes with every run, so only its presence is checked.
        EXPECT_NE(info.find("CreationDate:"), std::string::npos) << info;

        // Regular and bold, both embedded, so the sheet prints the same anywhere.
        const std::string fonts = run_command("pdffonts '" + pdf.path() + "'");
        std::istringstream lines(fonts);
        std::string line;
        // The first two lines that pdffonts prints are the column titles and a rule of dashes, so
        // both are read and thrown away.
        std::getline(lines, line);
        std::getline(lines, line);
        std::vector<std::string> names;
        while (std::getline(lines, line)) {
            // Every glyph of either face can print: two-byte glyph codes.
            std::istringstream fields(line);
            std::vector<std::string> words;
            for (std::string word; fields >> word;)
                words.push_back(word);
            // The font type can itself contain a space, as in "CID TrueType", so fields cannot be
            // counted from the left. The encoding serves as the anchor, and the field after it
            // says whether the font is embedded.
            const auto encoding = std::find(words.begin(), words.end(), "Identity-H");
            const bool named = encoding != words.end() && encoding + 1 != words.end();
            EXPECT_TRUE(named) << fonts;
            // When the encoding was not found there is no next field to read; the empty text then
            // fails the comparison instead of reading past the end.
            EXPECT_EQ(named ? *(encoding + 1) : "", "yes") << fonts;
            const std::string name = words.front();
            // Cuts the tag of an embedded subset: "ABCDEF+LiberationMono" becomes
            // "LiberationMono". Without a plus sign, find gives npos, npos + 1 wraps to 0, and the
            // whole name is kept.
            names.push_back(name.substr(name.find('+') + 1));
        }
        EXPECT_EQ(names, (std::vector<std::string>{"LiberationMono", "LiberationMono-Bold"}))
            << fonts;
    }
}

// Draws the first sheet to pixels and counts the red ones, so the check covers what the reader
// would see rather than which colour commands the file holds.
TEST(pdf_document, colour_text_prints_the_figures_red_and_no_prints_none) {
    for (bool coloured : {true, false}) {
        SCOPED_TRACE(coloured ? "coloured" : "plain");
        DocumentRequest request;
        request.project_id = "P1";
        request.seed = 5000;
        request.options.coloured = coloured;
        request.lists = {{1, {"A", "SRS", "30", "5", "No", "", "", ""}}};
        TempFile pdf(".pdf");
        pdf.write(write_form(request, DocumentFormat::Pdf));
        const std::string ppm =
            run_command("pdftoppm -r 50 -f 1 -l 1 '" + pdf.path() + "' 2>/dev/null");
        // Binary PPM: "P6", width, height, 255, then RGB triples.
        std::istringstream in(ppm);
        std::string magic;
        int w = 0, h = 0, depth = 0;
        in >> magic >> w >> h >> depth;
        // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace
        // with >> instead could swallow pixel bytes that happen to have such a value.
        in.get();
        EXPECT_EQ(magic, "P6");
        // Goes on to the other colouring, where an ASSERT would end the whole test.
        if (magic != "P6")
            continue;
        int red = 0;
        for (int i = 0; i < w * h; ++i) {
            // The three reads happen in this order because each declarator is complete before the
            // next begins. Black and grey have equal channels and cannot pass the test for red,
            // and past the end of the data get() gives -1, which is not counted.
            const int r = in.get(), g = in.get(), b = in.get();
            red += r > 200 && g < 100 && b < 100;
        }
        if (coloured)
            EXPECT_GT(red, 10);
        else
            EXPECT_EQ(red, 0);
    }
}

// At 12 points a fixed-pitch letter is about 7.2 points wide, so the 150 letters of the ID alone
// need some 1080 points, more than either side of Letter or A4.
TEST(pdf_document, a_heading_too_long_for_the_sheet_is_narrowed_not_cut) {
    DocumentRequest request;
    request.project_id = std::string(150, 'W');
    request.seed = 1;
    request.options.font_size = FontSize::Pt12;
    request.lists = {{1, {"B", "3P", "10", "5", "", "", "3", ""}}};
    TempFile pdf(".pdf");
    pdf.write(write_form(request, DocumentFormat::Pdf));
    const std::vector<Sheet> sheets = read_sheets(pdf.path());
    const std::vector<RtfPage> expected = rtf_pages(write_form(request, DocumentFormat::Rtf));
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(expected.size(), 1u);
    // The heading is narrowed to the sheet, never wrapped or cut.
    const auto heading = lines_of(sheets[0]).at(0);
    // Equal words show that nothing was cut or moved to a second line; the check after it shows
    // that the last word still ends inside the right margin.
    EXPECT_EQ(words_of(heading), words_of(expected[0][0]));
    EXPECT_LE(heading.back().x_max, sheets[0].width - kPdfSmallestMargin + 0.01);
}

namespace {

// Accepts `limit` bytes, then fails every write, like a full disk.
struct FullDisk : std::streambuf {
    // No put area is ever set, so every byte passes through overflow or xsputn and is counted
    // against the limit.
    explicit FullDisk(size_t limit) : m_left(limit) {}
    size_t m_left;

protected:
    // Takes a single character. Returning eof is how a stream buffer reports failure, and the
    // stream using it then goes bad.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()) || m_left == 0)
            return traits_type::eof();
        --m_left;
        return c;
    }
    // Takes what still fits and returns that number. With 5000 left, a write of 3000 passes, and a
    // second one takes 2000 and returns less than was asked, which the stream treats as a failed
    // write.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        const auto take =
            static_cast<std::streamsize>(std::min<size_t>(m_left, static_cast<size_t>(n)));
        m_left -= static_cast<size_t>(take);
        return take;
    }
};

// A list of 20000 entries is long enough for several progress calls and for more than 5000 bytes
// of output, which the cancel and full disk checks rely on.
DocumentRequest long_request() {
    DocumentRequest request;
    request.project_id = "P";
    request.seed = 9;
    request.format = DocumentFormat::Pdf;
    request.lists = {{1, {"A", "SRS", "20000", "5", "Yes", "", "", ""}}};
    return request;
}

} // namespace

TEST(pdf_document, refusals_cancel_and_a_full_disk_are_reported_as_for_the_rtf) {
    std::string error;
    // A refused request must be caught before any output: the message has to contain 31328 and the
    // stream has to stay empty.
    DocumentRequest bad = long_request();
    bad.seed = 40000;
    std::ostringstream nothing;
    EXPECT_EQ(write_document(nothing, bad, error), DocumentResult::Refused);
    EXPECT_NE(error.find("31328"), std::string::npos) << error;
    EXPECT_EQ(nothing.str(), "");

    int calls = 0;
    std::ostringstream cancelled;
    EXPECT_EQ(write_document(cancelled, long_request(), error,
                             [&](int64_t done, int64_t total) {
                                 EXPECT_EQ(total, 20000);
                                 EXPECT_LE(done, total);
                                 // Returns true on the first two calls and false on the third. The
                                 // count of exactly 3 afterwards shows that writing stopped there
                                 // and asked no further.
                                 return ++calls < 3;
                             }),
              DocumentResult::Cancelled);
    EXPECT_EQ(calls, 3);

    // The buffer is declared before the stream that points to it, so it is still alive when the
    // stream is destroyed.
    FullDisk disk(5000);
    std::ostream full(&disk);
    EXPECT_EQ(write_document(full, long_request(), error), DocumentResult::WriteFailed);
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
}

TEST(pdf_document, the_rtf_start_for_the_preview_holds_whole_first_pages) {
    DocumentRequest request = long_request();
    const std::string whole = write_form(request, DocumentFormat::Rtf);
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    // The start must reach the 30000 bytes asked for, stay below twice that, and match the
    // complete form byte for byte from its beginning.
    const std::string start = document_rtf_start(request, prepared, 30000);
    EXPECT_GE(start.size(), 30000u);
    EXPECT_LT(start.size(), 60000u);
    EXPECT_EQ(whole.compare(0, start.size(), start), 0);
    // The request has changed, so it has to be prepared again. This list is short enough for the
    // start to be the whole form, closing part included.
    request.lists = {{1, {"A", "SRS", "30", "5", "Yes", "", "", ""}}};
    ASSERT_EQ(prepare_document(request, prepared), "");
    EXPECT_EQ(document_rtf_start(request, prepared, 30000),
              write_form(request, DocumentFormat::Rtf));
}

namespace {

// A sheet drawn to grey pixels by poppler, as a PGM file's samples.
std::vector<unsigned char> drawn_sheet(const std::string& pdf, int& width, int& height) {
    // Without an output name pdftoppm writes the picture to standard output, which run_command
    // returns. At 100 dots per inch a Letter sheet is 850 by 1100 samples of one byte.
    TempFile file(".pdf");
    file.write(pdf);
    const std::string pgm = run_command("pdftoppm -r 100 -gray -f 1 -l 1 '" + file.path() + "'");
    std::istringstream in(pgm);
    std::string magic;
    int most = 0;
    in >> magic >> width >> height >> most;
    in.get();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    EXPECT_EQ(magic, "P5");
    // A picture cut short would leave the remaining samples at 0, which is black, so the number of
    // bytes read is checked as well.
    EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(pixels.size()));
    return pixels;
}

} // namespace

// Marlowen's own form prints the sheets its earlier PDFs printed (drawn by
// cairo, kept in the golden file): the same glyphs in the same places, pixel
// for pixel but for the edges that anti-aliasing shades a little otherwise.
// The code of form 2 stands where those sheets were blank paper: in the
// corner right of the text block and above the bottom margin.
TEST(pdf_document, the_sheets_look_as_the_pdfs_of_earlier_versions_did) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.format = DocumentFormat::Pdf;
    // Size, paper, seed and list have to match those of the kept file, or every glyph would
    // differ.
    request.options.font_size = FontSize::Pt8;
    request.options.paper = Paper::Letter;
    request.lists = {{1, {"A", "SRS", "30", "5", "No", "", "", ""}}};
    int width = 0, height = 0, kept_width = 0, kept_height = 0;
    const std::vector<unsigned char> kept =
        drawn_sheet(golden("pdf/srs_30_sheets_and_fonts.pdf"), kept_width, kept_height);
    const PdfGeometry geometry = pdf_geometry(request.options);
    const SheetRect block = pdf_text_block(geometry);
    // The width of the strip between the text block and the right margin. The same length is used
    // upwards from the bottom margin, which makes the corner a square.
    const double corner_side = geometry.sheet_width - kPdfSmallestMargin - block.right;
    // At 100 dpi, from points.
    const auto pixel = [](double points) { return static_cast<int>(points * 100 / 72); };
    // pixel() rounds down, so 612 points give 850. For the left and top edges this moves the
    // border outwards, and a pixel cut by the edge counts as part of the corner.
    const int corner_left = pixel(block.right);
    const int corner_top = pixel(geometry.sheet_height - kPdfSmallestMargin - corner_side);
    for (const bool coded : {false, true}) {
        SCOPED_TRACE(coded ? "form 2" : "form 1");
        request.options.sheet_code = coded;
        const std::vector<unsigned char> now =
            drawn_sheet(write_form(request, DocumentFormat::Pdf), width, height);
        // Both pictures are walked with one index, so differing sizes would compare unrelated
        // pixels or read past the end.
        ASSERT_EQ(width, kept_width);
        ASSERT_EQ(height, kept_height);
        size_t inked = 0, apart = 0, kept_in_corner = 0, coded_in_corner = 0;
        for (size_t k = 0; k < now.size(); ++k) {
            // Samples run row by row: at a width of 850, index 1000 is column 150 of row 1. Only
            // the left and top borders are tested, so the corner region reaches to the sheet's
            // edges.
            const bool corner = static_cast<int>(k % static_cast<size_t>(width)) >= corner_left &&
                                static_cast<int>(k / static_cast<size_t>(width)) >= corner_top;
            inked += kept[k] < 128;
            // The corner is counted by itself and left out of the comparison, since the code of
            // form 2 is a wanted difference there.
            if (corner) {
                kept_in_corner += kept[k] < 128;
                coded_in_corner += now[k] < 128;
                continue;
            }
            // Only a difference of more than 90 of the 255 grey steps counts: 128 against 40
            // passes as edge shading, 200 against 100 does not.
            apart += std::abs(static_cast<int>(now[k]) - static_cast<int>(kept[k])) > 90;
        }
        EXPECT_EQ(kept_in_corner, 0u);
        if (coded) {
            EXPECT_GT(coded_in_corner, 1000u);
        } else {
            EXPECT_EQ(coded_in_corner, 0u);
        }
        // Two blank sheets would also have no pixel apart, so the kept sheet must show a fair
        // amount of ink for the next check to mean anything.
        EXPECT_GT(inked, 1000u);
        EXPECT_EQ(apart, 0u);
    }
}

// An independent reader finds no fault in the file's structure or streams,
// whatever the paper, layout and IDs (escaped bytes among the glyph codes,
// characters beyond Latin, a narrowed heading).
TEST(pdf_document, qpdf_finds_no_fault_in_its_structure_or_streams) {
    struct Case {
        const char* what;
        const char* project_id;
        // A std::string rather than a pointer because one case builds its ID at run time, and a
        // pointer into that temporary would dangle.
        std::string list_id;
        OutputOptions options;
    };
    OutputOptions a4_landscape;
    a4_landscape.paper = Paper::A4;
    a4_landscape.layout = PageLayout::Landscape;
    OutputOptions letter_8;
    letter_8.paper = Paper::Letter;
    letter_8.font_size = FontSize::Pt8;
    // Parentheses and the backslash have a meaning of their own inside PDF strings, so the second
    // case puts them into the project ID together with letters outside ASCII.
    const Case cases[] = {
        {"plain IDs on Letter", "P1", "A", letter_8},
        {"accents, Greek and Cyrillic on A4", "For\xC3\xAAt \xCE\xA9 (N) \\",
         "\xD0\x9B\xD0\xB5\xD1\x81", a4_landscape},
        {"a heading narrowed to fit", "P", std::string(250, 'W'), letter_8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentRequest request;
        request.project_id = c.project_id;
        request.seed = 5000;
        request.options = c.options;
        request.lists = {{1, {c.list_id, "SRS", "1200", "7", "No", "", "", ""}},
                         {2, {c.list_id, "3P", "300", "40", "", "1000", "50", "30"}}};
        TempFile pdf(".pdf");
        pdf.write(write_form(request, DocumentFormat::Pdf));
        // Starts at a value that fails the check, so a status that was not set cannot pass for
        // success.
        int status = -1;
        // Error output is merged into the text, so a failing test shows qpdf's own messages.
        const std::string check = run_command("qpdf --check '" + pdf.path() + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << check;
        EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos)
            << check;
    }
}
