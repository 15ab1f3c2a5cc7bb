#include "checks/verify.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "checks/comparing_buffer.h"
#include "checks/pdf_proof.h"
#include "checks/project_check.h"
#include "common/cell_numbers.h"
#include "common/text_encoding.h"
#include "documents/document.h"
#include "documents/document_sheets.h"
#include "documents/page_words.h"
#include "documents/rtf_text.h"
#include "sampling/list_record.h"
#include "sampling/page_shape.h"
#include "sampling/parse_list.h"
#include "sampling/ranmar.h"
#include "sampling/srs_selection.h"

namespace {

const char* const kNotMarlowen = "This is not a document Marlowen wrote: ";

// The caller's progress over the whole of verify, its stages (reading,
// writing again, comparing) each a share of it, in thousandths. Once told to
// stop it stays stopped, so every stage after ends at once.
class Stages {
public:
    explicit Stages(const VerifyProgress& progress) : m_progress(progress) {}
    void stage(uint64_t from, uint64_t to) {
        m_from = from;
        m_to = to;
    }
    // `done` of `total` of the current stage; false once stopped.
    bool at(uint64_t done, uint64_t total) {
        if (m_stopped || !m_progress)
            return !m_stopped;
        const uint64_t share = total == 0 ? 0 : (m_to - m_from) * std::min(done, total) / total;
        m_stopped = !m_progress(m_from + share, 1000);
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }
    // The current stage's progress, for a reader of pages or a writer.
    VerifyProgress stage_progress() {
        return [this](uint64_t done, uint64_t total) { return at(done, total); };
    }
    DocumentProgress writer_progress() {
        return [this](int64_t done, int64_t total) {
            return at(static_cast<uint64_t>(std::max<int64_t>(done, 0)),
                      static_cast<uint64_t>(std::max<int64_t>(total, 0)));
        };
    }

private:
    const VerifyProgress& m_progress;
    uint64_t m_from = 0;
    uint64_t m_to = 1000;
    bool m_stopped = false;
};

VerifyReport cancelled_report() {
    VerifyReport report;
    report.cancelled = true;
    report.refusal = "Verify was stopped before it came to a verdict.";
    return report;
}

// ---- Reading Marlowen's RTF -------------------------------------------------

void end_line(DocumentTextPage& page, std::string& line) {
    line.erase(line.find_last_not_of(' ') + 1);
    page.lines.push_back(std::move(line));
    line.clear();
}

// Told each page as it is read; it may keep what it needs of the lines and
// let the rest go, the page's bytes telling them again when asked.
using PageRead = std::function<void(DocumentTextPage&)>;

bool read_rtf_body(const std::string& bytes, size_t at, size_t stop, DocumentText& text,
                   std::string& error, const VerifyProgress& progress, const PageRead& on_page);

// A page's lines, read again from the document's bytes where only its first
// line was kept.
DocumentTextPage whole_page(const std::string& bytes, const DocumentTextPage& page) {
    if (!page.partial)
        return page;
    DocumentText again;
    std::string ignored;
    if (read_rtf_body(bytes, page.rtf_begin, page.rtf_end, again, ignored, {}, {}) &&
        again.pages.size() == 1)
        return std::move(again.pages.front());
    return page;
}

void end_page(DocumentText& text, DocumentTextPage& page, size_t end, const PageRead& on_page) {
    while (!page.lines.empty() && page.lines.back().empty())
        page.lines.pop_back();
    // A list's first heading opens with a blank, which the PDF does not draw.
    if (!page.lines.empty())
        page.lines.front().erase(0, page.lines.front().find_first_not_of(' '));
    page.rtf_end = end;
    if (!page.lines.empty()) {
        if (on_page)
            on_page(page);
        text.pages.push_back(std::move(page));
    }
    page = DocumentTextPage{};
    page.rtf_begin = end;
}

void append_byte(std::string& line, unsigned char byte) {
    if (byte < 0x80)
        line += static_cast<char>(byte);
    else
        line += to_utf8_lenient(std::string(1, static_cast<char>(byte)));
}

// ---- Pages as the writers lay them out --------------------------------------

namespace w = page_words;

bool starts_with(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A word as it follows an ID or a figure: after the blank that ends it.
std::string after_blank(std::string_view word) {
    return " " + std::string(word);
}

std::string trim_left(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The whole number that follows `prefix` at the start of `line` (blanks
// allowed before it); `rest` gets what follows the number.
bool number_after(const std::string& line, std::string_view prefix, int64_t& value,
                  std::string* rest = nullptr) {
    if (!starts_with(line, prefix))
        return false;
    size_t at = line.find_first_not_of(' ', prefix.size());
    if (at == std::string::npos)
        return false;
    const size_t start = at;
    if (line[at] == '-')
        ++at;
    const size_t digits = at;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) &&
           at - digits < 18)
        ++at;
    if (at == digits)
        return false;
    value = std::stoll(line.substr(start, at - start));
    if (rest)
        *rest = line.substr(at);
    return true;
}

enum PageKind { kSrsPage = 0, kThreePPage = 1, kEmptySrsList = 2, kUnknownPage = 3 };

struct ParsedPage {
    PageKind kind = kUnknownPage;
    std::string project_id;
    std::string list_id;
    int64_t page = 0;
    int64_t page_count = 0;
    int64_t freq_kz = 0;
    int64_t largest_kpi = 0;
    int64_t kpi_sum = 0;
    int64_t samples = 0;
    bool has_seed = false;
    int64_t seed = 0;
    int rule_length = 0;
    size_t entries_begin = 0; // lines holding the entries
    size_t entries_end = 0;
    bool entries_read = false; // the four below are set
    int64_t entries = 0;
    bool hidden = false;         // an entry shown as X
    bool shown_unmarked = false; // an entry showing its number without a mark
    bool writing_space = false;
    bool has_summary = false; // SRS: "For this page: c out of n"
    int64_t selected = 0;
    int64_t page_entries = 0;
    bool has_all_pages = false; // SRS: "Frequency for all pages: T out of N"
    int64_t all_entries = 0;
};

// An entry of a line: its number or X, with its mark and writing space.
struct EntryField {
    size_t column = 0;
    std::string text;
};

bool is_number_token(const std::string& token) {
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-';
    });
}

