// Sheets found one at a time against the sheets of one whole run, which are
// what the PDF draws: every sheet of documents whose lists end, start and
// vanish in every way a document can (an SRS list without entries still has
// its closing line, a 3P list without entries has no sheet).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/document.h"
#include "documents/document_sheets.h"
#include "documents/page_lines.h"
#include "sheet_text.h"

namespace {

// Rows are numbered from 1 in the order given, and the fixed seed makes repeated runs of one
// request comparable.
DocumentRequest request_of(const std::vector<ListDefinition>& rows, const OutputOptions& options) {
    DocumentRequest request;
    request.project_id = "Sale 7";
    request.seed = 4711;
    request.options = options;
    int row = 1;
    for (const ListDefinition& cells : rows)
        request.lists.push_back({row++, cells});
    return request;
}

const ListDefinition kSrsLong = {"A", "SRS", "1500", "7", "No", "", "", ""};
const ListDefinition kSrsBlock = {"B", "SRS", "700", "5", "Yes", "", "", ""};
const ListDefinition kSrsSingle = {"E", "SRS", "1", "5", "Yes", "", "", ""};
const ListDefinition kThreePLong = {"C", "3P", "900", "40", "", "1000", "20", "25"};
const ListDefinition kThreePSingle = {"F", "3P", "1", "40", "", "1000", "20", "25"};
const ListDefinition kThreePOne = {"G", "3P", "3", "40", "", "1000", "20", "25"};

// One document to compare. The name becomes part of the test's name and the empty options braces
// in kCases mean the defaults of OutputOptions.
struct SheetCase {
    const char* name;
    std::vector<ListDefinition> rows;
    OutputOptions options;
};

const SheetCase kCases[] = {
    {"mixed_portrait", {kSrsLong, kThreePSingle, kSrsSingle, kThreePLong, kSrsBlock}, {}},
    {"mixed_landscape_8pt_no_space",
     {kThreePLong, kSrsSingle, kSrsLong, kThreePOne},
     {PageLayout::Landscape, FontSize::Pt8, false, false, false}},
    {"one_entry_lists_first",
     {kThreePSingle, kThreePSingle, kThreePOne, kSrsSingle},
     {PageLayout::Portrait, FontSize::Pt12, true, true, true}},
    {"only_a_3p_list_of_one_entry", {kThreePSingle}, {}},
};

class EverySheet : public testing::TestWithParam<SheetCase> {};

// The sheets of one whole run are the reference. Each sheet is then asked for alone by its index
// from 0, which must give the same text without the caller having walked through the sheets before
// it.
TEST_P(EverySheet, alone_equals_the_whole_runs_sheet) {
    const SheetCase& c = GetParam();
    const DocumentRequest request = request_of(c.rows, c.options);
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    const std::vector<TextPage> expected = whole_run_sheets(request, prepared);
    // This must be an ASSERT: the loop uses one index for both sides, so a differing count would
    // make the comparisons meaningless.
    ASSERT_EQ(document_sheet_count(request, prepared), static_cast<int64_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i));
        // Starts as true so that the check below proves the call itself sets it to false.
        bool cancelled = true;
        const std::vector<TextPage> one =
            document_sheets(request, prepared, static_cast<int64_t>(i), 1, {}, cancelled);
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(one.size(), 1u);
        // EXPECT_EQ does not end the test, so an empty result has to be kept away from one[0].
        if (!one.empty()) {
            EXPECT_EQ(text_of(one[0]), text_of(expected[i]));
        }
    }
    // Past the end there is nothing; a run across the end stops there.
    bool cancelled = false;
    EXPECT_TRUE(
        document_sheets(request, prepared, static_cast<int64_t>(expected.size()), 3, {}, cancelled)
            .empty());
    // Asking for 1000 sheets from 0 must return just those that exist. The guard is needed because
    // back() on an empty vector is undefined.
    if (!expected.empty()) {
        const std::vector<TextPage> tail =
            document_sheets(request, prepared, 0, 1000, {}, cancelled);
        ASSERT_EQ(tail.size(), expected.size());
        EXPECT_EQ(text_of(tail.back()), text_of(expected.back()));
    }
}

INSTANTIATE_TEST_SUITE_P(document_sheets, EverySheet, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SheetCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique within the suite.
                             return std::string(info.param.name);
                         });

// One cache object serves all the requests, so a sheet must come out right whatever was asked for
// before it.
TEST(document_sheets, the_cache_walks_forward_and_back_through_runs_of_sheets) {
    const DocumentRequest request = request_of({kSrsLong, kThreePLong, kSrsSingle}, {});
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    const std::vector<TextPage> expected = whole_run_sheets(request, prepared);
    SheetCache cache(request, prepared, 3);
    ASSERT_EQ(cache.sheet_count(), static_cast<int64_t>(expected.size()));
    std::vector<int64_t> order;
    for (int64_t i = 0; i < cache.sheet_count(); ++i)
        order.push_back(i);
    // Going back starts with the last sheet again and skips every second one: five sheets would
    // give 0 1 2 3 4 4 2 0. That covers a repeat, a change of direction and gaps.
    for (int64_t i = cache.sheet_count() - 1; i >= 0; i -= 2)
        order.push_back(i);
    for (int64_t i : order) {
        // The text is compared before the next call to sheet, so the test does not depend on how
        // long an earlier pointer stays valid.
        const TextPage* sheet = cache.sheet(i);
        EXPECT_NE(sheet, nullptr) << i;
        if (sheet) {
            EXPECT_EQ(text_of(*sheet), text_of(expected[static_cast<size_t>(i)])) << i;
        }
    }
    // The valid indexes run from 0 to sheet_count() - 1; one step outside at either end gives
    // nullptr.
    EXPECT_EQ(cache.sheet(cache.sheet_count()), nullptr);
    EXPECT_EQ(cache.sheet(-1), nullptr);
}

TEST(document_sheets, a_progress_callback_that_says_stop_gives_no_sheet) {
    const DocumentRequest request = request_of({kSrsLong, kSrsLong}, {});
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    bool cancelled = false;
    // Returning false from the progress callback asks the search to stop.
    const auto stop = [](int64_t, int64_t) { return false; };
    EXPECT_TRUE(document_sheets(request, prepared, 5, 1, stop, cancelled).empty());
    EXPECT_TRUE(cancelled);
    SheetCache cache(request, prepared, 4);
    // A stopped search must not spoil the cache: the same sheet 5, asked for again without the
    // callback, has to be found.
    EXPECT_EQ(cache.sheet(5, stop), nullptr);
    EXPECT_NE(cache.sheet(5), nullptr);
}

} // namespace
