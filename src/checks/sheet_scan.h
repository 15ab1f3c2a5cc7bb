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

// The report of check-sheets for the files named: a line per sheet found
// ("FILE: genuine: page 2 of 3 of list ...", or NOT genuine with what
// differs), or per file without one ("FILE: no code of a sheet could be
// read") or that cannot be read. True when every file holds a sheet and
// every sheet is genuine.
// `progress` is told each file as it begins; false stops.
bool check_scanned_sheets(const std::vector<std::string>& paths, std::string& report,
                          const std::function<bool(size_t done, size_t total)>& progress = {});