std::vector<EntryField> entry_fields(const std::string& line) {
    std::vector<EntryField> fields;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        size_t end = line.find(' ', at);
        if (end == std::string::npos)
            end = line.size();
        const std::string token = line.substr(at, end - at);
        const bool continues = !fields.empty() && (token == w::kMark || token == w::kWritingSpace);
        if (continues)
            fields.back().text += " " + token;
        else
            fields.push_back({at, token});
        at = end;
    }
    return fields;
}

bool parse_heading(const std::string& raw, const std::vector<std::string>& bold, ParsedPage& page) {
    const std::string line = trim_left(raw);
    const std::string_view project = w::kProject;
    const std::string list = after_blank(w::kList);
    const std::string page_word = after_blank(w::kPage);
    if (!starts_with(line, project))
        return false;
    size_t list_at = line.find(list, project.size());
    size_t page_at = line.rfind(page_word);
    // An ID may itself hold " - List: " or " - Page ": an RTF's bold runs
    // say where each ID ends, where they fit the line. Only a list's first
    // page shows its list ID in bold; every page shows the project ID so.
    if (!bold.empty() && bold.size() <= 2 && !bold[0].empty()) {
        const std::string project_id = bold[0].substr(0, bold[0].size() - 1);
        const std::string start = std::string(project) + project_id + list;
        if (starts_with(line, start)) {
            list_at = project.size() + project_id.size();
            if (bold.size() == 2 && !bold[1].empty()) {
                const std::string list_id = bold[1].substr(0, bold[1].size() - 1);
                if (starts_with(line, start + list_id + page_word))
                    page_at = list_at + list.size() + list_id.size();
            }
        }
    }
    if (list_at == std::string::npos || page_at == std::string::npos || page_at < list_at)
        return false;
    page.project_id = line.substr(project.size(), list_at - project.size());
    page.list_id = line.substr(list_at + list.size(), page_at - list_at - list.size());
    std::string rest;
    if (!number_after(line.substr(page_at), page_word, page.page, &rest) ||
        !number_after(rest, w::kOf, page.page_count, &rest) || !rest.empty())
        return false;
    return true;
}

int rule_length(const std::string& line) {
    if (line.empty() || line.find_first_not_of('-') != std::string::npos)
        return 0;
    return static_cast<int>(line.size());
}

// Counts the entries of the entry lines and notes how they are shown,
// without cutting the lines into words: a long list has a million entries.
void read_entries(const DocumentTextPage& text, ParsedPage& page) {
    if (page.entries_read)
        return;
    page.entries_read = true;
    const size_t space = w::kWritingSpace.size();
    for (size_t l = page.entries_begin; l < page.entries_end; ++l) {
        const std::string& line = text.lines[l];
        const size_t size = line.size();
        bool open = false; // an entry has begun and not yet been marked
        size_t at = 0;
        while (at < size) {
            if (line[at] == ' ') {
                ++at;
                continue;
            }
            size_t end = at;
            while (end < size && line[end] != ' ')
                ++end;
            const size_t length = end - at;
            const std::string_view word(line.data() + at, length);
            if (word == w::kMark) {
                open = false;
            } else if (length == space && word == w::kWritingSpace) {
                page.writing_space = true;
            } else {
                if (open)
                    page.shown_unmarked = true;
                ++page.entries;
                if (word == w::kHidden) {
                    page.hidden = true;
                    open = false;
                } else {
                    open = true;
                }
            }
            at = end;
        }
        if (open)
            page.shown_unmarked = true;
    }
}

ParsedPage parse_page(const DocumentTextPage& text) {
    ParsedPage page;
    const auto& lines = text.lines;
    const auto line = [&](size_t l) { return l < lines.size() ? lines[l] : std::string(); };
    if (lines.size() == 1 && starts_with(trim_left(lines[0]), w::kAllPages)) {
        // An SRS list of no entries writes its all-pages line alone.
        page.kind = kEmptySrsList;
        page.has_all_pages =
            number_after(trim_left(lines[0]), w::kAllPages, page.selected) && page.selected == 0;
        return page;
    }
    if (!parse_heading(line(0), text.heading_bold, page))
        return page;
    std::string rest;
    if (number_after(line(1), w::kSrsFrequency, page.freq_kz, &rest) && rest.empty()) {
        page.kind = kSrsPage;
        page.has_seed = number_after(line(2), w::kSeed, page.seed, &rest) && rest.empty();
        page.rule_length = rule_length(line(3));
        page.entries_begin = std::min<size_t>(4, lines.size());
        size_t l = page.entries_begin;
        while (l < lines.size() && !lines[l].empty() && !starts_with(lines[l], w::kThisPage))
            ++l;
        page.entries_end = l;
        while (l < lines.size() && lines[l].empty())
            ++l;
        page.has_summary = number_after(line(l), w::kThisPage, page.selected, &rest) &&
                           number_after(rest, w::kOutOf, page.page_entries);
        for (; l < lines.size(); ++l)
            if (number_after(lines[l], w::kAllPages, page.all_entries, &rest) &&
                number_after(rest, w::kOutOf, page.all_entries))
                page.has_all_pages = true;
    } else if (number_after(line(1), w::kThreePKz, page.freq_kz, &rest) &&
               number_after(rest, after_blank(w::kLargestKpi), page.largest_kpi, &rest) &&
               rest.empty()) {
        page.kind = kThreePPage;
        if (!(number_after(line(2), w::kSumKpi, page.kpi_sum, &rest) &&
              number_after(rest, after_blank(w::kDesiredSamples), page.samples, &rest) &&
              rest.empty()))
            page.kind = kUnknownPage;
        page.has_seed = number_after(line(3), w::kSeed, page.seed, &rest) && rest.empty();
        page.rule_length = rule_length(line(4));
        page.entries_begin = std::min<size_t>(5, lines.size());
        page.entries_end = lines.size();
    } else {
        return page;
    }
    return page;
}

