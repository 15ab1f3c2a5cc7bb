#pragma once

#include <cstdint>
#include <string>

#include "sampling/list_parameters.h"
#include "sampling/output_options.h"
#include "sampling/page_shape.h"

// Pages as data: the writers decide what each page holds (draws, selection,
// quotas, entry numbers, obscuring, counts, the layout numbers) and describe
// it to a page sink; the sink decides the form (RTF bytes, PDF sheets, a
// printout). The texts both forms print are composed once, in page_compose.h.

// How one entry is shown. SRS: Marked is selected; 3P: Marked is a number up
// to the largest KPI. Hidden shows "X" in place of the number.
enum class EntryMark : uint8_t { Marked, Unmarked, Hidden };

// What every page of one list shares, fixed before its first page.
struct ListHeading {
    const std::string* project_id = nullptr; // cell text, as typed or loaded
    const ListParameters* list = nullptr;
    int32_t seed = 0;
    OutputOptions options;
    PageShape shape;
    int32_t page_count = 0;
};

// One page. A list without entries still ends with the SRS all-pages line:
// that is a "page" with number 0 and no heading or entries.
struct PageEvents {
    int32_t number = 0; // 1-based; 0 for the closing line of an empty list
    int32_t entry_count = 0;
    const int32_t* entry_numbers = nullptr; // slots 1..entry_count
    const EntryMark* marks = nullptr;       // slots 1..entry_count
    int32_t selected_count = 0;             // SRS page summary
    bool last = false;                      // the list ends after this page
    int64_t total_selected_count = 0;       // SRS all-pages line, on the last page
};

// Where a writer's pages go. begin_list comes before a list's first page;
// the heading (and the strings it points to) stays valid until the list's
// last page. page returns false when the run is to stop (a failed stream or
// a cancel); the writer then writes no further page.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void begin_list(const ListHeading& heading) = 0;
    virtual bool page(const PageEvents& page) = 0;
};
