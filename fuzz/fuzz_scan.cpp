// Any bytes given as a scan (a PNG's or JPEG's first bytes put before them
// too), or as a PDF of scans, end in a verdict for each code found, or
// none, never a crash or a hang: the image readers, the PDF's page images,
// the code finder and the reading of entries all see them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "checks/scan_pdf.h"
#include "checks/sheet_scan.h"

namespace {

void check(const std::string& scan) {
    GreyImage image;
    std::string error;
    if (read_scan_bytes(scan, image, error))
        for (const ScannedSheet& sheet : scanned_sheets(image))
            (void)sheet_check_text(sheet.check);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& scan : {bytes, std::string("\x89PNG\r\n\x1A\n", 8) + bytes,
                                    std::string("\xFF\xD8\xFF", 3) + bytes})
        check(scan);
    DocumentBytesInMemory pdf(bytes);
    std::string error;
    each_pdf_scan(
        pdf,
        [](const std::string& jpeg, size_t) {
            check(jpeg);
            return true;
        },
        error);
    return 0;
}