// The entry lines of a page of the given kind, as parse_page finds them.
std::pair<size_t, size_t> entry_lines(const DocumentTextPage& text) {
    const ParsedPage page = parse_page(text);
    return {page.entries_begin, page.entries_end};
}

// ---- Lists recovered from the pages -----------------------------------------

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

// Every layout and font size; each has a rule of its own length.
struct PageLook {
    PageLayout layout;
    FontSize font_size;
};
constexpr PageLook kPageLooks[6] = {
    {PageLayout::Portrait, FontSize::Pt8},   {PageLayout::Portrait, FontSize::Pt10},
    {PageLayout::Portrait, FontSize::Pt12},  {PageLayout::Landscape, FontSize::Pt8},
    {PageLayout::Landscape, FontSize::Pt10}, {PageLayout::Landscape, FontSize::Pt12},
};

void take_look(const PageLook& look, OutputOptions& options) {
    options.layout = look.layout;
    options.font_size = look.font_size;
}

// The kPageLooks entry whose rule is `length` hyphens long, or -1.
int look_of_rule(int length) {
    for (int k = 0; k < 6; ++k) {
        OutputOptions options;
        take_look(kPageLooks[k], options);
        if (page_shape(ListKind::Srs, options).rule_length == length)
            return k;
    }
    return -1;
}

// ---- Comparing -------------------------------------------------------------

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

const char* const kNoLine = "(no line)";
const char* const kNoEntry = "(no entry)";

void compare_pages(const DocumentTextPage& printed, const DocumentTextPage& expected,
                   int page_number, bool from_project, Differences& out) {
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
                out.add(std::move(entry));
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
        out.add(std::move(d));
    }
}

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

    std::vector<DocumentTextPage> pages(size_t list) const {
        PreparedDocument one;
        one.lists = {prepared.lists[list]};
        one.entry_count = prepared.lists[list].entry_count;
        std::ostringstream out;
        std::string ignored;
        write_prepared_document(out, request, one, ignored);
        DocumentText text;
        read_marlowen_rtf(out.str(), text, ignored);
        return std::move(text.pages);
    }
};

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
        srs ? "SRS" : "3P",
        std::to_string(list.entry_count),
        std::to_string(list.freq_kz),
        srs ? (list.selection == Selection::Block ? "Yes" : "No") : "",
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

// A figure the pages print, as the list definition's 32-bit number; false
// when it does not fit.
bool figure(int64_t printed, int32_t& value) {
    if (printed < INT32_MIN || printed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(printed);
    return true;
}

// Writes the lists again, compared with `document` as they are written.
bool write_expected(const DocumentRequest& base, const std::vector<ListParameters>& lists,
                    const std::string& document, Expected& expected, std::string& error,
                    const DocumentProgress& progress = {}) {
    expected.request = base;
    expected.request.lists = ListRows{};
    expected.request.format = DocumentFormat::Rtf;
    expected.prepared = PreparedDocument{};
    for (const ListParameters& list : lists) {
        error = unwritable(list);
        if (!error.empty())
            return false;
        expected.prepared.lists.push_back(list);
        expected.prepared.entry_count += list.entry_count;
    }
    ComparingBuffer compared(document, false);
    std::ostream out(&compared);
    if (write_prepared_document(out, expected.request, expected.prepared, error, progress) !=
        DocumentResult::Written)
        return false;
    expected.same = !compared.differs() && compared.written() == document.size();
    expected.first_difference = compared.differs() ? compared.first_difference()
                                                   : std::min(compared.written(), document.size());
    return true;
}

// Compares every list's pages with what `expected` holds for it, pages
// matched by the page number their headings print.
void compare_lists(const std::string& bytes, const DocumentText& doc,
                   const std::vector<ParsedPage>& parsed, const std::vector<RecoveredList>& lists,
                   const Expected& expected, bool from_project, Differences& out, Stages& stages) {
    for (size_t i = 0; i < lists.size(); ++i) {
        if (!stages.at(i, lists.size()))
            return;
        const RecoveredList& list = lists[i];
        const std::vector<DocumentTextPage> want = expected.pages(i);
        const std::string name = "list \"" + list.list_id + "\"";
        const int64_t count = static_cast<int64_t>(want.size());
        const auto page_of = [&](int64_t p) {
            return "page " + std::to_string(p) + " of " + std::to_string(count) + " of " + name;
        };
        const auto number_of = [&](size_t doc_page) {
            return list.kind == kEmptySrsList ? int64_t{1} : parsed[doc_page].page;
        };
        // Which pages the document holds: a page missing is named at the
        // first page after the place it belongs, or after the list's last.
        std::vector<bool> present(want.size(), false);
        for (size_t doc_page : list.pages)
            if (const int64_t p = number_of(doc_page); p >= 1 && p <= count)
                present[p - 1] = true;
        std::vector<bool> seen(want.size(), false);
        int64_t highest = 0; // the highest page number met so far
        size_t last_present = list.pages.front();
        for (size_t doc_page : list.pages) {
            const int64_t p = number_of(doc_page);
            const int number = static_cast<int>(doc_page + 1);
            if (p < 1 || p > count) {
                out.add({number, 1, 1, trim_left(doc.pages[doc_page].lines[0]), kNoLine,
                         name + " has " + std::to_string(count) +
                             " pages; this page is not one of them"});
                continue;
            }
            if (seen[p - 1]) {
                out.add({number, 0, 0, "", "", page_of(p) + " appears again"});
                continue;
            }
            for (int64_t q = highest + 1; q < p; ++q)
                if (!present[q - 1])
                    out.add({number, 0, 0, "", "", page_of(q) + " is missing here"});
            if (p < highest)
                out.add({number, 0, 0, "", "",
                         page_of(p) + " stands after its page " + std::to_string(highest) +
                             ": the pages are out of order"});
            highest = std::max(highest, p);
            seen[p - 1] = true;
            last_present = doc_page;
            compare_pages(whole_page(bytes, doc.pages[doc_page]), want[p - 1], number, from_project,
                          out);
        }
        for (int64_t q = highest + 1; q <= count; ++q)
            if (!present[q - 1])
                out.add({static_cast<int>(last_present + 1), 0, 0, "", "",
                         page_of(q) + " is missing after this page"});
    }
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
        if (((scale * values[place]) >> 24) + 1 == number)
            ++matching;
        else if (!all)
            break;
    }
    return matching;
}

