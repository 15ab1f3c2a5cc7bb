#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "checks/pdf_bounds.h"
#include "checks/verify.h"

namespace {

const char* const kNotMarlowen = "This is not a document Marlowen wrote: ";

// Poppler reports damaged files on standard error by default; the refusal
// says what matters.
void quiet(const std::string&, void*) {}

struct Word {
    double x = 0;
    double y = 0;
    double width = 0;
    std::vector<std::string> chars; // UTF-8, one code point each
};

std::vector<std::string> code_points(const std::string& utf8) {
    std::vector<std::string> points;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        points.push_back(utf8.substr(i, length));
        i += length;
    }
    return points;
}

bool is_rule(const Word& word) {
    return word.chars.size() >= 50 && std::all_of(word.chars.begin(), word.chars.end(),
                                                  [](const std::string& c) { return c == "-"; });
}

// No line Marlowen writes comes near this many characters (an ID of the
// longest a PDF takes, 250, and its heading); a word placed beyond it is
// refused before any memory is given to the columns in between.
constexpr long kMostColumns = 1024;
constexpr long kMostLines = 1000;

// The lines of a sheet's words, each word at its character column; false
// when a word lies outside what any sheet of Marlowen's holds.
bool page_text(std::vector<Word> words, DocumentTextPage& page) {
    page = DocumentTextPage{};
    if (words.empty())
        return true;
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::abs(a.y - b.y) > 0.5 ? a.y < b.y : a.x < b.x;
    });
    // Baselines: words within half a point share one.
    std::vector<double> baselines;
    for (const Word& w : words)
        if (baselines.empty() || std::abs(w.y - baselines.back()) > 0.5)
            baselines.push_back(w.y);
    double line_height = 0;
    for (size_t k = 1; k < baselines.size(); ++k) {
        const double gap = baselines[k] - baselines[k - 1];
        if (gap > 0.5 && (line_height == 0 || gap < line_height))
            line_height = gap;
    }
    // The rule under the parameters starts at column 0 and is never narrowed.
    double left = words.front().x, advance = 0;
    bool have_rule = false;
    for (const Word& w : words)
        if (is_rule(w)) {
            left = w.x;
            advance = w.width / static_cast<double>(w.chars.size());
            have_rule = true;
            break;
        }
    if (!have_rule)
        for (const Word& w : words) {
            left = std::min(left, w.x);
            if (!w.chars.empty())
                advance = std::max(advance, w.width / static_cast<double>(w.chars.size()));
        }
    if (advance <= 0)
        advance = 1;

    std::map<long, std::vector<const Word*>> lines;
    for (const Word& w : words) {
        const long line =
            line_height > 0 ? std::lround((w.y - baselines.front()) / line_height) : 0;
        lines[line].push_back(&w);
    }
    for (const auto& [index, line_words] : lines) {
        if (index < 0 || index > kMostLines)
            return false;
        // A line too long for the sheet is narrowed as a whole: its own
        // character width tells by how much.
        double line_advance = advance;
        for (const Word* w : line_words)
            if (!w->chars.empty())
                line_advance = std::min(line_advance, w->width / w->chars.size());
        if (line_advance < advance * 0.98)
            line_advance = std::max(line_advance, advance * 0.3);
        else
            line_advance = advance;
        std::vector<std::string> cells;
        for (const Word* w : line_words) {
            const double at = (w->x - left) / line_advance;
            if (!(at < static_cast<double>(kMostColumns)))
                return false;
            const long column = std::max(0L, std::lround(at));
            if (static_cast<size_t>(column) + w->chars.size() > static_cast<size_t>(kMostColumns))
                return false;
            if (cells.size() < static_cast<size_t>(column) + w->chars.size())
                cells.resize(static_cast<size_t>(column) + w->chars.size(), " ");
            for (size_t k = 0; k < w->chars.size(); ++k)
                cells[static_cast<size_t>(column) + k] = w->chars[k];
        }
        std::string text;
        for (const std::string& c : cells)
            text += c;
        if (page.lines.size() <= static_cast<size_t>(index))
            page.lines.resize(static_cast<size_t>(index) + 1);
        page.lines[static_cast<size_t>(index)] = text;
    }
    return true;
}

} // namespace

