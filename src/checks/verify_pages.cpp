/*
 * Turns the text lines of one document page into a ParsedPage and offers the small text readers
 * this takes. parse_page settles the heading first, then tells the kind of page by its second
 * line, and from that fixes which lines hold entries. The entries themselves are left uncounted
 * until read_entries is called with the same text, since it walks the line range parse_page
 * stored. The number readers work as a chain, each handing what follows its number to the next, so
 * a line is accepted only when its pieces come in order.
 */
#include "checks/verify_pages.h"

#include <algorithm>
#include <cctype>

#include "documents/page_words.h"

namespace verifying {

namespace w = page_words;

namespace {

// A word as it follows an ID or a figure: after the blank that ends it.
std::string after_blank(std::string_view word) {
    return " " + std::string(word);
}

bool parse_heading(const std::string& raw, const std::vector<std::string>& bold, ParsedPage& page) {
    const std::string line = trim_left(raw);
    const std::string_view project = w::kProject;
    const std::string list = after_blank(w::kList);
    const std::string page_word = after_blank(w::kPage);
    if (!starts_with(line, project))
        return false;
    size_t list_at = line.find(list, project.size());
    // Searched from the end while the list word is searched from the front, so without bold runs a
    // list ID holding the page word still splits at the last one.
    size_t page_at = line.rfind(page_word);
    // An ID may itself hold " - List: " or " - Page ": an RTF's bold runs
    // say where each ID ends, where they fit the line. Only a list's first
    // page shows its list ID in bold; every page shows the project ID so.
    if (!bold.empty() && bold.size() <= 2 && !bold[0].empty()) {
        // The run's last character is dropped, as it lies past the ID; the list word, which begins
        // with a blank, must then follow at once or the bold runs are ignored and the plain search
        // stands.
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
    // The count must end the line: anything left after it makes the heading unreadable, though
    // both IDs are already stored in `page` by then.
    if (!number_after(line.substr(page_at), page_word, page.page, &rest) ||
        !number_after(rest, w::kOf, page.page_count, &rest) || !rest.empty())
        return false;
    return true;
}

} // namespace

bool starts_with(const std::string& text, std::string_view prefix) {
    // compare cuts its range to the text's length, so a text shorter than the prefix is simply
    // unequal and nothing is thrown.
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string trim_left(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

bool number_after(const std::string& line, std::string_view prefix, int64_t& value,
                  std::string* rest) {
    if (!starts_with(line, prefix))
        return false;
    size_t at = line.find_first_not_of(' ', prefix.size());
    if (at == std::string::npos)
        return false;
    const size_t start = at;
    if (line[at] == '-')
        ++at;
    const size_t digits = at;
    // At most 18 digits are taken, which fit an int64_t, so stoll cannot overflow. A 19th digit
    // stays in `rest`, where callers that want it empty refuse the line. The cast is needed
    // because isdigit is undefined for negative chars.
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) &&
           at - digits < 18)
        ++at;
    if (at == digits)
        return false;
    value = std::stoll(line.substr(start, at - start));
    // Comes last because callers pass the same string as `line` and `rest`; substr makes its copy
    // before the assignment overwrites the source.
    if (rest)
        *rest = line.substr(at);
    return true;
}

bool is_number_token(const std::string& token) {
    // The empty test is needed, as all_of is true for an empty range.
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
        // A mark or writing space joins the entry before it with one blank, however many stood
        // between, and the entry keeps its own column. In "  17   42" the fields start at columns
        // 2 and 7. With no entry before it, such a token becomes a field itself.
        const bool continues = !fields.empty() && (token == w::kMark || token == w::kWritingSpace);
        if (continues)
            fields.back().text += " " + token;
        else
            fields.push_back({at, token});
        at = end;
    }
    return fields;
}

// Counts the entries of the entry lines and notes how they are shown,
// without cutting the lines into words: a long list has a million entries.
void read_entries(const DocumentTextPage& text, ParsedPage& page) {
    // Counts are added up in `page`, so a second call would double them without this flag.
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
                // A new entry while one is still open means the earlier one showed its number and
                // no mark followed. A writing space leaves the entry open; a hidden entry never
                // opens one.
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
        // Entries do not run over to the next line, so one still open here has no mark.
        if (open)
            page.shown_unmarked = true;
    }
}

ParsedPage parse_page(const DocumentTextPage& text) {
    ParsedPage page;
    const auto& lines = text.lines;
    // Lines past the end read as empty, so a short page fails its number checks instead of being
    // indexed out of range.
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
        // On a page of fewer than four lines the start is held to the line count, giving an empty
        // range that is still valid to index.
        page.entries_begin = std::min<size_t>(4, lines.size());
        size_t l = page.entries_begin;
        // Entries stop at the first empty line or at the page summary, whichever comes first.
        while (l < lines.size() && !lines[l].empty() && !starts_with(lines[l], w::kThisPage))
            ++l;
        page.entries_end = l;
        while (l < lines.size() && lines[l].empty())
            ++l;
        page.has_summary = number_after(line(l), w::kThisPage, page.selected, &rest) &&
                           number_after(rest, w::kOutOf, page.page_entries);
        // The later figure overwrites the earlier in `all_entries`: "3 out of 40" first stores 3,
        // then 40.
        for (; l < lines.size(); ++l)
            if (number_after(lines[l], w::kAllPages, page.all_entries, &rest) &&
                number_after(rest, w::kOutOf, page.all_entries))
                page.has_all_pages = true;
    } else if (number_after(line(1), w::kThreePKz, page.freq_kz, &rest) &&
               number_after(rest, after_blank(w::kLargestKpi), page.largest_kpi, &rest) &&
               rest.empty()) {
        page.kind = kThreePPage;
        // Unreadable figures make the kind unknown, yet the seed and entry range below are still
        // filled in.
        if (!(number_after(line(2), w::kSumKpi, page.kpi_sum, &rest) &&
              number_after(rest, after_blank(w::kDesiredSamples), page.samples, &rest) &&
              rest.empty()))
            page.kind = kUnknownPage;
        page.has_seed = number_after(line(3), w::kSeed, page.seed, &rest) && rest.empty();
        page.entries_begin = std::min<size_t>(5, lines.size());
        page.entries_end = lines.size();
    } else {
        return page;
    }
    return page;
}

std::pair<size_t, size_t> entry_lines(const DocumentTextPage& text) {
    // A page whose heading or second line is not recognised gives the empty range 0, 0, as does an
    // SRS list without entries.
    const ParsedPage page = parse_page(text);
    return {page.entries_begin, page.entries_end};
}

void take_look(const PageLook& look, OutputOptions& options) {
    options.layout = look.layout;
    options.font_size = look.font_size;
}

} // namespace verifying
