// Scans and photos of sheets, made here from the program's own PDFs: drawn
// by poppler at 300 dots an inch, then turned, shrunk, blurred, speckled,
// lit unevenly and saved as JPEG by ImageMagick, some with a digit drawn
// over, a strip of another document pasted in, or a crew's writing in the
// writing spaces and margins. Each is read as check-sheets reads it.
#include <gtest/gtest.h>

#include <sstream>

#include "../documents/pdf_reading.h"
#include "checks/sheet_scan.h"
#include "documents/document_sheets.h"
#include "documents/pdf_document.h"
#include "documents/pdf_layout.h"
#include "golden/golden.h"

namespace {

using pdf_reading::run_command;
using pdf_reading::TempFile;

constexpr int kDpi = 300;

DocumentRequest request_of(int32_t seed, ListDefinition row) {
    DocumentRequest request;
    request.project_id = "North Block";
    request.seed = seed;
    request.format = DocumentFormat::Pdf;
    request.lists = {DocumentList{1, row}};
    return request;
}

// Sheet 1 of the request's PDF drawn at kDpi, as a PNG file.
void drawn(const DocumentRequest& request, const TempFile& png) {
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(write_pdf_document(out, request, prepared, error), DocumentResult::Written);
    TempFile pdf(".pdf");
    pdf.write(out.str());
    int status = 0;
    run_command("pdftoppm -r " + std::to_string(kDpi) + " -f 1 -l 1 -singlefile -png '" +
                    pdf.path() + "' '" + png.path().substr(0, png.path().size() - 4) + "'",
                &status);
    ASSERT_EQ(status, 0);
}

// Where entry `k` (0-based) of the first page stands in the drawing: its
// first character's pen and baseline, in pixels, and one column's width.
struct EntryPlace {
    double x = 0, baseline = 0, column = 0, font_pixels = 0;
};
EntryPlace entry_place(const DocumentRequest& request, ListKind kind, int k, int first_line,
                       int width) {
    const PdfGeometry g = pdf_geometry(request.options);
    const int per_line = page_shape(kind, request.options).entries_per_line;
    const double px = kDpi / 72.0;
    return {(g.left + (k % per_line) * width * g.advance) * px,
            (g.first_baseline + (first_line + k / per_line) * g.line_height) * px, g.advance * px,
            g.font_size * px};
}

std::string font_file() {
    return std::string(MARLOWEN_GOLDEN_DIR) + "/../../fonts/LiberationMono-Regular.ttf";
}

// An ImageMagick command on `from`, written to `to`.
void made(const std::string& from, const std::string& how, const std::string& to) {
    int status = 0;
    const std::string said =
        run_command("convert '" + from + "' " + how + " '" + to + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << said;
}

const char* const kPhoto =
    "-seed 7 -rotate 2 -resize 85% -blur 0x0.8 -attenuate 0.4 +noise Gaussian "
    "\\( +clone -sparse-color Barycentric '0,0 gray65 %w,%h white' \\) "
    "-compose Multiply -composite -quality 70";

std::string report_of(const std::string& path) {
    std::string report;
    check_scanned_sheets({path}, [&](const SheetReport& said) { report += said.text; });
    return report;
}

} // namespace

TEST(sheet_compare, scans_and_photos_are_named_genuine_or_by_the_entries_that_differ) {
    // SRS: 30 entries, 10 a line from line 5; entry 3 is " 20 *" (seed
    // 5000), its second digit in its third column.
    const ListDefinition srs = {"A", "SRS", "30", "5", "No", "", "", ""};
    const DocumentRequest request = request_of(5000, srs);
    TempFile scan(".png"), other(".png");
    drawn(request, scan);
    drawn(request_of(5001, srs), other);
    const EntryPlace third = entry_place(request, ListKind::Srs, 2, 4, 7);
    // Its second digit drawn over as another, as a pen would.
    const auto pen = [&](char digit) {
        std::ostringstream how;
        how << "-fill white -draw 'rectangle " << third.x + 2 * third.column << ","
            << third.baseline - third.font_pixels << " " << third.x + 3 * third.column << ","
            << third.baseline + third.font_pixels * 0.3 << "' -fill black -font '" << font_file()
            << "' -pointsize " << third.font_pixels << " -annotate +" << third.x + 2 * third.column
            << "+" << third.baseline << " " << digit;
        return how.str();
    };
    // Line 6 (entries 11 to 20) of the document of seed 5001 pasted in.
    const EntryPlace eleventh = entry_place(request, ListKind::Srs, 10, 4, 7);
    std::ostringstream strip;
    strip << "\\( '" << other.path() << "' -crop 2550x"
          << static_cast<int>(eleventh.font_pixels * 1.3) << "+0+"
          << static_cast<int>(eleventh.baseline - eleventh.font_pixels) << " \\) -geometry +0+"
          << static_cast<int>(eleventh.baseline - eleventh.font_pixels) << " -composite";

    // A stain over the same entry's digits; the top of the sheet cut off.
    std::ostringstream stain;
    stain << "-fill gray25 -draw 'circle " << third.x + 2 * third.column << ","
          << third.baseline - 0.35 * third.font_pixels << " "
          << third.x + 2 * third.column + 0.7 * third.font_pixels << ","
          << third.baseline - 0.35 * third.font_pixels << "'";
    TempFile photo(".jpg"), altered(".png"), altered_photo(".jpg"), eight(".png"), pasted(".png"),
        stained(".png"), cut(".png");
    made(scan.path(), stain.str(), stained.path());
    made(scan.path(), "-gravity south -crop 100%x60%+0+0 +repage", cut.path());
    made(scan.path(), kPhoto, photo.path());
    made(scan.path(), pen('7'), altered.path());
    made(scan.path(), pen('8'), eight.path());
    made(altered.path(), kPhoto, altered_photo.path());
    made(scan.path(), strip.str(), pasted.path());
    const std::string genuine =
        "genuine: page 1 of 1 of list \"A\" of project \"North Block\", seed 5000: its code and "
        "the numbers and marks of its 30 entries are as the seed gives them\n";
    const std::string one_digit =
        "NOT genuine: page 1 of 1 of list \"A\" of project \"North Block\", seed 5000: 1 of its "
        "30 entries differ from what the seed gives:\n"
        "  entry 3 (line 5): printed \"27 *\", the seed gives \"20 *\"\n";
    struct Case {
        const char* what;
        std::string file;
        std::string report;
    };
    const Case cases[] = {
        {"a scan as it comes", scan.path(), genuine},
        {"a photo", photo.path(), genuine},
        {"a digit drawn over", altered.path(), one_digit},
        {"a photo of a digit drawn over", altered_photo.path(), one_digit},
        // The nearest figures of the font to each other.
        {"a 0 drawn over as an 8", eight.path(),
         "NOT genuine: page 1 of 1 of list \"A\" of project \"North Block\", seed 5000: 1 of its "
         "30 entries differ from what the seed gives:\n"
         "  entry 3 (line 5): printed \"28 *\", the seed gives \"20 *\"\n"},
        {"a stain over an entry", stained.path(),
         "not checked in full: page 1 of 1 of list \"A\" of project \"North Block\", seed 5000: "
         "its code is genuine, but 1 of its 30 entries could not be read (a stain or a mark over "
         "them?):\n"
         "  entry 3 (line 5): printed \"?? *\", the seed gives \"20 *\"\n"},
        {"the top of the sheet cut off", cut.path(),
         "genuine code, entries not compared (the page is not whole in the image: its line 5 "
         "lies outside it): page 1 of 1 of list \"A\" of project \"North Block\", seed 5000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(report_of(c.file), c.report);
    }
    // The pasted strip: its line's entries are named, no other line's.
    const std::string report = report_of(pasted.path());
    EXPECT_EQ(report.rfind("NOT genuine: page 1 of 1 of list \"A\"", 0), 0u) << report;
    std::istringstream lines(report);
    std::string line;
    std::getline(lines, line);
    int named = 0;
    while (std::getline(lines, line)) {
        ++named;
        EXPECT_NE(line.find(" (line 6): "), std::string::npos) << line;
    }
    EXPECT_GE(named, 3) << report;
}

// A 3P sheet written on as a crew does, above the writing spaces' lines and
// in the margins, is still read as genuine: only the numbers and marks count.
TEST(sheet_compare, a_crew_s_writing_in_the_writing_spaces_and_margins_is_not_a_difference) {
    const DocumentRequest request =
        request_of(5000, {"B", "3P", "60", "50", "", "1000", "20", "20"});
    TempFile scan(".png"), written(".jpg");
    drawn(request, scan);
    std::ostringstream crew;
    crew << "-fill 'rgb(20,20,120)' -font '" << font_file() << "' -pointsize 40";
    for (int k = 0; k < 9; k += 4) {
        // Column 11 of the entry is within its writing space.
        const EntryPlace p = entry_place(request, ListKind::ThreeP, k, 5, 19);
        crew << " -annotate +" << p.x + 11 * p.column << "+" << p.baseline - 4 << " '1" << k
             << "4'";
    }
    crew << " -stroke 'rgb(20,20,120)' -strokewidth 4 -draw 'line 40,1200 120,1500'"
         << " -draw 'line 2400,600 2500,700' " << kPhoto;
    made(scan.path(), crew.str(), written.path());
    EXPECT_EQ(report_of(written.path()),
              "genuine: page 1 of 1 of list \"B\" of project \"North Block\", seed 5000: its code "
              "and the numbers and marks of its 60 entries are as the seed gives them\n");
}
