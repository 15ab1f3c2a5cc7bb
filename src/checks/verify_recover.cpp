#include "checks/verify_recover.h"

#include <algorithm>
#include <climits>

#include "common/text_encoding.h"
#include "sampling/page_shape.h"
#include "sampling/srs_selection.h"

namespace verifying {

bool figure(int64_t printed, int32_t& value) {
    if (printed < INT32_MIN || printed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(printed);
    return true;
}

void PrintedFigures::add(const std::array<int64_t, kFigures>& figures) {
    if (!m_mixed && (m_same == 0 || figures == m_first)) {
        m_first = figures;
        ++m_same;
        return;
    }
    if (!m_mixed) {
        m_mixed = std::make_unique<std::array<Votes<int64_t>, kFigures>>();
        for (size_t f = 0; f < kFigures; ++f)
            (*m_mixed)[f].add(m_first[f], m_same);
    }
    for (size_t f = 0; f < kFigures; ++f)
        (*m_mixed)[f].add(figures[f]);
}

int64_t PrintedFigures::winner(Figure figure, int64_t fallback) const {
    if (m_mixed)
        return (*m_mixed)[figure].winner(fallback);
    return m_same > 0 ? m_first[figure] : fallback;
}

size_t PageSpots::holding(uint64_t at) const {
    const auto after = std::upper_bound(
        m_spots.begin(), m_spots.end(), at,
        [](uint64_t place, const PageSpot& spot) { return place < spot.rtf_begin; });
    return after == m_spots.begin() ? 0 : static_cast<size_t>(after - m_spots.begin()) - 1;
}

DocumentTextPage PageSpots::text(DocumentBytes& bytes, size_t k) const {
    DocumentTextPage page;
    page.rtf_begin = m_spots[k].rtf_begin;
    page.rtf_end = end_of(k);
    page.partial = true;
    return whole_page(bytes, page);
}

std::optional<size_t> RecoveredList::page_numbered(int64_t number, const PageSpots& spots) {
    if (number > highest_page)
        return std::nullopt;
    if (!page_numbers) {
        page_numbers = std::make_unique<std::unordered_map<int64_t, size_t>>();
        for (size_t held : pages)
            page_numbers->emplace(spots[held].page, held);
    }
    const auto found = page_numbers->find(number);
    return found == page_numbers->end() ? std::nullopt : std::optional<size_t>(found->second);
}

void RecoveredList::add_page(size_t doc_page, int64_t number) {
    pages.push_back(doc_page);
    highest_page = std::max(highest_page, number);
    if (page_numbers)
        page_numbers->emplace(number, doc_page);
}

bool ListRecovery::may_hold_again(RecoveredList& list, const ParsedPage& page,
                                  const DocumentTextPage& text) {
    const std::optional<size_t> held = list.page_numbered(page.page, m_spots);
    if (!held)
        return true;
    const DocumentTextPage held_text = m_spots.text(m_bytes, *held);
    if (held_text.lines == text.lines)
        return true;
    // The page held prints another seed than this one, which prints the
    // seed most pages print: the page held came from another document and
    // this one is the page it stood before.
    const ParsedPage held_page = parse_page(held_text);
    return held_page.has_seed && page.has_seed && held_page.seed != page.seed &&
           printed_seed() == page.seed;
}

void ListRecovery::add(const DocumentTextPage& text) {
    ParsedPage page = parse_page(text);
    page.page = std::clamp<int64_t>(page.page, INT32_MIN, INT32_MAX);
    const bool entries = page.kind == kSrsPage || page.kind == kThreePPage;
    if (entries)
        read_entries(text, page);
    const size_t k = m_spots.size();
    m_spots.add({text.rtf_begin, static_cast<int32_t>(page.page),
                 static_cast<int32_t>(std::min<int64_t>(page.entries, INT32_MAX))},
                text.rtf_end);
    if (page.kind == kUnknownPage) {
        m_differences.add({static_cast<int>(k + 1), 1, 1, trim_left(text.lines.front()), "",
                           "this page is not a page of a list Marlowen writes"});
        return;
    }
    if (page.kind != kEmptySrsList) {
        m_project_ids.add(page.project_id);
        if (page.has_seed)
            m_seeds.add(page.seed);
    }
    // Every page shows its entries the same way: the first pages that tell
    // decide.
    if (entries && !m_obscure_known && (page.hidden || page.shown_unmarked)) {
        m_options.obscured = page.hidden;
        m_obscure_known = true;
    }
    if (page.kind == kThreePPage && !m_space_known) {
        m_options.writing_space = page.writing_space;
        m_space_known = true;
    }
    // A page goes on the list before it while it is of that list and its
    // page number is new to it: a page doubled or put before its
    // predecessor is then named as that, within its list; a page whose
    // number the list already holds begins the next list of that ID, unless
    // it is that page again, line for line, or the page of that number
    // which a page of another document was put before (the next list of
    // the same ID prints other entries under the same number, and the seed
    // of the document).
    RecoveredList* current = m_lists.empty() ? nullptr : &m_lists.back();
    const bool continues = current && page.kind != kEmptySrsList && current->kind == page.kind &&
                           current->list_id == page.list_id && may_hold_again(*current, page, text);
    if (!continues) {
        m_lists.emplace_back();
        m_evidence.emplace_back();
        m_lists.back().kind = page.kind;
        m_lists.back().list_id = page.kind == kEmptySrsList ? "" : page.list_id;
        if (m_lists.size() == 1)
            m_first_page = page;
    }
    m_lists.back().add_page(k, page.page);
    if (page.kind == kEmptySrsList)
        return;
    ListEvidence& list = m_evidence.back();
    list.figures.add({page.freq_kz, page.largest_kpi, page.kpi_sum, page.samples, page.page_count});
    if (page.has_all_pages)
        list.all_entries = page.all_entries;
    // Block sampling shows on the pages with more entries than F: each
    // selects exactly its quota.
    if (page.kind == kSrsPage && page.has_summary && page.page_entries <= INT32_MAX &&
        page.freq_kz >= 1 && page.freq_kz <= INT32_MAX) {
        const auto freq = static_cast<int32_t>(page.freq_kz);
        const int32_t quota =
            block_quota(static_cast<int32_t>(page.page_entries), freq, frequency_reciprocal(freq));
        if (quota > 0 && page.selected != quota) {
            if (!list.not_block_under)
                list.not_block_under = std::make_unique<std::set<int64_t>>();
            list.not_block_under->insert(page.freq_kz);
        }
    }
}

std::optional<int64_t> ListRecovery::printed_seed() const {
    const int64_t none = INT64_MIN;
    const int64_t seed = m_seeds.winner(none);
    return seed == none ? std::nullopt : std::optional<int64_t>(seed);
}

bool ListRecovery::finish(const OutputOptions& head_options, const std::function<bool()>& go_on) {
    OutputOptions options = head_options;
    options.obscured = m_obscure_known ? m_options.obscured : true;
    options.writing_space = m_space_known ? m_options.writing_space : true;
    m_options = options;
    m_parameters.resize(m_lists.size());
    for (size_t i = 0; i < m_lists.size(); ++i) {
        if (i % 4096 == 0 && !go_on())
            return false;
        const RecoveredList& list = m_lists[i];
        const ListEvidence& evidence = m_evidence[i];
        ListParameters& c = m_parameters[i];
        c.list_id = list.list_id;
        c.kind = list.kind == kThreePPage ? ListKind::ThreeP : ListKind::Srs;
        if (list.kind == kEmptySrsList) {
            c.entry_count = 0;
            c.freq_kz = 1;
            c.selection = Selection::Block;
            continue;
        }
        const PrintedFigures& figures = evidence.figures;
        const int64_t f = figures.winner(PrintedFigures::kFreqKz, 1);
        const int64_t page_count =
            std::max<int64_t>(1, figures.winner(PrintedFigures::kPageCount, 1));
        const int32_t per_page = page_shape(c.kind, options).entries_per_page;
        // N: full pages before the last and the entries the last holds, so
        // that a count line edited is that line's difference, not a list of
        // another N; without its last page, what the SRS all-pages line says.
        int64_t n = evidence.all_entries.value_or((page_count - 1) * per_page + 1);
        for (size_t k : list.pages)
            if (m_spots[k].page == page_count) {
                n = (page_count - 1) * per_page + m_spots[k].entries;
                break;
            }
        // A heading or summary edited to claim millions of pages must not
        // make verify write them: a list holds no more than its pages here
        // and a couple of missing ones.
        const int64_t room = (static_cast<int64_t>(list.pages.size()) + 2) * per_page;
        c.entry_count =
            static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::min<int64_t>(room, INT32_MAX)));
        std::string unfit;
        if (!figure(f, c.freq_kz))
            unfit = "F or KZ";
        if (list.kind == kSrsPage) {
            // Where no page tells, both modes write the same pages.
            c.selection = evidence.not_block_under && evidence.not_block_under->count(f)
                              ? Selection::Independent
                              : Selection::Block;
        } else {
            if (!figure(figures.winner(PrintedFigures::kKpiSum, 0), c.expected_kpi_sum))
                unfit = "SumKPI";
            if (!figure(figures.winner(PrintedFigures::kLargestKpi, 0), c.largest_kpi))
                unfit = "MaxKPI";
            if (!figure(figures.winner(PrintedFigures::kSamples, 0), c.desired_three_p_samples))
                unfit = "n3P";
        }
        if (!unfit.empty()) {
            m_refusal = std::string(kNotMarlowen) + "list \"" + message_text(list.list_id) +
                        "\" prints a " + unfit + " beyond the 32 bits of a list definition.";
            return false;
        }
    }
    std::deque<ListEvidence>().swap(m_evidence);
    return true;
}

} // namespace verifying
