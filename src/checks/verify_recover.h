#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "checks/verify_differences.h"
#include "checks/verify_pages.h"
#include "common/document_bytes.h"
#include "documents/rtf_reading.h"
#include "sampling/list_parameters.h"

// The lists an RTF's pages make, recovered as the pages are read: each page
// is weighed once and let go, so what is kept grows with the lists and a few
// figures per page, not with the document's text.
namespace verifying {

// What most of a list's pages print: the first value to reach the highest
// count wins a tie. One value, as every genuine list has, costs no more
// than itself.
template <typename T> class Votes {
public:
    void add(const T& value, size_t times = 1) {
        if (m_count == 0 || (!m_others && value == m_first)) {
            m_first = value;
            m_count += times;
            return;
        }
        if (!m_others) {
            m_others = std::make_unique<std::map<T, Tally>>();
            m_others->emplace(m_first, Tally{m_count, 0});
        }
        m_others->try_emplace(value, Tally{0, m_others->size()}).first->second.count += times;
    }
    T winner(const T& fallback) const {
        if (m_count == 0)
            return fallback;
        if (!m_others)
            return m_first;
        const T* best = nullptr;
        Tally best_tally{0, 0};
        for (const auto& [value, tally] : *m_others)
            if (!best || tally.count > best_tally.count ||
                (tally.count == best_tally.count && tally.first < best_tally.first)) {
                best = &value;
                best_tally = tally;
            }
        return *best;
    }

private:
    struct Tally {
        size_t count;
        size_t first; // the order in which it was first seen
    };
    T m_first{};
    size_t m_count = 0;
    std::unique_ptr<std::map<T, Tally>> m_others;
};

// A page as verify keeps it once read: where its bytes begin (they end
// where the next page's begin), the page number its heading prints and how
// many entries it holds. A number beyond 32 bits is no page of Marlowen's
// and is kept as the nearest that fits.
struct PageSpot {
    uint64_t rtf_begin = 0;
    int32_t page = 0;
    int32_t entries = 0;
};

// Every page of the document, in order; kept in blocks, so a document of a
// million pages never holds a second copy while it grows.
class PageSpots {
public:
    void add(const PageSpot& spot, uint64_t end) {
        m_spots.push_back(spot);
        m_end = end;
    }
    size_t size() const { return m_spots.size(); }
    const PageSpot& operator[](size_t k) const { return m_spots[k]; }
    uint64_t end_of(size_t k) const {
        return k + 1 < m_spots.size() ? m_spots[k + 1].rtf_begin : m_end;
    }
    // The page (0-based) that holds byte `at` of the document.
    size_t holding(uint64_t at) const;
    // Page k's lines, read again from its bytes.
    DocumentTextPage text(DocumentBytes& bytes, size_t k) const;

private:
    std::deque<PageSpot> m_spots;
    uint64_t m_end = 0; // where the last page ends
};

// The document pages of a list, in order: runs of pages one after another,
// as nearly every list is one run.
class PageRuns {
    struct Run {
        size_t first;
        size_t count;
    };

public:
    class iterator {
    public:
        iterator(const Run* run, size_t offset) : m_run(run), m_offset(offset) {}
        size_t operator*() const { return m_run->first + m_offset; }
        iterator& operator++() {
            if (++m_offset == m_run->count) {
                ++m_run;
                m_offset = 0;
            }
            return *this;
        }
        bool operator!=(const iterator& other) const {
            return m_run != other.m_run || m_offset != other.m_offset;
        }

    private:
        const Run* m_run;
        size_t m_offset;
    };