// The seed whose draws give the first list, when the entries of its first
// page are plainly not those of the seed the document prints (a seed line
// edited where no other page outvotes it: a one-page document, or the first
// of two pages); -1 when none does or no search is needed. The entries, not
// the seed lines, decide: an edited seed line is then that one difference.
int64_t seed_of_entries(const std::string& bytes, const DocumentText& doc,
                        const std::vector<ParsedPage>& parsed, const RecoveredList& list,
                        int32_t printed_seed) {
    const ParsedPage& page = parsed[list.pages.front()];
    if ((page.kind != kSrsPage && page.kind != kThreePPage) || page.page != 1 || page.freq_kz < 1 ||
        page.freq_kz > INT32_MAX)
        return -1;
    const int64_t scale = page.kind == kSrsPage && page.freq_kz <= 100 ? 100 : page.freq_kz;
    const auto shown = shown_numbers(whole_page(bytes, doc.pages[list.pages.front()]), page);
    // Too few numbers could match a wrong seed by chance.
    if (shown.size() < 6)
        return -1;
    if (numbers_matching(printed_seed, scale, shown, true) * 2 >= shown.size())
        return -1;
    for (int32_t seed = 0; seed <= 31328; ++seed)
        if (seed != printed_seed && numbers_matching(seed, scale, shown, false) == shown.size())
            return seed;
    return -1;
}

// The ListType cell of a list of that kind.
} // namespace

