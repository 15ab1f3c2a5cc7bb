#pragma once

#include <functional>
#include <string>
#include <vector>

#include "checks/scan_image.h"
#include "checks/sheet_check.h"

// Scanned or photographed sheets: every code found in an image, read and
// checked (sheet_check.h). What the sheet prints around its code is not yet
// held against the genuine page.

// Whether this build reads scans at all: a build without the image and QR
// readers (the Windows one, for now) does not.
bool sheet_scans_readable();

struct ScannedSheet {
    // Where its code stands in the image, in pixels: the corners clockwise
    // from the top-left as the sheet stands.
    int corners[4][2] = {};
    SheetCheck check;
};

// The sheets of one image, in the order the codes are found; none when no
// code could be read.
std::vector<ScannedSheet> scanned_sheets(const GreyImage& image);

// The report of check-sheets for the files named: a line per sheet found
// ("FILE: genuine code: page 2 of 3 of list ..."), or per file without one
// ("FILE: no code of a sheet could be read") or that cannot be read. True
// when every file holds a sheet and every sheet's code is genuine.
// `progress` is told each file as it begins; false stops.
bool check_scanned_sheets(const std::vector<std::string>& paths, std::string& report,
                          const std::function<bool(size_t done, size_t total)>& progress = {});
