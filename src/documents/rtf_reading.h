#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/document_bytes.h"
#include "sampling/output_options.h"

// Marlowen's RTF read back as pages of text, exactly in the form its writer
// writes: anything else is refused, named where it stands.

// One page of a document as its reader sees it: its lines of text (UTF-8),
// without the blanks at their ends and without blank lines at the page's end.
struct DocumentTextPage {
    std::vector<std::string> lines;
    // An RTF's first line: its bold runs, each as written (the project ID and
    // the list ID of a heading, each with the blank that ends it), which tell
    // where an ID holding " - List: " ends.
    std::vector<std::string> heading_bold;
    uint64_t rtf_begin = 0; // the page's bytes in an RTF document
    uint64_t rtf_end = 0;
    bool partial = false; // no lines kept; the page's bytes tell them
};

struct DocumentText {
    std::vector<DocumentTextPage> pages; // unless each was told to a PageRead
    // What an RTF tells of its options: the layout and font size of its head,
    // and whether any figure is red.
    OutputOptions options;
};

// The words every refusal of a document as not Marlowen's begins with.
inline constexpr const char* kNotMarlowen = "This is not a document Marlowen wrote: ";

// Told now and then how far a read has come (`done` of `total` bytes);
// returning false stops it between pages.
using RtfProgress = std::function<bool(uint64_t done, uint64_t total)>;

// Told each page as it is read, whole; the reader then lets it go, so a
// document of any size is read in the memory of one page. Returning false
// stops the read (as a progress that says stop does).
using PageRead = std::function<bool(const DocumentTextPage&)>;

// Reads an RTF document as Marlowen writes it: its head must be one of
// Marlowen's heads and its body only the text and control words the list
// writers produce, ending with the closing brace. Anything else (another
// program's RTF, a file cut short) is refused: false with `error` set.
// Stopped by `progress`: false with `error` empty.
bool read_marlowen_rtf(DocumentBytes& bytes, DocumentText& text, std::string& error,
                       const RtfProgress& progress = {}, const PageRead& on_page = {});
bool read_marlowen_rtf(const std::string& bytes, DocumentText& text, std::string& error,
                       const RtfProgress& progress = {}, const PageRead& on_page = {});

// A page's lines, read again from the document's bytes where they were not
// kept.
DocumentTextPage whole_page(DocumentBytes& bytes, const DocumentTextPage& page);