namespace {

// Reads the whole document, each page told to `on_page`.
bool read_rtf(const std::string& bytes, DocumentText& text, std::string& error,
              const VerifyProgress& progress, const PageRead& on_page) {
    text = DocumentText{};
    text.rtf = true;
    size_t at = std::string::npos;
    for (PageLayout layout : {PageLayout::Portrait, PageLayout::Landscape})
        for (FontSize font : {FontSize::Pt8, FontSize::Pt10, FontSize::Pt12}) {
            OutputOptions options;
            options.layout = layout;
            options.font_size = font;
            const std::string head = document_head(options);
            if (at == std::string::npos && bytes.compare(0, head.size(), head) == 0) {
                text.options.layout = layout;
                text.options.font_size = font;
                at = head.size();
                // The head ends with the font size control word; the blank
                // that opens the first list ends it and is no text.
                if (at < bytes.size() && bytes[at] == ' ')
                    ++at;
                break;
            }
        }
    if (at == std::string::npos) {
        error = std::string(kNotMarlowen) +
                "its RTF head is not the one Marlowen writes (was it saved again by another "
                "program?). Verify the file as Marlowen wrote it.";
        return false;
    }
    const size_t last = bytes.find_last_not_of(" \r\n");
    if (last == std::string::npos || bytes[last] != '}') {
        error = std::string(kNotMarlowen) +
                "it does not end with the closing brace Marlowen writes last, so it was cut "
                "short.";
        return false;
    }
    text.options.coloured = false;
    return read_rtf_body(bytes, at, bytes.size(), text, error, progress, on_page);
}

// Reads the text from `at` on as pages, up to the closing brace or, for the
// bytes of one page read again, up to `stop`.
bool read_rtf_body(const std::string& bytes, size_t at, size_t stop, DocumentText& text,
                   std::string& error, const VerifyProgress& progress, const PageRead& on_page) {
    DocumentTextPage page;
    page.rtf_begin = at;
    std::string line;
    size_t bold_from = std::string::npos; // where the bold run on a first line began
    long high_surrogate = 0;              // the first half of a character beyond 16 bits
    const size_t size = stop;
    const auto refuse = [&](const std::string& why) {
        error = std::string(kNotMarlowen) + why + " at byte " + std::to_string(at) + ".";
        return false;
    };
    while (at < size) {
        const char c = bytes[at];
        if (c == '}') {
            end_line(page, line);
            end_page(text, page, at, on_page);
            for (size_t k = at + 1; k < size; ++k)
                if (bytes[k] != '\r' && bytes[k] != '\n' && bytes[k] != ' ')
                    return refuse("text follows the document's closing brace");
            return true;
        }
        if (c == '{')
            return refuse("a group that Marlowen does not write begins");
        if (c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        if (c != '\\') {
            // Plain ASCII text goes over in runs; a byte beyond it is a
            // character of code page 1252.
            size_t run = at;
            while (run < size) {
                const auto u = static_cast<unsigned char>(bytes[run]);
                if (u == '\\' || u == '{' || u == '}' || u == '\r' || u == '\n' || u >= 0x80)
                    break;
                ++run;
            }
            if (run == at) {
                append_byte(line, static_cast<unsigned char>(c));
                ++run;
            } else {
                line.append(bytes, at, run - at);
            }
            at = run;
            continue;
        }
        if (at + 1 >= size)
            break;
        const char d = bytes[at + 1];
        if (d == '\\' || d == '{' || d == '}') {
            line += d;
            at += 2;
            continue;
        }
        if (d == '\'') {
            const int high = at + 3 < size ? rtf_hex_digit(bytes[at + 2]) : -1;
            const int low = at + 3 < size ? rtf_hex_digit(bytes[at + 3]) : -1;
            if (high < 0 || low < 0)
                return refuse("a broken \\' escape");
            append_byte(line, static_cast<unsigned char>(high * 16 + low));
            at += 4;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d)))
            return refuse("a control symbol that Marlowen does not write");
        size_t end = at + 1;
        while (end < size && std::isalpha(static_cast<unsigned char>(bytes[end])))
            ++end;
        const std::string word = bytes.substr(at + 1, end - at - 1);
        const size_t digits_at = end;
        if (end < size && bytes[end] == '-')
            ++end;
        while (end < size && std::isdigit(static_cast<unsigned char>(bytes[end])) &&
               end - digits_at < 7)
            ++end;
        const std::string digits = bytes.substr(digits_at, end - digits_at);
        if (end < size && bytes[end] == ' ')
            ++end;
        if (word == "line" && digits.empty()) {
            end_line(page, line);
        } else if (word == "page" && digits.empty()) {
            end_line(page, line);
            end_page(text, page, end, on_page);
            if (progress && !progress(end, size)) {
                error.clear();
                return false;
            }
        } else if (word == "b" && (digits.empty() || digits == "0")) {
            if (page.lines.empty() && digits.empty())
                bold_from = line.size();
            else if (page.lines.empty() && bold_from != std::string::npos &&
                     bold_from <= line.size())
                page.heading_bold.push_back(line.substr(bold_from));
            if (!digits.empty())
                bold_from = std::string::npos;
        } else if (word == "cf" && (digits == "0" || digits == "1")) {
            if (digits == "1")
                text.options.coloured = true;
        } else if (word == "u" && !digits.empty() && digits != "-") {
            long code = std::stol(digits);
            if (code < 0)
                code += 65536;
            if (code < 0 || code > 0xFFFF || end >= size)
                return refuse("a broken \\u escape");
            // A pair of \u escapes stands for one character beyond 16 bits.
            if (code >= 0xD800 && code <= 0xDBFF) {
                high_surrogate = code;
            } else if (code >= 0xDC00 && code <= 0xDFFF && high_surrogate) {
                append_utf8(line,
                            static_cast<char32_t>(0x10000 + ((high_surrogate - 0xD800) << 10) +
                                                  (code - 0xDC00)));
                high_surrogate = 0;
            } else {
                append_utf8(line, static_cast<char32_t>(code));
            }
            ++end; // the stand-in character for readers without Unicode
        } else {
            // A message quotes a short excerpt of what it refuses, however
            // long the word the file holds.
            const size_t shown = 24;
            const std::string quoted =
                word.size() > shown ? word.substr(0, shown) + "..." : word + digits;
            return refuse("the control word \\" + quoted + " is not one the list writers use");
        }
        at = end;
    }
    if (stop < bytes.size()) {
        end_line(page, line);
        end_page(text, page, at, on_page);
        return true;
    }
    error = std::string(kNotMarlowen) +
            "it ends before its closing brace, so it was cut short (or is not complete).";
    return false;
}

} // namespace

bool read_marlowen_rtf(const std::string& bytes, DocumentText& text, std::string& error,
                       const VerifyProgress& progress) {
    return read_rtf(bytes, text, error, progress, {});
}

