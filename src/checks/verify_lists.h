#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checks/verify.h"
#include "checks/verify_differences.h"
#include "checks/verify_pages.h"
#include "checks/verify_recover.h"
#include "documents/document.h"
#include "documents/page_lines.h"
#include "sampling/list_parameters.h"

// The lists a document's pages make, and their pages held against the same
// lists written again: the room of verify that knows the writers.
namespace verifying {

class Stages;

// The lists written again, as one document; each list's pages are written
// and read on their own only where the document differs, as a long list
// costs its reading.
struct Expected {
    DocumentRequest request;
    PreparedDocument prepared;
    // Against the document, as written: the first byte that differs, or the
    // document's length when every byte is the same and none is missing.
    size_t first_difference = 0;
    bool same = false;

    // The pages of list `list` alone, as the writers write them, told one by
    // one with their page numbers (from 1) and let go; false from `on_page`
    // stops. False when stopped.
    bool each_page(size_t list,
                   const std::function<bool(int64_t, const DocumentTextPage&)>& on_page) const;
};

// A sheet the writers' page events make, as its text lines.
DocumentTextPage text_of_sheet(const TextPage& sheet);

// Whether `printed` is sheet `sheet` (0-based) of `prepared` as run seed
// `seed` writes it; false also when `progress` says stop.
bool is_sheet_of_seed(const DocumentTextPage& printed, const DocumentRequest& request,
                      const PreparedDocument& prepared, int64_t sheet, int32_t seed,
                      const DocumentProgress& progress = {});

// Writes the lists again, compared with `document` as they are written;
// false with `error` when a list cannot be written.
bool write_expected(const DocumentRequest& base, std::vector<ListParameters> lists,
                    DocumentBytes& document, Expected& expected, std::string& error,
                    const DocumentProgress& progress = {});

// Compares a printed page's lines with the expected page's, naming each
// line, or each entry of an entry line, that differs.
void compare_pages(const DocumentTextPage& printed, const DocumentTextPage& expected,
                   int page_number, bool from_project,
                   const std::function<void(VerifyDifference)>& add);

// Compares every list's pages with what `expected` holds for it, pages
// matched by the page number their headings print; pages doubled, out of
// order or missing are named as such.
void compare_lists(DocumentBytes& bytes, const PageSpots& spots, const RecoveredLists& lists,
                   const Expected& expected, bool from_project, Differences& out, Stages& stages);

// The seed whose draws give the first list, when the entries of its first
// page are plainly not those of the seed the document prints; -1 when none
// does or no search is needed.
int64_t seed_of_entries(const DocumentTextPage& text, const ParsedPage& page, int32_t printed_seed);

} // namespace verifying
