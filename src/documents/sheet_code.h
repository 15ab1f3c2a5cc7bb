#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "documents/document.h"
#include "documents/page_lines.h"
#include "documents/pdf_layout.h"

// The code on a sheet of form 2: a QR code naming the page it stands on, so
// that a sheet in hand, or a scan of it, can be written again from its seed
// and held against the genuine page.
//
// Its text is the PDF record's words for that one page: the form, seed,
// options and project ID, the list, then "page P of N" (its place among the
// list's sheets) and "text XXXXXXXX", the sheet's digest (sheet_text_digest)
// in upper-case hex, e.g.
// "Marlowen form 2; seed 5000; Portrait; 10 pt; Letter; colour; writing
// space; obscured; project North%20Block; SRS A 1500 10 block; page 1 of 3;
// text 0C3D2A91". An ID whose escaped text passes kSheetCodeIdLimit
// characters is cut after its last whole character there and ends in "*", which
// the escaping never writes, so that any heading's code stays a code a
// phone can read.
//
// Every free choice of the code is fixed, so its modules follow from its
// text by the QR standard alone, whatever library draws them: one segment in
// byte mode, error correction level M, mask pattern 0, and the smallest
// version that holds the text.

constexpr size_t kSheetCodeIdLimit = 100;

// The CRC-32 (zlib's) of a sheet's lines after its heading (text_page_lines
// but the first) joined by line feeds: the heading is the IDs, which the
// code names itself, so a code whose IDs were cut still binds every line
// that holds a figure.
uint32_t sheet_text_digest(const TextPage& sheet);

std::string sheet_code_text(const DocumentRequest& request, const ListParameters& list,
                            int64_t page, int64_t pages, const TextPage& sheet);

// What a code's text says, read back: the request of its one list (a row
// numbered 1), its page among the list's sheets, and the digest of its text.
struct SheetCodeText {
    int form = 0;
    DocumentRequest request;
    int64_t page = 0;
    int64_t pages = 0;
    uint32_t digest = 0;
    bool ids_cut = false; // an ID ended in "*": the heading cannot be written again
};
// False, with `error` saying what is not as the writer writes it, for a
// text that is no sheet code of Marlowen's forms.
bool read_sheet_code_text(std::string_view text, SheetCodeText& code, std::string& error);

// The code's modules, row by row from the top; true is dark.
struct SheetCodeModules {
    int size = 0; // modules a side
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[static_cast<size_t>(y) * size + x]; }
};
SheetCodeModules sheet_code_modules(std::string_view text);

// The code's dark modules as runs along its rows, top row first: what the
// PDF fills and the printout paints.
struct SheetCodeRun {
    int row = 0;
    int first = 0; // module
    int end = 0;   // the module after the run's last
};
std::vector<SheetCodeRun> sheet_code_runs(const SheetCodeModules& code);

// Modules of blank paper the code keeps around it on every side.
constexpr int kSheetCodeQuietModules = 4;
// The largest module, in points (about half a millimetre): a phone reads
// it from arm's length, and a code of a short heading stays small.
constexpr double kSheetCodeLargestModule = 1.4;

// Where a code of `size` modules goes on `sheet`: in the column right of
// the text block, its right edge at the smallest margin from the sheet's
// edge, its modules as large as that column allows with the quiet zone
// clear of the text block (up to kSheetCodeLargestModule); as low as it can
// stand with its quiet zone clear of every line of the sheet that reaches
// into the column (a heading of long IDs, a summary of large figures), its
// bottom no lower than the smallest margin. Where no such place is left
// (no sheet Marlowen writes), the modules are halved until one is.
// Points from the sheet's top-left.
struct SheetCodePlace {
    SheetRect symbol;
    double module = 0;
};
SheetCodePlace sheet_code_place(const PdfGeometry& geometry, int size, const TextPage& sheet);
