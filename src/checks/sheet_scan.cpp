/*
 * Finds the QR codes in a grey image with ZXing and makes one ScannedSheet of each valid result.
 * The code's bytes are checked first, and the image is held against the page only when that check
 * says genuine, since the comparison starts from the check's own result.
 */
#include "checks/sheet_scan.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

bool sheet_scans_readable() {
    return true;
}

std::vector<ScannedSheet> scanned_sheets(const GreyImage& image) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // A photo is seldom square to the sheet, and a scan may be upside down.
    hints.setTryRotate(true);
    hints.setTryHarder(true);
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                                ZXing::ImageFormat::Lum);
    std::vector<ScannedSheet> sheets;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        ScannedSheet sheet;
        const ZXing::ByteArray& bytes = result.bytes();
        sheet.check = check_sheet_code(std::string(bytes.begin(), bytes.end()));
        const ZXing::Position& position = result.position();
        for (int k = 0; k < 4; ++k) {
            sheet.corners[k][0] = position[k].x;
            sheet.corners[k][1] = position[k].y;
        }
        // For any other verdict `comparison` keeps its default value, so a reader must look at the
        // verdict first.
        if (sheet.check.verdict == SheetVerdict::Genuine)
            sheet.comparison = compare_scanned_sheet(image, sheet.check, sheet.corners);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}
