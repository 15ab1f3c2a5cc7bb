#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/rtf_reading.h"
#include "sampling/output_options.h"

// A page of a document read as the list writers lay it out: which list it
// belongs to, the figures its heading and summaries print, and how its
// entries are shown. Verify's first room: nothing here knows the seed.
namespace verifying {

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

bool starts_with(const std::string& text, std::string_view prefix);
std::string trim_left(const std::string& text);

// The whole number that follows `prefix` at the start of `line` (blanks
// allowed before it); `rest` gets what follows the number.
bool number_after(const std::string& line, std::string_view prefix, int64_t& value,
                  std::string* rest = nullptr);

bool is_number_token(const std::string& token);
// The entries of an entry line, each with its column (0-based).
std::vector<EntryField> entry_fields(const std::string& line);

// What a page shows: its kind, heading, figures and where its entries are.
ParsedPage parse_page(const DocumentTextPage& text);
// Counts the entries of the entry lines and notes how they are shown.
void read_entries(const DocumentTextPage& text, ParsedPage& page);
// The entry lines of a page of the given kind, as parse_page finds them.
std::pair<size_t, size_t> entry_lines(const DocumentTextPage& text);

// Every layout and font size; each has a rule of its own length.
struct PageLook {
    PageLayout layout;
    FontSize font_size;
};
inline constexpr PageLook kPageLooks[6] = {
    {PageLayout::Portrait, FontSize::Pt8},   {PageLayout::Portrait, FontSize::Pt10},
    {PageLayout::Portrait, FontSize::Pt12},  {PageLayout::Landscape, FontSize::Pt8},
    {PageLayout::Landscape, FontSize::Pt10}, {PageLayout::Landscape, FontSize::Pt12},
};

void take_look(const PageLook& look, OutputOptions& options);

} // namespace verifying
