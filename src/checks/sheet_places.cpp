/*
 * Explains a sheet that differs from the page expected at its place: it may be another page of the
 * same document, or a page that another seed gives. The constructor lays the lists' sheets end to
 * end, and explain() looks up the page a sheet claims to be, then believes the claim only if the
 * page written again agrees. What explain() finds is kept, so missing() gives its full answer only
 * after explain() has had each differing sheet.
 */
#include "checks/sheet_places.h"

#include <algorithm>

#include "checks/verify_lists.h"
#include "checks/verify_pages.h"
#include "documents/document_sheets.h"

namespace verifying {

namespace {

// Each sheet tried is written again from the start of its list: a document
// whose every sheet is from elsewhere is not written again for each.
constexpr int kSheetsTried = 20;

} // namespace

SheetPlaces::SheetPlaces(const DocumentRequest& request, const PreparedDocument& prepared)
    : m_request(request), m_prepared(prepared) {
    int64_t sheet = 1;
    for (const int64_t sheets : list_sheet_counts(request, prepared)) {
        m_first_sheet.push_back(sheet);
        m_sheets.push_back(sheets);
        sheet += sheets;
    }
}

// With lists of 3 and 2 sheets the first sheets are 1 and 4: sheet 5 falls in the second list as
// page 2, while sheet 6 would be its page 3 of 2 and gives false.
bool SheetPlaces::place_of(int64_t sheet, size_t& list, int64_t& page) const {
    const auto after = std::upper_bound(m_first_sheet.begin(), m_first_sheet.end(), sheet);
    if (after == m_first_sheet.begin())
        return false;
    list = static_cast<size_t>(after - m_first_sheet.begin()) - 1;
    page = sheet - m_first_sheet[list] + 1;
    return page <= m_sheets[list];
}

std::string SheetPlaces::page_name(size_t list, int64_t page) const {
    return "page " + std::to_string(page) + " of " + std::to_string(m_sheets[list]) +
           " of list \"" + m_prepared.lists[list].list_id + "\"";
}

std::string SheetPlaces::explain(int64_t sheet, const DocumentTextPage& printed) {
    if (m_tries >= kSheetsTried)
        return {};
    const ParsedPage claims = parse_page(printed);
    if (claims.kind != kSrsPage && claims.kind != kThreePPage)
        return {};
    // A page that prints no seed is tried under the record's own seed.
    const bool other_seed = claims.has_seed && claims.seed != m_request.seed;
    // The record's seed holds once the first sheet prints it (or stood as
    // written): a record whose seed was edited makes every sheet print
    // another seed, which is the record's difference, not theirs.
    if (!m_record_seed_holds)
        m_record_seed_holds = sheet > 1 || !other_seed;
    if (other_seed && !*m_record_seed_holds)
        return {};
    // The range is tested before the cast, which could otherwise turn a large printed seed into a
    // different, valid one.
    if (other_seed && (claims.seed < 0 || claims.seed > INT32_MAX ||
                       !seed_problem(static_cast<int32_t>(claims.seed)).empty()))
        return {};
    for (size_t list = 0; list < m_prepared.lists.size(); ++list) {
        const ListParameters& parameters = m_prepared.lists[list];
        const bool three_p = parameters.kind == ListKind::ThreeP;
        if (parameters.list_id != claims.list_id || three_p != (claims.kind == kThreePPage) ||
            claims.page < 1 || claims.page > m_sheets[list])
            continue;
        const int64_t place = m_first_sheet[list] + claims.page - 1;
        if (place == sheet && !other_seed)
            continue; // its own page, with lines that differ
        // Counted again here because one sheet can match several lists with the same ID and kind.
        if (++m_tries > kSheetsTried)
            return {};
        const int32_t seed = other_seed ? static_cast<int32_t>(claims.seed) : m_request.seed;
        if (!is_sheet_of_seed(printed, m_request, m_prepared, place - 1, seed))
            continue;
        size_t own_list = 0;
        int64_t own_page = 0;
        // The name stays empty for a sheet past the last list, which takes no page's place.
        m_taken[sheet] =
            place_of(sheet, own_list, own_page) ? page_name(own_list, own_page) : std::string();
        if (other_seed)
            return "this sheet is " + page_name(list, claims.page) + " as seed " +
                   std::to_string(claims.seed) + " gives it, from another document";
        // Only for the record's seed: a page from another seed does not show this document's page.
        m_shown_elsewhere.insert(place);
        return "this sheet is " + page_name(list, claims.page) + ", whose place is sheet " +
               std::to_string(place);
    }
    return {};
}

// If sheets 2 and 3 are swapped, each is shown at the other's place and neither is reported.
void SheetPlaces::missing(const std::function<void(VerifyDifference)>& add) const {
    for (const auto& [sheet, own] : m_taken)
        if (!m_shown_elsewhere.count(sheet) && !own.empty())
            add({static_cast<int>(sheet), 0, 0, "", "",
                 own + ", whose place this sheet takes, is not in the document"});
}

} // namespace verifying
