#pragma once

#include <cstdint>
#include <vector>

#include "documents/document.h"
#include "documents/page_lines.h"

// The sheets of a prepared document (what the PDF draws, sheet for sheet)
// found one at a time without laying out those before: a printout of a
// million entries shows its first page at once and its last without keeping
// thousands of sheets.

// Sheets a list fills: its pages; an SRS list without entries still fills
// one with its all-pages line, a 3P list none.
int64_t list_sheet_count(const ListParameters& list, const OutputOptions& options);

// The same for each list of `prepared`.
std::vector<int64_t> list_sheet_counts(const DocumentRequest& request,
                                       const PreparedDocument& prepared);

// Which page of which list a sheet of the document is.
struct SheetOfList {
    size_t list = 0;   // in prepared.lists
    int64_t page = 0;  // from 1
    int64_t pages = 0; // the list's
};
// Sheet `sheet` (0-based); false past the document's last.
bool sheet_of_list(const DocumentRequest& request, const PreparedDocument& prepared, int64_t sheet,
                   SheetOfList& place);

// All sheets of the document, counted without writing it.
int64_t document_sheet_count(const DocumentRequest& request, const PreparedDocument& prepared);

// Sheets `first` (0-based) to `first + count - 1`, or fewer at the end of
// the document. The lists before the one that holds `first` are not written
// at all; its pages before `first` are drawn (their numbers decide later
// pages) but not laid out. Empty when `progress` asked to stop (`cancelled`
// then set).
std::vector<TextPage> document_sheets(const DocumentRequest& request,
                                      const PreparedDocument& prepared, int64_t first,
                                      int64_t count, const DocumentProgress& progress,
                                      bool& cancelled);

// Keeps a run of sheets around the last one asked for, so a printout going
// page by page writes the document again only once every `run` sheets.
class SheetCache {
public:
    SheetCache(const DocumentRequest& request, const PreparedDocument& prepared, int64_t run);

    int64_t sheet_count() const { return m_count; }
    // Sheet `index` (0-based), or null when it does not exist or the
    // progress callback stopped the run.
    const TextPage* sheet(int64_t index, const DocumentProgress& progress = {});
    void set_run(int64_t run) { m_run = run > 0 ? run : 1; }

private:
    const DocumentRequest& m_request;
    const PreparedDocument& m_prepared;
    int64_t m_count = 0;
    int64_t m_run = 1;
    int64_t m_first = 0;
    std::vector<TextPage> m_sheets;
};
