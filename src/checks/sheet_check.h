#pragma once

#include <string>
#include <string_view>

#include "documents/document.h"
#include "documents/page_lines.h"
#include "documents/sheet_code.h"

// A sheet in hand, by its code: the page the code names is written again
// from its seed and list, and the code's digest held against that page. A
// code that reads but names no page its seed gives, or whose digest is not
// that page's, is no genuine sheet's code.

enum class SheetVerdict {
    Genuine,    // the code is the one Marlowen draws on that page
    NotGenuine, // a code of Marlowen's form that no genuine sheet carries
    Unchecked,  // a page too far into its list to be written again here
    NotACode,   // not a code Marlowen writes
};

// A page is written again from its list's first entry, so a code naming a
// page after more entries than this is not checked: any text can stand in a
// code, and one claiming page 20,000,000 of a list must not hold the check
// for minutes. (A genuine list this long has 200,000 pages and more.)
constexpr int64_t kSheetCheckEntriesBefore = 100'000'000;

struct SheetCheck {
    SheetVerdict verdict = SheetVerdict::NotACode;
    // What the code names: "page 2 of 3 of list "A" of project "North
    // Block", seed 5000" (empty for NotACode).
    std::string name;
    std::string why;  // NotGenuine and NotACode: what is wrong with it
    std::string text; // the code's text, as read
    // Genuine: what the code says, and the genuine page, to hold what the
    // sheet prints against.
    SheetCodeText code;
    TextPage page;
};

SheetCheck check_sheet_code(std::string_view code_text);

// One line for a report: "genuine code: page 2 of 3 of list ..." or "NOT
// genuine: ...", "not checked: ..." or "not a code of Marlowen's: ...".
std::string sheet_check_text(const SheetCheck& check);
