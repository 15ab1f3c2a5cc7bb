#pragma once

#include <string>
#include <vector>

#include "checks/scan_image.h"
#include "checks/sheet_check.h"

// What a scanned sheet prints, held against the genuine page its code names:
// the genuine page is laid over the scan by the code's corners (then by the
// entries themselves), and every entry's number and mark are read by the
// glyphs of the sheet's own font (Liberation Mono, drawn by FreeType). The
// crew's marks in the writing spaces and margins are not looked at; nor are
// the heading, parameter and summary lines.

struct EntryDifference {
    int line = 0;            // of the page, from 1
    int entry = 0;           // of the page, from 1, as the crew counts them
    std::string printed;     // as read from the scan; "?" for a glyph none of the font's
    std::string genuine;     // as the seed gives it
    bool unreadable = false; // differs only by glyphs none of the font's
};

struct SheetComparison {
    bool compared = false;
    std::string why_not; // when not compared
    int entries = 0;     // entries compared
    std::vector<EntryDifference> differences;
};

// `corners`: the code's corners in the image, clockwise from the top-left
// of the symbol as the sheet stands.
SheetComparison compare_scanned_sheet(const GreyImage& image, const SheetCheck& check,
                                      const int corners[4][2]);
