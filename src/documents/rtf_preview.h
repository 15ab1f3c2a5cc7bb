#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/document_bytes.h"

// A document as the crew reads it, for showing on screen: runs of text with
// the document's bold and red, "\n" where it breaks a line, and a run marked
// as a page break where it starts a new page.
struct PreviewRun {
    std::string text; // UTF-8
    bool bold = false;
    bool red = false;
    bool page_break = false; // no text; the next page starts here
};

struct RtfPreview {
    std::vector<PreviewRun> runs;
    int pages_shown = 0;    // pages begun within the preview
    bool truncated = false; // the document goes on beyond the preview
};

// Reads the Rich Text Format that the list writers produce (groups, \b, \cf,
// \line, \page, escaped characters; everything else is passed over) and stops
// at the first page break after `max_chars` characters of text, so that a
// huge document costs no more than its first pages. Its characters are read
// as verify reads them.
RtfPreview rtf_preview(DocumentBytes& bytes, std::size_t max_chars);
