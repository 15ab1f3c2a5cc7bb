#include "checks/sheet_scan.h"

#include <algorithm>

#include "common/text_encoding.h"

namespace {

// At most this many differing entries are named; the rest are counted.
constexpr size_t kEntriesNamed = 20;

std::string scanned_sheet_text(const ScannedSheet& sheet) {
    if (sheet.check.verdict != SheetVerdict::Genuine)
        return sheet_check_text(sheet.check) + "\n";
    const SheetComparison& c = sheet.comparison;
    const std::string entries =
        std::to_string(c.entries) + (c.entries == 1 ? " entry" : " entries");
    if (!c.compared)
        return "genuine code, entries not compared (" + c.why_not + "): " + sheet.check.name + "\n";
    if (c.differences.empty())
        return "genuine: " + sheet.check.name + ": its code and the numbers and marks of its " +
               entries + " are as the seed gives them\n";
    const bool only_unreadable = std::all_of(c.differences.begin(), c.differences.end(),
                                             [](const EntryDifference& d) { return d.unreadable; });
    std::string text =
        only_unreadable
            ? "not checked in full: " + sheet.check.name + ": its code is genuine, but " +
                  std::to_string(c.differences.size()) + " of its " + entries +
                  " could not be read (a stain or a mark over them?):\n"
            : "NOT genuine: " + sheet.check.name + ": " + std::to_string(c.differences.size()) +
                  " of its " + entries + " differ from what the seed gives:\n";
    for (size_t k = 0; k < c.differences.size() && k < kEntriesNamed; ++k) {
        const EntryDifference& d = c.differences[k];
        text += "  entry " + std::to_string(d.entry) + " (line " + std::to_string(d.line) +
                "): printed \"" + d.printed + "\", the seed gives \"" + d.genuine + "\"\n";
    }
    if (c.differences.size() > kEntriesNamed)
        text += "  and " + std::to_string(c.differences.size() - kEntriesNamed) + " more\n";
    return text;
}

} // namespace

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
            report += name + scanned_sheet_text(sheet);
            all_genuine = all_genuine && sheet.check.verdict == SheetVerdict::Genuine &&
                          sheet.comparison.compared && sheet.comparison.differences.empty();
        }
    }
    if (progress)
        progress(paths.size(), paths.size());
    return all_genuine;
}