bool pdf_reading_available() {
    return true;
}

bool read_marlowen_pdf(const std::string& bytes, DocumentText& text, std::string& error,
                       const VerifyProgress& progress) {
    text = DocumentText{};
    const size_t last = bytes.find_last_not_of(" \r\n");
    if (last == std::string::npos || last < 4 || bytes.compare(last - 4, 5, "%%EOF") != 0) {
        error = std::string(kNotMarlowen) +
                "the PDF does not end as a complete PDF does, so it was cut short.";
        return false;
    }
    // The reader is given only what stays within Marlowen's own documents:
    // a hostile file would otherwise cost it hours or all the memory.
    std::string beyond;
    if (!pdf_within_bounds(bytes, beyond)) {
        error = std::string(kNotMarlowen) + beyond + ".";
        return false;
    }
    poppler::set_debug_error_function(quiet, nullptr);
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document || document->is_locked()) {
        error = std::string(kNotMarlowen) + "the PDF cannot be read.";
        return false;
    }
    const poppler::byte_array creator = document->info_key("Creator").to_utf8();
    if (std::string(creator.begin(), creator.end()) != "Marlowen") {
        error = std::string(kNotMarlowen) + "the PDF names another program as its creator.";
        return false;
    }
    if (document->pages() > pdf_most_sheets(bytes.size())) {
        error = std::string(kNotMarlowen) + "its page tree claims " +
                std::to_string(document->pages()) + " sheets, more than a file of its size holds.";
        return false;
    }
    // Every sheet of the page tree counts: Marlowen writes no sheet that
    // cannot be read or holds no text, so such a sheet is named, not skipped.
    for (int i = 0; i < document->pages(); ++i) {
        if (progress &&
            !progress(static_cast<uint64_t>(i), static_cast<uint64_t>(document->pages()))) {
            error.clear();
            return false;
        }
        const std::string sheet_name =
            "sheet " + std::to_string(i + 1) + " of " + std::to_string(document->pages()) + " ";
        std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page) {
            error = std::string(kNotMarlowen) + sheet_name + "cannot be read.";
            return false;
        }
        const poppler::rectf sheet_box = page->page_rect();
        std::vector<Word> words;
        for (const poppler::text_box& box : page->text_list()) {
            const poppler::byte_array utf8 = box.text().to_utf8();
            Word w;
            w.chars = code_points(std::string(utf8.begin(), utf8.end()));
            w.x = box.bbox().left();
            w.y = box.bbox().bottom();
            w.width = box.bbox().width();
            if (w.chars.empty())
                continue;
            // Text off the sheet is never printed, and Marlowen puts none there.
            if (!(w.x >= sheet_box.left() - 1 && w.x <= sheet_box.right() + 1 &&
                  w.y >= sheet_box.top() - 1 && w.y <= sheet_box.bottom() + 1)) {
                error = std::string(kNotMarlowen) + sheet_name + "holds text outside the sheet.";
                return false;
            }
            words.push_back(std::move(w));
        }
        if (words.empty()) {
            error = std::string(kNotMarlowen) + sheet_name + "holds no text.";
            return false;
        }
        DocumentTextPage sheet;
        if (!page_text(std::move(words), sheet)) {
            error = std::string(kNotMarlowen) + sheet_name + "holds text where no line is.";
            return false;
        }
        for (std::string& line : sheet.lines)
            line.erase(line.find_last_not_of(' ') + 1);
        while (!sheet.lines.empty() && sheet.lines.back().empty())
            sheet.lines.pop_back();
        if (sheet.lines.empty()) {
            error = std::string(kNotMarlowen) + sheet_name + "holds no text.";
            return false;
        }
        sheet.lines.front().erase(0, sheet.lines.front().find_first_not_of(' '));
        text.pages.push_back(std::move(sheet));
    }
    return true;
}
