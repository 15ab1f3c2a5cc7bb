#include "checks/sheet_scan.h"

#include <algorithm>
#include <memory>

#include "checks/scan_pdf.h"
#include "common/document_bytes.h"
#include "common/text_encoding.h"
#include "common/whole_file.h"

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

namespace {

// The sheets of one image, said under `name`; true when there are some and
// every one is genuine.
bool check_image(const GreyImage& image, const std::string& name,
                 const std::function<void(const std::string&)>& say) {
    const std::vector<ScannedSheet> sheets = scanned_sheets(image);
    if (sheets.empty()) {
        say(name + "no code of a sheet could be read\n");
        return false;
    }
    bool genuine = true;
    for (const ScannedSheet& sheet : sheets) {
        say(name + scanned_sheet_text(sheet));
        genuine = genuine && sheet.check.verdict == SheetVerdict::Genuine &&
                  sheet.comparison.compared && sheet.comparison.differences.empty();
    }
    return genuine;
}

bool check_pdf_of_scans(const std::string& path, const std::string& name,
                        const std::function<void(const std::string&)>& say,
                        const std::function<bool()>& go_on) {
    DocumentBytesInFile pdf;
    InputFileFailure failure;
    if (!pdf.open(path, failure)) {
        say(name + ": it cannot be read: " + input_file_failure_text(failure) + "\n");
        return false;
    }
    bool genuine = true;
    size_t images = 0;
    std::string error;
    const bool whole = each_pdf_scan(
        pdf,
        [&](const std::string& jpeg, size_t number) {
            if (go_on && !go_on())
                return false;
            images = number;
            const std::string image_name = name + ", image " + std::to_string(number) + ": ";
            GreyImage image;
            std::string problem;
            if (!read_scan_bytes(jpeg, image, problem)) {
                say(image_name + problem + "\n");
                genuine = false;
                return true;
            }
            genuine = check_image(image, image_name, say) && genuine;
            return true;
        },
        error);
    if (!whole) {
        say(name + ": " + error + "\n");
        return false;
    }
    if (images == 0) {
        say(name + ": no scanned page (a JPEG image) was found in the PDF; a PDF Marlowen wrote "
                   "is proven with verify\n");
        return false;
    }
    return genuine;
}

} // namespace

bool check_scanned_sheets(const std::vector<std::string>& paths,
                          const std::function<void(const std::string& said)>& say,
                          const std::function<bool()>& go_on) {
    bool all_genuine = true;
    for (const std::string& path : paths) {
        if (go_on && !go_on())
            return false;
        const std::string name = message_text(path);
        if (!sheet_scans_readable()) {
            say(name + ": this build of Marlowen cannot read scanned sheets (it has no reader of "
                       "images and QR codes)\n");
            all_genuine = false;
            continue;
        }
        // A PDF of scans is read a page image at a time; an image whole.
        std::unique_ptr<DocumentBytesInFile> head = std::make_unique<DocumentBytesInFile>();
        InputFileFailure failure;
        if (head->open(path, failure) && head->view(0, 5) == "%PDF-") {
            head.reset();
            all_genuine = check_pdf_of_scans(path, name, say, go_on) && all_genuine;
            continue;
        }
        head.reset();
        GreyImage image;
        std::string error;
        if (!read_scan_image(path, image, error)) {
            say(name + ": " + error + "\n");
            all_genuine = false;
            continue;
        }
        all_genuine = check_image(image, name + ": ", say) && all_genuine;
    }
    return all_genuine;
}
