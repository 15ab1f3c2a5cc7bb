#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "checks/verify.h"
#include "checks/verify_pages.h"
#include "documents/document.h"
#include "sampling/list_parameters.h"

// The lists a document's pages make, and their pages held against the same
// lists written again: the room of verify that knows the writers.
namespace verifying {

class Stages;

struct RecoveredList {
    PageKind kind = kUnknownPage;
    std::string list_id;
    std::vector<size_t> pages; // document pages, in order
    int64_t highest_page = 0;  // the highest page number among them
    // Its first document page of each page number it holds, made only when
    // a page comes out of order: a million one-page lists need none.
    std::unique_ptr<std::unordered_map<int64_t, size_t>> page_numbers;
    ListParameters parameters;

    // The first document page printing page number `number`, if it holds one.
    std::optional<size_t> page_numbered(int64_t number, const std::vector<ParsedPage>& parsed) {
        if (number > highest_page)
            return std::nullopt;
        if (!page_numbers) {
            page_numbers = std::make_unique<std::unordered_map<int64_t, size_t>>();
            for (size_t held : pages)
                page_numbers->emplace(parsed[held].page, held);
        }
        const auto found = page_numbers->find(number);
        return found == page_numbers->end() ? std::nullopt : std::optional<size_t>(found->second);
    }
    void add_page(size_t doc_page, int64_t number) {
        pages.push_back(doc_page);
        highest_page = std::max(highest_page, number);
        if (page_numbers)
            page_numbers->emplace(number, doc_page);
    }
};

template <typename T> T most_common(const std::vector<T>& values, T fallback) {
    std::map<T, size_t> counts;
    for (const T& v : values)
        ++counts[v];
    T best = fallback;
    size_t best_count = 0;
    for (const T& v : values) // the first to reach the highest count wins ties
        if (counts[v] > best_count) {
            best = v;
            best_count = counts[v];
        }
    return best;
}

// The differences found, the first kVerifyDifferencesShown kept in the
// report and all of them counted.
class Differences {
public:
    explicit Differences(VerifyReport& report) : m_report(report) {}
    void add(VerifyDifference difference) {
        ++m_report.difference_count;
        if (m_report.differences.size() < kVerifyDifferencesShown)
            m_report.differences.push_back(std::move(difference));
    }
    bool any() const { return m_report.difference_count > 0; }

private:
    VerifyReport& m_report;
};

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

    // The pages of list `list` alone, as the writers write them.
    std::vector<DocumentTextPage> pages(size_t list) const;
};

// A figure the pages print, as the list definition's 32-bit number; false
// when it does not fit.
bool figure(int64_t printed, int32_t& value);

// Writes the lists again, compared with `document` as they are written;
// false with `error` when a list cannot be written.
bool write_expected(const DocumentRequest& base, const std::vector<ListParameters>& lists,
                    const std::string& document, Expected& expected, std::string& error,
                    const DocumentProgress& progress = {});

// Compares a printed page's lines with the expected page's, naming each
// line, or each entry of an entry line, that differs.
void compare_pages(const DocumentTextPage& printed, const DocumentTextPage& expected,
                   int page_number, bool from_project, Differences& out);

// Compares every list's pages with what `expected` holds for it, pages
// matched by the page number their headings print; pages doubled, out of
// order or missing are named as such.
void compare_lists(const std::string& bytes, const DocumentText& doc,
                   const std::vector<ParsedPage>& parsed, const std::vector<RecoveredList>& lists,
                   const Expected& expected, bool from_project, Differences& out, Stages& stages);

// The seed whose draws give the first list, when the entries of its first
// page are plainly not those of the seed the document prints; -1 when none
// does or no search is needed.
int64_t seed_of_entries(const std::string& bytes, const DocumentText& doc,
                        const std::vector<ParsedPage>& parsed, const RecoveredList& list,
                        int32_t printed_seed);

} // namespace verifying
