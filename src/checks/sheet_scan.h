#pragma once

#include <functional>
#include <string>
#include <vector>

#include "checks/scan_image.h"
#include "checks/sheet_check.h"
#include "checks/sheet_compare.h"

// Scanned or photographed sheets: every code found in an image, read and
// checked (sheet_check.h), and the entries of each sheet whose code is
// genuine held against the genuine page (sheet_compare.h).

// Whether this build reads scans at all: a build without the image and QR
// readers (the Windows one, for now) does not.
bool sheet_scans_readable();

struct ScannedSheet {
    // Where its code stands in the image, in pixels: the corners clockwise
    // from the top-left as the sheet stands.
    int corners[4][2] = {};
    SheetCheck check;
    SheetComparison comparison; // of a sheet whose code is genuine
};

// The sheets of one image, in the order the codes are found; none when no
// code could be read.
std::vector<ScannedSheet> scanned_sheets(const GreyImage& image);

// What check-sheets says of one sheet, or of a file or page image without
// one: "genuine: page 2 of 3 of list ...", NOT genuine with the entries
// that differ, "no code of a sheet could be read", why it cannot be read.
struct SheetReport {
    std::string file; // as named, fit for a message
    size_t image = 0; // a PDF's page image, from 1; 0 for an image file or a file as a whole
    std::string text; // its lines, each ending in a line feed
};
// "FILE: ..." or "FILE, image 4: ...".
std::string sheet_report_text(const SheetReport& report);

// check-sheets for the files named: PNG or JPEG scans and photos, or PDFs
// of JPEG scans as scanners write them. Each sheet found is said through
// `say` as soon as it is read, and each file or page image without one.
// True when every file holds a sheet and every sheet is genuine. `go_on` is
// asked before each image; false stops.
bool check_scanned_sheets(const std::vector<std::string>& paths,
                          const std::function<void(const SheetReport& said)>& say,
                          const std::function<bool()>& go_on = {});
