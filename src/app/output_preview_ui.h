#pragma once

#include <cstddef>
#include <iosfwd>

class wxString;
class wxTextCtrl;

// About twenty pages of text: enough to check a document on screen, small
// enough that the text area stays quick however large the document is.
constexpr std::size_t kPreviewChars = 100000;

// Replaces the text of `area` with the document at `path` as the crew will
// read it: line and page breaks as breaks, bold and red as in the document,
// in a fixed-pitch font. A very large document shows its first pages and a
// note that the whole of it is in the file.
void show_document_preview(wxTextCtrl* area, const wxString& path,
                           std::size_t max_chars = kPreviewChars);

// The same for a document's RTF read from `rtf`; `path` names the file in
// the note on a shortened preview.
void show_document_preview(wxTextCtrl* area, std::istream& rtf, const wxString& path,
                           std::size_t max_chars = kPreviewChars);
