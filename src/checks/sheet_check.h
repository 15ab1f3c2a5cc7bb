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
    NotACode,   // not a code Marlowen writes
};

struct SheetCheck {
    SheetVerdict verdict = SheetVerdict::NotACode;
    // What the code names: "page 2 of 3 of list "A" of project "North
    // Block", seed 5000" (empty for NotACode).
    std::string name;
    std::string why; // NotGenuine and NotACode: what is wrong with it
    // Genuine: what the code says, and the genuine page, to hold what the
    // sheet prints against.
    SheetCodeText code;
    TextPage page;
};

SheetCheck check_sheet_code(std::string_view code_text);

// One line for a report: "genuine: page 2 of 3 of list ..." or "NOT
// genuine: ..." or "not a code of Marlowen's: ...".
std::string sheet_check_text(const SheetCheck& check);
