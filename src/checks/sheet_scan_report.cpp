/*
 * Turns scanned files into report lines and one overall verdict. Each path is sent by its first
 * bytes either to the PDF reader, which takes one JPEG at a time, or to the reader of a single
 * image; both end in check_image, which words each sheet and passes it to `say` at once. The
 * verdicts are joined on the way back, so one bad sheet, image or file makes the result false
 * while the rest are still read and reported.
 */
#include "checks/sheet_scan.h"

#include <algorithm>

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
    // Tested before the differences: a sheet that was not compared may have none listed, and would
    // otherwise read as fully genuine.
    if (!c.compared)
        return "genuine code, entries not compared (" + c.why_not + "): " + sheet.check.name + "\n";
    if (c.differences.empty())
        return "genuine: " + sheet.check.name + ": its code and the numbers and marks of its " +
               entries + " are as the seed gives them\n";
    // The list is not empty here, so all_of cannot be true for want of entries. One entry that was
    // read and differs is enough for NOT genuine: of 3 differences with 2 unreadable, the sheet is
    // NOT genuine and all 3 are counted.
    const bool only_unreadable = std::all_of(c.differences.begin(), c.differences.end(),
                                             [](const EntryDifference& d) { return d.unreadable; });
    std::string text =
        only_unreadable
            ? "not checked in full: " + sheet.check.name + ": its code is genuine, but " +
                  std::to_string(c.differences.size()) + " of its " + entries +
                  " could not be read (a stain or a mark over them?):\n"
            : "NOT genuine: " + sheet.check.name + ": " + std::to_string(c.differences.size()) +
                  " of its " + entries + " differ from what the seed gives:\n";
    // With 23 differences, 20 are named and the line after them says "and 3 more".
    for (size_t k = 0; k < c.differences.size() && k < kEntriesNamed; ++k) {
        const EntryDifference& d = c.differences[k];
        text += "  entry " + std::to_string(d.entry) + " (line " + std::to_string(d.line) +
                "): printed \"" + d.printed + "\", the seed gives \"" + d.genuine + "\"\n";
    }
    if (c.differences.size() > kEntriesNamed)
        text += "  and " + std::to_string(c.differences.size() - kEntriesNamed) + " more\n";
    return text;
}

// Whether the file at `path` begins as a PDF does.
bool begins_as_pdf(const std::string& path) {
    // A file that cannot be opened gives false too, so it goes on to read_scan_image, whose error
    // is then reported.
    DocumentBytesInFile file;
    InputFileFailure failure;
    return file.open(path, failure) && file.view(0, 5) == "%PDF-";
}

using Say = std::function<void(const SheetReport&)>;

// The sheets of one image, said of `where`; true when there are some and
// every one is genuine.
bool check_image(const GreyImage& image, SheetReport where, const Say& say) {
    const std::vector<ScannedSheet> sheets = scanned_sheets(image);
    if (sheets.empty()) {
        where.text = "no code of a sheet could be read\n";
        say(where);
        return false;
    }
    bool genuine = true;
    // `where` is this function's own copy: its text is replaced for each sheet, while the file
    // name and image number stay.
    for (const ScannedSheet& sheet : sheets) {
        where.text = scanned_sheet_text(sheet);
        say(where);
        // Stricter than the code's verdict alone: a genuine code whose entries were not compared,
        // or could not all be read, still makes the image fail.
        genuine = genuine && sheet.check.verdict == SheetVerdict::Genuine &&
                  sheet.comparison.compared && sheet.comparison.differences.empty();
    }
    return genuine;
}

bool check_pdf_of_scans(const std::string& path, const std::string& name, const Say& say,
                        const std::function<bool()>& go_on) {
    DocumentBytesInFile pdf;
    InputFileFailure failure;
    if (!pdf.open(path, failure)) {
        say({name, 0, "it cannot be read: " + input_file_failure_text(failure) + "\n"});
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
            // Images are numbered from 1, so 0 after the whole pass means that none was met.
            images = number;
            GreyImage image;
            std::string problem;
            // An image that cannot be decoded fails the file, but returning true lets the images
            // after it be read.
            if (!read_scan_bytes(jpeg, image, problem)) {
                say({name, number, problem + "\n"});
                genuine = false;
                return true;
            }
            // The call stands left of && so that it still runs, and reports its sheets, after an
            // earlier image has failed.
            genuine = check_image(image, {name, number, ""}, say) && genuine;
            return true;
        },
        error);
    if (!whole) {
        say({name, 0, error + "\n"});
        return false;
    }
    // Without this a PDF holding no scans would return the initial true.
    if (images == 0) {
        say({name, 0,
             "no scanned page (a JPEG image) was found in the PDF; a PDF Marlowen wrote is "
             "proven with verify\n"});
        return false;
    }
    return genuine;
}

} // namespace

std::string sheet_report_text(const SheetReport& report) {
    return report.file + (report.image ? ", image " + std::to_string(report.image) : "") + ": " +
           report.text;
}

bool check_scanned_sheets(const std::vector<std::string>& paths, const Say& say,
                          const std::function<bool()>& go_on) {
    bool all_genuine = true;
    for (const std::string& path : paths) {
        // A stop gives false even when every sheet so far was genuine, since the remaining files
        // were not looked at. An empty `go_on` means there is nothing to ask.
        if (go_on && !go_on())
            return false;
        // Only messages use `name`; the file is opened by `path` as it was given.
        const std::string name = message_text(path);
        if (!sheet_scans_readable()) {
            say({name, 0,
                 "this build of Marlowen cannot read scanned sheets (it has no reader of images "
                 "and QR codes)\n"});
            all_genuine = false;
            continue;
        }
        // A PDF of scans is read a page image at a time; an image whole.
        if (begins_as_pdf(path)) {
            all_genuine = check_pdf_of_scans(path, name, say, go_on) && all_genuine;
            continue;
        }
        GreyImage image;
        std::string error;
        if (!read_scan_image(path, image, error)) {
            say({name, 0, error + "\n"});
            all_genuine = false;
            continue;
        }
        all_genuine = check_image(image, {name, 0, ""}, say) && all_genuine;
    }
    return all_genuine;
}