namespace {

// Verifies a document by its text: an RTF wholly (its bytes decide at the
// end), a PDF as a reader extracts its text.
// Its stages take the share of the whole from `from` to `to` (thousandths):
// reading two fifths, writing again one fifth, comparing the rest.
VerifyReport verify_text(const std::string& bytes, const std::optional<VerifyProject>& project,
                         Stages& stages, uint64_t from, uint64_t to) {
    VerifyReport report;
    DocumentText doc;
    std::vector<ParsedPage> parsed;
    std::string error;
    const uint64_t read_end = from + (to - from) * 2 / 5, write_end = from + (to - from) * 3 / 5;
    stages.stage(from, read_end);
    if (bytes.compare(0, 6, "{\\rtf1") == 0) {
        // Each page is parsed as it is read and keeps only its first line,
        // so a document of a gigabyte is held once, as its bytes.
        const auto on_page = [&](DocumentTextPage& page) {
            parsed.push_back(parse_page(page));
            if (parsed.back().kind == kSrsPage || parsed.back().kind == kThreePPage)
                read_entries(page, parsed.back());
            page.lines.resize(1);
            page.lines.shrink_to_fit();
            page.partial = true;
        };
        if (!read_rtf(bytes, doc, error, stages.stage_progress(), on_page)) {
            if (stages.stopped())
                return cancelled_report();
            report.refusal = error;
            return report;
        }
    } else {
        report.refusal = std::string(kNotMarlowen) + "it is neither RTF nor PDF.";
        return report;
    }

    if (!doc.rtf)
        for (const DocumentTextPage& page : doc.pages)
            parsed.push_back(parse_page(page));

    VerifyReport result_report = report;
    Differences differences(result_report);

    // Consecutive pages of one list: same kind and ID, page numbers rising.
    std::vector<RecoveredList> lists;
    std::vector<std::string> project_ids;
    std::vector<int64_t> seeds;
    std::vector<int> looks_of_rules;
    for (size_t k = 0; k < parsed.size(); ++k) {
        const ParsedPage& page = parsed[k];
        if (page.kind == kUnknownPage) {
            differences.add({static_cast<int>(k + 1), 1, 1,
                             doc.pages[k].lines.empty() ? "" : trim_left(doc.pages[k].lines[0]), "",
                             "this page is not a page of a list Marlowen writes"});
            continue;
        }
        if (page.kind != kEmptySrsList) {
            project_ids.push_back(page.project_id);
            if (page.has_seed)
                seeds.push_back(page.seed);
            if (const int look = look_of_rule(page.rule_length); look >= 0)
                looks_of_rules.push_back(look);
        }
        // A page goes on the list before it while it is of that list and its
        // page number is new to it: a page doubled or put before its
        // predecessor is then named as that, within its list; a page whose
        // number the list already holds begins the next list of that ID.
        RecoveredList* current = lists.empty() ? nullptr : &lists.back();
        // A page doubled is its list's page again, line for line; the next
        // list of the same ID prints other entries under the same number.
        const auto new_or_copied = [&](RecoveredList& list) {
            const std::optional<size_t> held = list.page_numbered(page.page, parsed);
            return !held || whole_page(bytes, doc.pages[*held]).lines ==
                                whole_page(bytes, doc.pages[k]).lines;
        };
        const bool continues = current && page.kind != kEmptySrsList &&
                               current->kind == page.kind && current->list_id == page.list_id &&
                               new_or_copied(*current);
        if (!continues) {
            lists.push_back(RecoveredList{});
            lists.back().kind = page.kind;
            lists.back().list_id = page.kind == kEmptySrsList ? "" : page.list_id;
        }
        lists.back().add_page(k, page.page);
    }
    if (lists.empty()) {
        report.refusal = std::string(kNotMarlowen) + "it holds no page of a Marlowen list.";
        return report;
    }

    DocumentRequest request;
    request.project_id = most_common(project_ids, std::string());
    request.seed = static_cast<int32_t>(most_common(seeds, int64_t{0}));
    if (!seeds.empty() &&
        !seed_problem(static_cast<int32_t>(most_common(seeds, int64_t{0}))).empty()) {
        report.refusal = std::string(kNotMarlowen) + "the seed it shows, " +
                         std::to_string(most_common(seeds, int64_t{0})) +
                         ", is not one Marlowen can use.";
        return report;
    }
    OutputOptions& options = request.options;
    if (doc.rtf) {
        options = doc.options;
    } else {
        take_look(kPageLooks[most_common(looks_of_rules, 1)], options); // 1: portrait 10 pt
        options.coloured = true;
    }
    // Every page shows its entries the same way, so the first pages that
    // tell decide, and a long list is not read entry by entry twice.
    options.obscured = true;
    options.writing_space = true;
    bool obscure_known = false, space_known = false;
    for (size_t k = 0; k < parsed.size() && !(obscure_known && space_known); ++k) {
        ParsedPage& page = parsed[k];
        const bool three_p = page.kind == kThreePPage;
        if ((page.kind != kSrsPage && !three_p) || (obscure_known && !three_p))
            continue;
        read_entries(doc.pages[k], page);
        if (!obscure_known && (page.hidden || page.shown_unmarked)) {
            options.obscured = page.hidden;
            obscure_known = true;
        }
        if (three_p && !space_known) {
            options.writing_space = page.writing_space;
            space_known = true;
        }
    }
    // Each list's parameters: the figures most of its pages print.
    std::vector<ListParameters> recovered;
    for (RecoveredList& list : lists) {
        ListParameters& c = list.parameters;
        c.list_id = list.list_id;
        c.kind = list.kind == kThreePPage ? ListKind::ThreeP : ListKind::Srs;
        if (list.kind == kEmptySrsList) {
            c.entry_count = 0;
            c.freq_kz = 1;
            c.selection = Selection::Block;
            recovered.push_back(c);
            continue;
        }
        std::vector<int64_t> freq, largest, sums, samples, counts;
        for (size_t k : list.pages) {
            freq.push_back(parsed[k].freq_kz);
            largest.push_back(parsed[k].largest_kpi);
            sums.push_back(parsed[k].kpi_sum);
            samples.push_back(parsed[k].samples);
            counts.push_back(parsed[k].page_count);
        }
        const int64_t f = most_common(freq, int64_t{1});
        const int64_t page_count = std::max<int64_t>(1, most_common(counts, int64_t{1}));
        const int32_t per_page = page_shape(c.kind, options).entries_per_page;
        // N: full pages before the last and the entries the last holds, so
        // that a count line edited is that line's difference, not a list of
        // another N; without its last page, what the SRS all-pages line says.
        int64_t n = (page_count - 1) * per_page + 1;
        bool last_page_read = false;
        for (size_t k : list.pages) {
            if (parsed[k].page == page_count && !last_page_read) {
                read_entries(doc.pages[k], parsed[k]);
                n = (page_count - 1) * per_page + parsed[k].entries;
                last_page_read = true;
            } else if (parsed[k].has_all_pages && !last_page_read) {
                n = parsed[k].all_entries;
            }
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
            // Block sampling shows on the pages with more entries than F:
            // each selects exactly its quota. Where no page tells, both
            // modes write the same pages.
            bool block = true;
            const auto freq32 = static_cast<int32_t>(std::clamp<int64_t>(f, 1, INT32_MAX));
            const float reciprocal = frequency_reciprocal(freq32);
            for (size_t k : list.pages) {
                const ParsedPage& page = parsed[k];
                if (!page.has_summary || page.page_entries > INT32_MAX)
                    continue;
                const int32_t quota =
                    block_quota(static_cast<int32_t>(page.page_entries), freq32, reciprocal);
                if (quota > 0 && page.selected != quota)
                    block = false;
            }
            c.selection = block ? Selection::Block : Selection::Independent;
        } else {
            if (!figure(most_common(sums, int64_t{0}), c.expected_kpi_sum))
                unfit = "SumKPI";
            if (!figure(most_common(largest, int64_t{0}), c.largest_kpi))
                unfit = "MaxKPI";
            if (!figure(most_common(samples, int64_t{0}), c.desired_three_p_samples))
                unfit = "n3P";
        }
        if (!unfit.empty()) {
            report.refusal = std::string(kNotMarlowen) + "list \"" + message_text(list.list_id) +
                             "\" prints a " + unfit + " beyond the 32 bits of a list definition.";
            return report;
        }
        recovered.push_back(c);
    }

    // The entries of a page decide over the seed it prints: a seed edited in
    // the only heading must show up as that edit, not as every entry wrong.
    if (const int64_t seed = seed_of_entries(bytes, doc, parsed, lists.front(), request.seed);
        seed >= 0)
        request.seed = static_cast<int32_t>(seed);

    Expected expected;
    stages.stage(read_end, write_end);
    if (!write_expected(request, recovered, bytes, expected, error, stages.writer_progress())) {
        if (stages.stopped())
            return cancelled_report();
        report.refusal = "This document holds a list that Marlowen does not write: " + error;
        return report;
    }
    report = result_report;
    Differences found(report);
    report.seed = request.seed;
    report.project_id = request.project_id;
    report.lists = static_cast<int64_t>(lists.size());
    report.pages = static_cast<int64_t>(doc.pages.size());
    for (const ListParameters& c : recovered)
        report.entries += c.entry_count;

    const bool same_bytes = doc.rtf && expected.same;
    if (!same_bytes) {
        stages.stage(write_end, project ? (write_end + to) / 2 : to);
        compare_lists(bytes, doc, parsed, lists, expected, false, found, stages);
        if (stages.stopped())
            return cancelled_report();
        if (!found.any() && doc.rtf) {
            // The text agrees; the bold or the colour does not.
            const size_t at = expected.first_difference;
            size_t page = 0;
            while (page + 1 < doc.pages.size() && doc.pages[page].rtf_end <= at)
                ++page;
            found.add({static_cast<int>(page + 1), 0, 0, "", "",
                       "the text agrees, but the bold or colour differs from what Marlowen "
                       "writes (byte " +
                           std::to_string(at) + ")"});
        }
    }

    const bool genuine = !found.any();
    if (project && genuine) {
        // The lists are genuine for their seed: what they were written from
        // is what the project must hold.
        std::vector<ListParameters> recovered_lists;
        std::vector<int> first_pages;
        for (const RecoveredList& list : lists) {
            recovered_lists.push_back(list.parameters);
            first_pages.push_back(static_cast<int>(list.pages.front() + 1));
        }
        check_against_project(recovered_lists, first_pages, request.project_id, request.seed,
                              *project, [&](VerifyDifference d) { found.add(std::move(d)); });
    }
    report.result = !genuine      ? VerifyResult::Differs
                    : found.any() ? VerifyResult::OtherProject
                                  : VerifyResult::Verified;
    return report;
}

// A PDF is proven by writing it again from its record against its bytes;
// where a sheet's text differs, its lines are compared as an RTF's pages are.
VerifyReport verify_pdf(PdfBytes& bytes, const std::optional<VerifyProject>& project,
                        Stages& stages) {
    VerifyReport report;
    Differences found(report);
    stages.stage(0, 1000);
    const PdfProof proof =
        prove_pdf(bytes, stages.stage_progress(), [&](const PdfSheetTexts& texts) {
            DocumentTextPage printed, expected;
            printed.lines = texts.printed;
            expected.lines = texts.expected;
            compare_pages(printed, expected, static_cast<int>(texts.sheet), false, found);
        });
    switch (proof.outcome) {
    case PdfProofOutcome::Stopped:
        return cancelled_report();
    case PdfProofOutcome::NotMarlowen:
        report.refusal = std::string(kNotMarlowen) + proof.why + ".";
        return report;
    case PdfProofOutcome::OtherForm:
        report.result = VerifyResult::Unproven;
        report.unproven = proof.why;
        return report;
    case PdfProofOutcome::Same:
    case PdfProofOutcome::Differs:
        break;
    }
    const DocumentRequest& request = proof.record.request;
    report.seed = request.seed;
    report.project_id = request.project_id;
    for (const PdfPieceDifference& piece : proof.pieces)
        found.add({static_cast<int>(piece.sheet), 0, 0, "", "", piece.note});
    const bool genuine = proof.outcome == PdfProofOutcome::Same && !found.any();
    if (genuine) {
        PreparedDocument prepared;
        prepare_document(request, prepared); // it passed in the proof
        report.lists = static_cast<int64_t>(prepared.lists.size());
        report.pages = proof.sheets;
        report.entries = prepared.entry_count;
        if (project) {
            std::vector<int> first_pages;
            int64_t sheet = 1;
            for (const int64_t sheets : list_sheet_counts(request, prepared)) {
                first_pages.push_back(static_cast<int>(sheet));
                sheet += sheets;
            }
            check_against_project(prepared.lists, first_pages, request.project_id, request.seed,
                                  *project, [&](VerifyDifference d) { found.add(std::move(d)); });
        }
    }
    report.result = !genuine      ? VerifyResult::Differs
                    : found.any() ? VerifyResult::OtherProject
                                  : VerifyResult::Verified;
    return report;
}

} // namespace

