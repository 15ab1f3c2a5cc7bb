#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "checks/verify.h"
#include "documents/document.h"
#include "documents/rtf_reading.h"

namespace verifying {

// A PDF's sheets stand where its record puts them: a sheet that prints
// another sheet of the same document, or a sheet as another seed gives it,
// is named as that whole sheet (out of its place, again, or from another
// document) rather than as every line on it that differs.
class SheetPlaces {
public:
    // `request` and `prepared` are read by explain() alone: they must live
    // until the last sheet is explained.
    SheetPlaces(const DocumentRequest& request, const PreparedDocument& prepared);

    // What sheet `sheet` (1-based), whose text differs from its own, prints
    // when it is a whole sheet from elsewhere: a note for the report; empty
    // when it is not (its lines are then compared with its own).
    std::string explain(int64_t sheet, const DocumentTextPage& printed);
    // Once every sheet is read: the pages no sheet shows, each named at the
    // sheet that stands in its place.
    void missing(const std::function<void(VerifyDifference)>& add) const;

private:
    // List `list`'s page `page`: "page 2 of 3 of list "A"".
    std::string page_name(size_t list, int64_t page) const;
    // The list (index) holding sheet `sheet`, and the sheet's page in it.
    bool place_of(int64_t sheet, size_t& list, int64_t& page) const;

    const DocumentRequest& m_request;
    const PreparedDocument& m_prepared;
    std::vector<int64_t> m_first_sheet;     // of each list, 1-based
    std::vector<int64_t> m_sheets;          // of each list
    std::map<int64_t, std::string> m_taken; // sheets standing for another page: their own
    std::set<int64_t> m_shown_elsewhere;    // sheets whose page stands at another
    int m_tries = 0;
    std::optional<bool> m_record_seed_holds; // known at the first sheet that differs
};

} // namespace verifying
