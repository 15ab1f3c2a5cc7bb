#include "checks/verify_lists.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <ostream>
#include <tuple>

#include "checks/comparing_buffer.h"
#include "checks/verify_stages.h"
#include "common/text_encoding.h"
#include "documents/document.h"
#include "documents/document_sheets.h"
#include "documents/page_lines.h"
#include "sampling/list_record.h"
#include "sampling/parse_list.h"
#include "sampling/ranmar.h"
#include "sampling/srs_selection.h"

namespace verifying {

namespace {

const char* const kNoLine = "(no line)";
const char* const kNoEntry = "(no entry)";

// Why a list recovered from the pages cannot be written again ("" when it
// can): the check of every list definition, on the one its figures make. A
// sheet whose list Marlowen refuses to write (no entries, no largest KPI)
// vouches for nothing, whoever wrote it.
std::string unwritable(const ListParameters& list) {
    const bool srs = list.kind == ListKind::Srs;
    const auto three_p_figure = [srs](int32_t value) {
        return srs ? std::string() : std::to_string(value);
    };
    const ListDefinition cells = {
        list.list_id,
        list_type_word(list.kind),
        std::to_string(list.entry_count),
        std::to_string(list.freq_kz),
        srs ? freq_card_word(list.selection) : "",
        three_p_figure(list.expected_kpi_sum),
        three_p_figure(list.largest_kpi),
        three_p_figure(list.desired_three_p_samples),
    };
    ListParameters parsed;
    const std::string problem = list_problem(cells, parsed);
    if (problem.empty())
        return {};
    // A list without ID is told so by the problem itself.
    const bool named = list.list_id.find_first_not_of(" \t") != std::string::npos;
    return named ? list_name(list.list_id) + ": " + problem : problem;
}

// The entry numbers a page shows, by their place on it (1-based).
std::vector<std::pair<int32_t, int64_t>> shown_numbers(const DocumentTextPage& text,
                                                       const ParsedPage& page) {
    std::vector<std::pair<int32_t, int64_t>> shown;
    int32_t place = 0;
    for (size_t l = page.entries_begin; l < page.entries_end; ++l)
        for (const EntryField& field : entry_fields(text.lines[l])) {
            ++place;
            const std::string number = field.text.substr(0, field.text.find(' '));
            if (is_number_token(number) && number.size() < 12 && number[0] != '-')
                shown.emplace_back(place, std::stoll(number));
        }
    return shown;
}

// How many of the shown numbers the first draws of run seed `seed` give,
// stopping at the first that differs when `all` is false.
size_t numbers_matching(int32_t seed, int64_t scale,
                        const std::vector<std::pair<int32_t, int64_t>>& shown, bool all) {
    int32_t first = 0, second = 0;
    run_seed_pair(seed, first, second);
    RanmarState state{};
    std::string ignored;
    if (!rmarin(first, second, state, ignored) || shown.empty())
        return 0;
    static thread_local int32_t values[kListSlots];
    const int32_t draws = std::min<int32_t>(shown.back().first, kListSlots - 1);
    ranmar_units(values, draws, state, ignored);
    size_t matching = 0;
    for (const auto& [place, number] : shown) {
        if (place > draws)
            break;
        if (entry_number(scale, values[place]) == number)
            ++matching;
        else if (!all)
            break;
    }
    return matching;
}

} // namespace

// The writers' pages come as the sheets their page events make, each line
// the text of its spans in their columns, read as the RTF reader reads a
// page: no blanks at a line's end or before the first line's text, no blank
// lines at the page's end.
DocumentTextPage text_of_sheet(const TextPage& sheet) {
    DocumentTextPage page;
    page.lines = text_page_lines(sheet);
    return page;
}

bool is_sheet_of_seed(const DocumentTextPage& printed, const DocumentRequest& request,
                      const PreparedDocument& prepared, int64_t sheet, int32_t seed,
                      const DocumentProgress& progress) {
    DocumentRequest as_seed = request;
    as_seed.seed = seed;
    bool cancelled = false;
    const std::vector<TextPage> there =
        document_sheets(as_seed, prepared, sheet, 1, progress, cancelled);
    return there.size() == 1 && text_of_sheet(there.front()).lines == printed.lines;
}

bool Expected::each_page(
    size_t list, const std::function<bool(int64_t, const DocumentTextPage&)>& on_page) const {
    PreparedDocument one;
    one.lists = {prepared.lists[list]};
    one.entry_count = prepared.lists[list].entry_count;
    int64_t number = 0;
    bool stopped = false;
    PageLinesSink lines([&](const TextPage& sheet) {
        stopped = !on_page(++number, text_of_sheet(sheet));
        return !stopped;
    });
    bool cancelled = false;
    if (write_document_pages(lines, request, one, {}, cancelled))
        lines.finish();
    return !stopped;
}

void compare_pages(const DocumentTextPage& printed, const DocumentTextPage& expected,
                   int page_number, bool from_project,
                   const std::function<void(VerifyDifference)>& add) {
    // Nearly every page of a document that differs is as written.
    if (printed.lines == expected.lines)
        return;
    const auto [entries_begin, entries_end] = entry_lines(expected);
    int64_t entry_before_line = 0;
    const size_t lines = std::max(printed.lines.size(), expected.lines.size());
    for (size_t l = 0; l < lines; ++l) {
        const bool has_printed = l < printed.lines.size();
        const bool has_expected = l < expected.lines.size();
        const std::string& p = has_printed ? printed.lines[l] : std::string();
        const std::string& e = has_expected ? expected.lines[l] : std::string();
        const bool entry_line = l >= entries_begin && l < entries_end;
        const std::vector<EntryField> expected_fields =
            entry_line ? entry_fields(e) : std::vector<EntryField>{};
        if (has_printed && has_expected && p == e) {
            entry_before_line += static_cast<int64_t>(expected_fields.size());
            continue;
        }
        VerifyDifference d;
        d.page = page_number;
        d.line = static_cast<int>(l + 1);
        d.from_project = from_project;
        if (entry_line && has_printed) {
            const std::vector<EntryField> printed_fields = entry_fields(p);
            bool reported = false;
            for (size_t k = 0; k < std::max(printed_fields.size(), expected_fields.size()); ++k) {
                const EntryField* pf = k < printed_fields.size() ? &printed_fields[k] : nullptr;
                const EntryField* ef = k < expected_fields.size() ? &expected_fields[k] : nullptr;
                if (pf && ef && pf->text == ef->text && pf->column == ef->column)
                    continue;
                VerifyDifference entry = d;
                entry.column = static_cast<int>((pf ? pf->column : ef->column) + 1);
                entry.printed = pf ? pf->text : kNoEntry;
                entry.expected = ef ? ef->text : kNoEntry;
                entry.note = "entry " +
                             std::to_string(entry_before_line + static_cast<int64_t>(k) + 1) +
                             " of the page";
                add(std::move(entry));
                reported = true;
            }
            entry_before_line += static_cast<int64_t>(expected_fields.size());
            if (reported)
                continue;
        }
        size_t column = 0;
        while (column < p.size() && column < e.size() && p[column] == e[column])
            ++column;
        d.column = static_cast<int>(column + 1);
        d.printed = has_printed ? trim_left(p) : kNoLine;
        d.expected = has_expected ? trim_left(e) : kNoLine;
        add(std::move(d));
    }
}

bool write_expected(const DocumentRequest& base, std::vector<ListParameters> lists,
                    DocumentBytes& document, Expected& expected, std::string& error,
                    const DocumentProgress& progress) {
    expected.request = base;
    expected.request.lists = ListRows{};
    expected.request.format = DocumentFormat::Rtf;
    expected.prepared = PreparedDocument{};
    for (size_t k = 0; k < lists.size(); ++k) {
        // A million lists are checked before the first is written: a stop
        // is heard meanwhile.
        if (progress && k % 4096 == 0 && !progress(0, 1)) {
            error.clear();
            return false;
        }
        error = unwritable(lists[k]);
        if (!error.empty())
            return false;
        expected.prepared.entry_count += lists[k].entry_count;
    }
    expected.prepared.lists = std::move(lists);
    ComparingBuffer compared(document, false);
    std::ostream out(&compared);
    if (write_prepared_document(out, expected.request, expected.prepared, error, progress) !=
        DocumentResult::Written)
        return false;
    expected.same = !compared.differs() && compared.written() == document.size();
    expected.first_difference =
        compared.differs()
            ? compared.first_difference()
            : static_cast<size_t>(std::min<uint64_t>(compared.written(), document.size()));
    return true;
}

namespace {

// The differences of one list in the order the document shows them (by the
// list's page, the page's own before its lines'), however they were found:
// the first that can be shown kept, the rest counted.
class ListDifferences {
public:
    explicit ListDifferences(size_t room) : m_room(room) {}
    // At the list's `place`-th page (`step` 0: the page as a whole, 1: its
    // lines).
    void add(size_t place, int step, VerifyDifference difference) {
        ++m_count;
        if (m_room == 0)
            return;
        m_kept.emplace(Key{place, step, m_count}, std::move(difference));
        if (m_kept.size() > m_room)
            m_kept.erase(std::prev(m_kept.end()));
    }
    void tell(Differences& out) {
        int64_t told = 0;
        for (auto& [key, difference] : m_kept) {
            out.add(std::move(difference));
            ++told;
        }
        out.count(m_count - told);
    }

private:
    using Key = std::tuple<size_t, int, int64_t>;
    const size_t m_room;
    std::map<Key, VerifyDifference> m_kept;
    int64_t m_count = 0;
};

// A page printing another seed than its document is tried as that seed's
// page, so a page of another document is named as one, not as every entry
// wrong; a document whose every page claims another seed is not written
// again for each.
constexpr int kForeignPagesTried = 20;

} // namespace

void compare_lists(DocumentBytes& bytes, const PageSpots& spots, const RecoveredLists& lists,
                   const Expected& expected, bool from_project, Differences& out, Stages& stages) {
    // Progress goes by the document's pages, so a long list is heard from
    // as often as many short ones.
    int64_t pages_done = 0;
    const auto total = static_cast<int64_t>(spots.size());
    int foreign_tried = 0;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (!stages.at(static_cast<uint64_t>(pages_done), static_cast<uint64_t>(total)))
            return;
        const RecoveredList& list = lists[i];
        PreparedDocument one;
        one.lists = {expected.prepared.lists[i]};
        const int64_t count = document_sheet_count(expected.request, one);
        const std::string name = "list \"" + list.list_id + "\"";
        const auto page_of = [&](int64_t p) {
            return "page " + std::to_string(p) + " of " + std::to_string(count) + " of " + name;
        };
        const auto number_of = [&](size_t doc_page) {
            return list.kind == kEmptySrsList ? int64_t{1} : int64_t{spots[doc_page].page};
        };
        ListDifferences found(out.room());
        // The seed whose page `p` of this list `printed` is, when it prints
        // another seed than the document's and is that seed's page.
        const auto seed_of_foreign_page = [&](const DocumentTextPage& printed,
                                              int64_t p) -> std::optional<int64_t> {
            if (foreign_tried >= kForeignPagesTried)
                return std::nullopt;
            const ParsedPage claims = parse_page(printed);
            const int64_t seed = claims.seed;
            if (!claims.has_seed || seed == expected.request.seed || seed < 0 || seed > INT32_MAX ||
                !seed_problem(static_cast<int32_t>(seed)).empty())
                return std::nullopt;
            ++foreign_tried;
            PreparedDocument one;
            one.lists = {expected.prepared.lists[i]};
            const bool of_seed =
                is_sheet_of_seed(printed, expected.request, one, p - 1, static_cast<int32_t>(seed),
                                 [&](int64_t, int64_t) {
                                     return stages.at(static_cast<uint64_t>(pages_done),
                                                      static_cast<uint64_t>(total));
                                 });
            return of_seed ? std::optional<int64_t>(seed) : std::nullopt;
        };
        const auto foreign_page = [&](int64_t p, int64_t seed) {
            return page_of(p) + " here is not this document's: it is that page as seed " +
                   std::to_string(seed) + " gives it, from another document";
        };
        // Which pages the document holds: a page missing is named at the
        // first page after the place it belongs, or after the list's last.
        // Each page number's first page is compared with the page written
        // again (`compared`: its document page and place in the list).
        std::vector<bool> present(static_cast<size_t>(count), false);
        for (size_t doc_page : list.pages)
            if (const int64_t p = number_of(doc_page); p >= 1 && p <= count)
                present[p - 1] = true;
        constexpr size_t kNone = SIZE_MAX;
        std::vector<std::pair<size_t, size_t>> compared(static_cast<size_t>(count), {kNone, kNone});
        int64_t highest = 0; // the highest page number met so far
        size_t last_present = list.pages.front();
        size_t place = 0;
        for (size_t doc_page : list.pages) {
            const size_t here = place++;
            const int64_t p = number_of(doc_page);
            const int number = static_cast<int>(doc_page + 1);
            if (p < 1 || p > count) {
                found.add(here, 0,
                          {number, 1, 1, trim_left(spots.text(bytes, doc_page).lines[0]), kNoLine,
                           name + " has " + std::to_string(count) +
                               " pages; this page is not one of them"});
                continue;
            }
            if (compared[p - 1].first != kNone) {
                // A page of another document put in before this page of
                // the same number is named as that, and this page takes
                // its place.
                const auto [held, held_here] = compared[p - 1];
                const ParsedPage this_page = parse_page(spots.text(bytes, doc_page));
                if (this_page.has_seed && this_page.seed == expected.request.seed)
                    if (const auto seed = seed_of_foreign_page(spots.text(bytes, held), p)) {
                        found.add(
                            held_here, 1,
                            {static_cast<int>(held + 1), 0, 0, "", "", foreign_page(p, *seed)});
                        compared[p - 1] = {doc_page, here};
                        last_present = doc_page;
                        continue;
                    }
                found.add(here, 0, {number, 0, 0, "", "", page_of(p) + " appears again"});
                continue;
            }
            for (int64_t q = highest + 1; q < p; ++q)
                if (!present[q - 1])
                    found.add(here, 0, {number, 0, 0, "", "", page_of(q) + " is missing here"});
            if (p < highest)
                found.add(here, 0,
                          {number, 0, 0, "", "",
                           page_of(p) + " stands after its page " + std::to_string(highest) +
                               ": the pages are out of order"});
            highest = std::max(highest, p);
            compared[p - 1] = {doc_page, here};
            last_present = doc_page;
        }
        for (int64_t q = highest + 1; q <= count; ++q)
            if (!present[q - 1])
                found.add(place, 0,
                          {static_cast<int>(last_present + 1), 0, 0, "", "",
                           page_of(q) + " is missing after this page"});
        // The pages written again come in order, each held against the
        // document's page of its number, wherever that stands.
        const bool whole = expected.each_page(i, [&](int64_t p, const DocumentTextPage& want) {
            if (!stages.at(static_cast<uint64_t>(++pages_done), static_cast<uint64_t>(total)))
                return false;
            if (p > count || compared[p - 1].first == kNone)
                return true;
            const auto [doc_page, here] = compared[p - 1];
            // Before the first byte that differs, the document is what was
            // written again, byte for byte.
            if (spots.end_of(doc_page) <= expected.first_difference)
                return true;
            const DocumentTextPage printed = spots.text(bytes, doc_page);
            const int number = static_cast<int>(doc_page + 1);
            if (printed.lines != want.lines)
                if (const auto seed = seed_of_foreign_page(printed, p)) {
                    found.add(here, 1, {number, 0, 0, "", "", foreign_page(p, *seed)});
                    return true;
                }
            compare_pages(
                printed, want, number, from_project,
                [&, here = here](VerifyDifference d) { found.add(here, 1, std::move(d)); });
            return true;
        });
        if (!whole)
            return;
        found.tell(out);
    }
}

int64_t seed_of_entries(const DocumentTextPage& text, const ParsedPage& page,
                        int32_t printed_seed) {
    if ((page.kind != kSrsPage && page.kind != kThreePPage) || page.page != 1 || page.freq_kz < 1 ||
        page.freq_kz > INT32_MAX)
        return -1;
    const int64_t scale =
        page.kind == kSrsPage ? srs_number_scale(static_cast<int32_t>(page.freq_kz)) : page.freq_kz;
    const auto shown = shown_numbers(text, page);
    // Too few numbers could match a wrong seed by chance.
    if (shown.size() < 6)
        return -1;
    if (numbers_matching(printed_seed, scale, shown, true) * 2 >= shown.size())
        return -1;
    for (int32_t seed = 0; seed <= kLargestFirstSeed; ++seed)
        if (seed != printed_seed && numbers_matching(seed, scale, shown, false) == shown.size())
            return seed;
    return -1;
}

} // namespace verifying