namespace {

// A report refusing a project that cannot be the reference, if it cannot.
std::optional<VerifyReport> refused_reference(const std::optional<VerifyProject>& project) {
    if (!project)
        return std::nullopt;
    const std::string problem = reference_problem(*project);
    if (problem.empty())
        return std::nullopt;
    VerifyReport report;
    report.refusal = "The project to check against is refused: " + problem;
    return report;
}

} // namespace

VerifyReport verify_document(const std::string& bytes, const std::optional<VerifyProject>& project,
                             const VerifyProgress& progress) {
    if (std::optional<VerifyReport> refused = refused_reference(project))
        return *refused;
    Stages stages(progress);
    if (bytes.compare(0, 5, "%PDF-") == 0) {
        PdfBytesInMemory pdf(bytes);
        return verify_pdf(pdf, project, stages);
    }
    return verify_text(bytes, project, stages, 0, 1000);
}

VerifyReport verify_document(const DocumentToVerify& document,
                             const std::optional<VerifyProject>& project,
                             const VerifyProgress& progress) {
    if (document.pdf_path.empty())
        return verify_document(document.bytes, project, progress);
    if (std::optional<VerifyReport> refused = refused_reference(project))
        return *refused;
    PdfBytesInFile pdf;
    if (!pdf.open(document.pdf_path)) {
        VerifyReport report;
        report.refusal = "The document could not be read.";
        return report;
    }
    Stages stages(progress);
    return verify_pdf(pdf, project, stages);
}

