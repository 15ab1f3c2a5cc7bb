#include "checks/sheet_scan.h"

#include "common/text_encoding.h"

bool check_scanned_sheets(const std::vector<std::string>& paths, std::string& report,
                          const std::function<bool(size_t done, size_t total)>& progress) {
    bool all_genuine = true;
    for (size_t k = 0; k < paths.size(); ++k) {
        if (progress && !progress(k, paths.size()))
            return false;
        const std::string name = message_text(paths[k]) + ": ";
        if (!sheet_scans_readable()) {
            report += name +
                      "this build of Marlowen cannot read scanned sheets (it has no reader of "
                      "images and QR codes)\n";
            all_genuine = false;
            continue;
        }
        GreyImage image;
        std::string error;
        if (!read_scan_image(paths[k], image, error)) {
            report += name + error + "\n";
            all_genuine = false;
            continue;
        }
        const std::vector<ScannedSheet> sheets = scanned_sheets(image);
        if (sheets.empty()) {
            report += name + "no code of a sheet could be read\n";
            all_genuine = false;
        }
        for (const ScannedSheet& sheet : sheets) {
            report += name + sheet_check_text(sheet.check) + "\n";
            all_genuine = all_genuine && sheet.check.verdict == SheetVerdict::Genuine;
        }
    }
    if (progress)
        progress(paths.size(), paths.size());
    return all_genuine;
}
