/*
 * Counts a document's sheets by arithmetic alone and lays out just the stretch asked for.
 * document_sheets picks the lists that overlap the stretch, then runs write_document_pages through
 * a SeekingSink, which drops the leading pages, into a PageLinesSink, which turns the rest into
 * TextPages. SheetCache keeps the latest stretch and calls document_sheets again when a sheet
 * outside it is wanted. The counts must agree with what the writers produce, or the skipping lands
 * on the wrong sheet.
 */
#include "documents/document_sheets.h"

#include <algorithm>

#include "sampling/page_shape.h"

int64_t list_sheet_count(const ListParameters& list, const OutputOptions& options) {
    const int32_t pages =
        list_page_count(list.entry_count, page_shape(list.kind, options).entries_per_page);
    // An SRS list without entries still prints its all-pages line.
    return pages == 0 && list.kind == ListKind::Srs ? 1 : pages;
}

namespace {

// Passes over the first pages of a run: the writer still draws them (their
// numbers decide the pages after them) but they are not laid out.
class SeekingSink : public PageSink {
public:
    SeekingSink(PageLinesSink& lines, int64_t skip) : m_lines(lines), m_skip(skip) {}
    void begin_list(const ListHeading& heading) override { m_lines.begin_list(heading); }
    bool page(const PageEvents& page) override {
        // Returning true keeps the writer going, so its generator moves on as if the page had been
        // laid out.
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        return m_lines.page(page);
    }

private:
    PageLinesSink& m_lines;
    int64_t m_skip;
};

} // namespace

std::vector<int64_t> list_sheet_counts(const DocumentRequest& request,
                                       const PreparedDocument& prepared) {
    std::vector<int64_t> counts;
    counts.reserve(prepared.lists.size());
    for (const ListParameters& list : prepared.lists)
        counts.push_back(list_sheet_count(list, request.options));
    return counts;
}

bool sheet_of_list(const DocumentRequest& request, const PreparedDocument& prepared, int64_t sheet,
                   SheetOfList& place) {
    if (sheet < 0)
        return false;
    // `sheet` is reduced list by list: with lists of 3 and 2 sheets, sheet 4 becomes 1 in the
    // second list, so the place is list 1, page 2 of 2.
    for (size_t i = 0; i < prepared.lists.size(); ++i) {
        const int64_t pages = list_sheet_count(prepared.lists[i], request.options);
        if (sheet < pages) {
            place = {i, sheet + 1, pages};
            return true;
        }
        sheet -= pages;
    }
    return false;
}

int64_t document_sheet_count(const DocumentRequest& request, const PreparedDocument& prepared) {
    int64_t total = 0;
    for (const ListParameters& list : prepared.lists)
        total += list_sheet_count(list, request.options);
    return total;
}

std::vector<TextPage> document_sheets(const DocumentRequest& request,
                                      const PreparedDocument& prepared, int64_t first,
                                      int64_t count, const DocumentProgress& progress,
                                      bool& cancelled) {
    cancelled = false;
    std::vector<TextPage> sheets;
    if (first < 0 || count <= 0)
        return sheets;
    // Only the lists that hold the sheets asked for are written.
    PreparedDocument part;
    int64_t before = 0; // sheets of the lists before the first one written
    int64_t skip = 0;
    for (size_t i = 0; i < prepared.lists.size(); ++i) {
        const int64_t sheets_of_list = list_sheet_count(prepared.lists[i], request.options);
        // With lists of 3, 4 and 5 sheets, first = 5 and count = 3, the first list is passed over
        // (before = 3), the second starts the part with skip = 2, and the third ends it because 7
        // + 5 >= 8.
        if (part.lists.empty() && before + sheets_of_list <= first) {
            before += sheets_of_list;
            continue;
        }
        if (part.lists.empty())
            skip = first - before;
        part.lists.push_back(prepared.lists[i]);
        // The progress total thus covers the chosen lists, not the whole document.
        part.entry_count += prepared.lists[i].entry_count;
        if (before + sheets_of_list >= first + count)
            break;
        before += sheets_of_list;
    }
    if (part.lists.empty())
        return sheets;

    // Answering false at `count` sheets stops the writer early, so `whole` can be false without
    // anything having failed.
    PageLinesSink lines([&](const TextPage& sheet) {
        sheets.push_back(sheet);
        return static_cast<int64_t>(sheets.size()) < count;
    });
    // A list that follows earlier pages opens as it does after them.
    if (first - skip > 0)
        lines.after_earlier_pages();
    SeekingSink seeking(lines, skip);
    bool stopped_by_progress = false;
    const bool whole = write_document_pages(seeking, request, part, progress, stopped_by_progress);
    if (stopped_by_progress) {
        cancelled = true;
        sheets.clear();
        return sheets;
    }
    if (whole)
        lines.finish();
    if (static_cast<int64_t>(sheets.size()) > count)
        sheets.resize(static_cast<size_t>(count));
    return sheets;
}

// Request and prepared lists are kept by reference and the sheet count is taken once, so both must
// outlive the cache and stay unchanged.
SheetCache::SheetCache(const DocumentRequest& request, const PreparedDocument& prepared,
                       int64_t run)
    : m_request(request), m_prepared(prepared), m_count(document_sheet_count(request, prepared)),
      m_run(run > 0 ? run : 1) {}

// The returned pointer holds until a later call loads another run. With m_run = 10 in a long
// document, asking for sheet 12 loads 12 to 21, and asking for 11 afterwards loads 11 to 20.
const TextPage* SheetCache::sheet(int64_t index, const DocumentProgress& progress) {
    if (index < 0 || index >= m_count)
        return nullptr;
    if (index < m_first || index >= m_first + static_cast<int64_t>(m_sheets.size())) {
        bool cancelled = false;
        std::vector<TextPage> sheets =
            document_sheets(m_request, m_prepared, index, m_run, progress, cancelled);
        // A stopped run leaves the sheets loaded earlier in place.
        if (sheets.empty())
            return nullptr;
        m_sheets = std::move(sheets);
        m_first = index;
    }
    return &m_sheets[static_cast<size_t>(index - m_first)];
}