std::optional<DocumentToVerify> open_document_to_verify(const std::string& path,
                                                        InputFileFailure& failure,
                                                        const ReadProgress& progress) {
    std::error_code error;
    const auto path_name = std::filesystem::u8path(path);
    if (std::filesystem::is_regular_file(path_name, error)) {
        char head[5] = {};
        std::ifstream in(path_name, std::ios::binary);
        in.read(head, sizeof head);
        if (in.gcount() == sizeof head && std::string_view(head, sizeof head) == "%PDF-")
            return DocumentToVerify{{}, path};
    }
    std::optional<std::string> bytes =
        read_document_to_verify(path, failure, kInputFileLimit, progress);
    if (!bytes)
        return std::nullopt;
    return DocumentToVerify{std::move(*bytes), {}};
}

std::optional<std::string> read_document_to_verify(const std::string& path,
                                                   InputFileFailure& failure, uint64_t limit,
                                                   const ReadProgress& progress) {
    std::optional<std::string> bytes = read_input_file(path, limit, failure, progress);
    std::error_code error;
    const auto path_name = std::filesystem::u8path(path);
    if (bytes || failure.err != 0 || failure.stopped ||
        !std::filesystem::is_regular_file(path_name, error) ||
        std::filesystem::file_size(path_name, error) <= limit || error)
        return bytes;
    // Larger than any file that is not a document: judged by its first bytes.
    std::string head(64, '\0');
    std::ifstream in(path_name, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    bool marlowen = head.compare(0, 5, "%PDF-") == 0;
    for (const PageLook& look : kPageLooks) {
        OutputOptions options;
        take_look(look, options);
        const std::string rtf_head = document_head(options);
        const size_t n = std::min(head.size(), rtf_head.size());
        marlowen = marlowen || (n > 0 && head.compare(0, n, rtf_head, 0, n) == 0);
    }
    if (!marlowen) {
        failure.reason = "it holds more than " + std::to_string(limit) +
                         " bytes and does not begin as a document Marlowen writes";
        return std::nullopt;
    }
    return read_input_file(path, std::numeric_limits<uint64_t>::max(), failure, progress);
}

namespace {

// A report quotes at most this many characters of a line or a note: a list
// ID of millions of characters would make a report no one can read, and
// that no window shows without stalling.
constexpr int kMostQuoted = 200;

std::string quoted(const std::string& text) {
    const std::string shown = message_text(text);
    const int characters = utf8_code_point_count(shown);
    if (characters <= kMostQuoted)
        return shown;
    size_t end = 0;
    for (int n = 0; n < kMostQuoted && end < shown.size(); ++n)
        next_utf8_code_point(shown, end);
    return shown.substr(0, end) + "... (" + std::to_string(characters) + " characters in all)";
}

} // namespace

std::string verify_report_text(const VerifyReport& report) {
    if (report.result == VerifyResult::Refused)
        return "refused: " + message_text(report.refusal) + "\n";
    const std::string counts =
        std::to_string(report.lists) + (report.lists == 1 ? " list, " : " lists, ") +
        std::to_string(report.pages) + (report.pages == 1 ? " page, " : " pages, ") +
        std::to_string(report.entries) + (report.entries == 1 ? " entry" : " entries") + ", seed " +
        std::to_string(report.seed);
    if (report.result == VerifyResult::Verified)
        return "verified: " + counts + "\n";
    if (report.result == VerifyResult::Unproven)
        return "NOT verified: this PDF cannot be proven: " + message_text(report.unproven) + "\n";
    const std::string differences = std::to_string(report.difference_count) +
                                    (report.difference_count == 1 ? " difference" : " differences");
    // Lists genuine for their seed are not called tampered with because
    // they are another project's: the auditor reads which it is first.
    std::string text =
        report.result == VerifyResult::OtherProject
            ? "NOT verified against the project: the document's lists are genuine (" + counts +
                  "), with " + differences + " from the project"
            : "NOT verified: " + differences + " from the lists of seed " +
                  std::to_string(report.seed);
    if (report.difference_count > static_cast<int64_t>(report.differences.size()))
        text += "; the first " + std::to_string(report.differences.size()) + " follow";
    text += ":\n";
    for (const VerifyDifference& d : report.differences) {
        text += d.page > 0 ? "page " + std::to_string(d.page) : std::string("the document");
        if (d.line > 0)
            text += ", line " + std::to_string(d.line) + ", column " + std::to_string(d.column);
        if (d.line > 0 || !d.printed.empty() || !d.expected.empty()) {
            text += ": printed \"" + quoted(d.printed) + "\"";
            text += std::string(d.from_project ? ", the project gives \"" : ", the seed gives \"") +
                    quoted(d.expected) + "\"";
            if (!d.note.empty())
                text += " (" + quoted(d.note) + ")";
        } else {
            text += ": " + quoted(d.note);
        }
        text += "\n";
    }
    return text;
}