    void push_back(size_t page) {
        if (!m_runs.empty() && m_runs.back().first + m_runs.back().count == page)
            ++m_runs.back().count;
        else
            m_runs.push_back({page, 1});
        ++m_count;
    }
    size_t front() const { return m_runs.front().first; }
    size_t size() const { return m_count; }
    iterator begin() const { return iterator(m_runs.data(), 0); }
    iterator end() const { return iterator(m_runs.data() + m_runs.size(), 0); }

private:
    std::vector<Run> m_runs;
    size_t m_count = 0;
};

// What a list's pages print, each figure as most of them print it. While
// every page prints the same, as on every genuine list, they cost no more
// than one page's figures.
class PrintedFigures {
public:
    enum Figure { kFreqKz, kLargestKpi, kKpiSum, kSamples, kPageCount, kFigures };
    void add(const std::array<int64_t, kFigures>& figures);
    int64_t winner(Figure figure, int64_t fallback) const;

private:
    std::array<int64_t, kFigures> m_first{};
    size_t m_same = 0; // pages printing m_first, before any printed other figures
    std::unique_ptr<std::array<Votes<int64_t>, kFigures>> m_mixed;
};

// What a list's pages tell of its parameters, weighed once every page is in.
struct ListEvidence {
    PrintedFigures figures;
    // The F of each page whose "For this page" count is not its block
    // quota: under that F the list was not block sampled.
    std::unique_ptr<std::set<int64_t>> not_block_under;
    std::optional<int64_t> all_entries; // the last "Frequency for all pages" count
};

struct RecoveredList {
    PageKind kind = kUnknownPage;
    std::string list_id;
    PageRuns pages;           // document pages, in order
    int64_t highest_page = 0; // the highest page number among them
    // Its first document page of each page number it holds, made only when
    // a page comes out of order: a million one-page lists need none.
    std::unique_ptr<std::unordered_map<int64_t, size_t>> page_numbers;
    // The first document page printing page number `number`, if it holds one.
    std::optional<size_t> page_numbered(int64_t number, const PageSpots& spots);
    void add_page(size_t doc_page, int64_t number);
};

// In blocks: a million lists never move while more are added.
using RecoveredLists = std::deque<RecoveredList>;

// Takes a document's pages one by one as they are read.
class ListRecovery {
public:
    ListRecovery(DocumentBytes& bytes, Differences& differences)
        : m_bytes(bytes), m_differences(differences) {}

    // Weighs a page just read (its lines whole).
    void add(const DocumentTextPage& text);
    // Once every page is in: each list's parameters, from what most of its
    // pages print; false with `refusal` set when a figure cannot be one.
    // What the pages told is let go.
    // `go_on` is asked now and then; false stops (and false is returned
    // with no refusal).
    bool finish(const OutputOptions& head_options, const std::function<bool()>& go_on);
    // Each list's parameters, once finished; taken by the caller.
    std::vector<ListParameters>& parameters() { return m_parameters; }

    const std::string& refusal() const { return m_refusal; }
    const PageSpots& spots() const { return m_spots; }
    const RecoveredLists& lists() const { return m_lists; }
    // What most pages print: the project ID and the seed (none when no page
    // prints one).
    std::string project_id() const { return m_project_ids.winner(std::string()); }
    std::optional<int64_t> printed_seed() const;
    // The layout and font of the head, the entries' look as the pages tell.
    const OutputOptions& options() const { return m_options; }
    // The first list's first page as read, to find the seed its entries
    // were drawn from.
    const std::optional<ParsedPage>& first_page() const { return m_first_page; }

private:
    // Whether `page` may go on `list`, whose pages may already hold its number.
    bool may_hold_again(RecoveredList& list, const ParsedPage& page, const DocumentTextPage& text);

    DocumentBytes& m_bytes;
    Differences& m_differences;
    PageSpots m_spots;
    RecoveredLists m_lists;
    std::deque<ListEvidence> m_evidence; // beside m_lists, until finished
    std::vector<ListParameters> m_parameters;
    Votes<std::string> m_project_ids;
    Votes<int64_t> m_seeds;
    OutputOptions m_options;
    bool m_obscure_known = false, m_space_known = false;
    std::optional<ParsedPage> m_first_page;
    std::string m_refusal;
};

} // namespace verifying
