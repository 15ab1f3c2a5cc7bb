#pragma once

#include <string_view>

// The words of a list page: the composer writes them (page_compose.h) and
// verify reads pages back by them, so both know a page by the same text.
// A word that follows an ID or a figure begins after the blank that ends it.
namespace page_words {

// Heading: "Project: P - List: L - Page 2 of 5".
constexpr std::string_view kProject = "Project: ";
constexpr std::string_view kList = "- List: ";
constexpr std::string_view kPage = "- Page ";
constexpr std::string_view kOf = " of ";

// Parameters and seed.
constexpr std::string_view kSrsFrequency = "Simple Random sample with desired frequency of 1 in ";
constexpr std::string_view kThreePKz = "3P Random sample with desired kz of ";
constexpr std::string_view kLargestKpi = "and Largest of ";
constexpr std::string_view kSumKpi = "Estimated Sum KPI= ";
constexpr std::string_view kDesiredSamples = "and desired samples = ";
constexpr std::string_view kSeed = "The seed used is ";

// SRS summaries: "For this page:    7 out of   30 were selected",
// "Actual frequency This Page: 1 in     4.3" and
// "Frequency for all pages: 7 out of 30, frequency of 1 in     4.3".
constexpr std::string_view kThisPage = "For this page: ";
constexpr std::string_view kOutOf = " out of ";
constexpr std::string_view kWereSelected = " were selected ";
constexpr std::string_view kNoneThisPage = "Actual frequency This Page: 0 ";
constexpr std::string_view kActualThisPage = "Actual frequency This Page: 1 in ";
constexpr std::string_view kAllPages = "Frequency for all pages: ";
constexpr std::string_view kAllPagesFrequency = ", frequency of 1 in ";
constexpr std::string_view kNoFrequency = "0.0";

// Entries: a mark after a selected (SRS) or marked (3P) number, "X" in place
// of an obscured number, and the blank a 3P entry leaves to write on.
constexpr std::string_view kMark = "*";
constexpr std::string_view kHidden = "X";
constexpr std::string_view kWritingSpace = "_________";

// Every entry of a kind is one width, so columns line up: 7 characters for
// SRS, 9 or 19 for 3P (more only where a number outgrows its field). These
// follow the number; a hidden entry stands alone.
constexpr std::string_view kSrsMarked = " *  ";
constexpr std::string_view kSrsUnmarked = "    ";
constexpr std::string_view kSrsHidden = "  X    ";
constexpr std::string_view kThreePMarked = " *";
constexpr std::string_view kThreePUnmarked = "  ";
constexpr std::string_view kThreePHidden = "      X  ";
constexpr std::string_view kThreePMarkedWithSpace = " * _________";
constexpr std::string_view kThreePUnmarkedWithSpace = "   _________";
constexpr std::string_view kThreePHiddenWithSpace = "      X   _________";

} // namespace page_words
