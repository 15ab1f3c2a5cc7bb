// The codes on a PDF's sheets as a reader of QR codes takes them from the
// drawn sheets: ZXing (another library than the one that made them) reads
// each sheet drawn by poppler, at the resolution of a plain office scan.
#include <gtest/gtest.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <sstream>

#include "documents/document_sheets.h"
#include "documents/pdf_document.h"
#include "documents/sheet_code.h"
#include "pdf_reading.h"
#include "pdf_request.h"

namespace {

using pdf_reading::run_command;
using pdf_reading::TempFile;

// Sheet `sheet` (1-based) drawn in grey at `dpi`, read by ZXing: the code's
// text, or "" when it found none.
std::string code_read(const std::string& pdf_path, int sheet, int dpi) {
    const std::string pgm =
        run_command("pdftoppm -r " + std::to_string(dpi) + " -gray -f " + std::to_string(sheet) +
                    " -l " + std::to_string(sheet) + " '" + pdf_path + "'");
    std::istringstream in(pgm);
    std::string magic;
    int width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    in.get();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    if (magic != "P5" || in.gcount() != static_cast<std::streamsize>(pixels.size()))
        return "";
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result =
        ZXing::ReadBarcode({pixels.data(), width, height, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid())
        return "";
    const ZXing::ByteArray& bytes = result.bytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// Every sheet's code reads back as the text the writer gave it for that
// sheet, in every layout and with the longest IDs, from a drawing of 150
// dots an inch.
TEST(sheet_code_reading, every_sheet_s_code_reads_back_as_its_page_s_text) {
    OutputOptions letter_8;
    letter_8.font_size = FontSize::Pt8;
    OutputOptions a4_landscape_12;
    a4_landscape_12.paper = Paper::A4;
    a4_landscape_12.layout = PageLayout::Landscape;
    a4_landscape_12.font_size = FontSize::Pt12;
    a4_landscape_12.writing_space = false;
    struct Case {
        const char* what;
        DocumentRequest request;
    };
    const Case cases[] = {
        {"Letter portrait 8 pt, SRS and 3P",
         pdf_request_of("North Block",
                        {{"A", "SRS", "1200", "5", "Yes", "", "", ""},
                         {"B", "3P", "300", "50", "", "1000", "20", "20"}},
                        letter_8)},
        {"A4 landscape 12 pt, IDs of 250 letters and beyond ASCII",
         pdf_request_of(std::string(250, 'W'),
                        {{"\xD0\x9B\xD0\xB5\xD1\x81-1", "SRS", "721", "10", "No", "", "", ""},
                         {std::string(250, 'W'), "3P", "40", "33", "", "1000", "50", "30"}},
                        a4_landscape_12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreparedDocument prepared;
        ASSERT_EQ(prepare_document(c.request, prepared), "");
        std::ostringstream out;
        std::string error;
        ASSERT_EQ(write_pdf_document(out, c.request, prepared, error), DocumentResult::Written)
            << error;
        TempFile file(".pdf");
        file.write(out.str());
        bool cancelled = false;
        const std::vector<TextPage> sheets = document_sheets(
            c.request, prepared, 0, document_sheet_count(c.request, prepared), {}, cancelled);
        int sheet = 0;
        for (const ListParameters& list : prepared.lists) {
            const int64_t pages = list_sheet_count(list, c.request.options);
            for (int64_t page = 1; page <= pages; ++page, ++sheet) {
                SCOPED_TRACE("sheet " + std::to_string(sheet + 1));
                EXPECT_EQ(code_read(file.path(), sheet + 1, 150),
                          sheet_code_text(c.request, list, page, pages,
                                          sheets[static_cast<size_t>(sheet)]));
            }
        }
        EXPECT_EQ(sheet, static_cast<int>(sheets.size()));
    }
}
