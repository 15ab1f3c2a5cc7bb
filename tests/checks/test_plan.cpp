#include "checks/plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "checks/verify.h"
#include "documents/document.h"
#include "documents/document_sheets.h"

namespace {

DocumentList srs(int row, const std::string& id, const std::string& n, const std::string& f,
                 bool block) {
    return {row, {id, "SRS", n, f, block ? "Yes" : "No", "", "", ""}};
}

DocumentList three_p(int row, const std::string& id, const std::string& n, const std::string& kz,
                     const std::string& sum, const std::string& largest, const std::string& n3p) {
    return {row, {id, "3P", n, kz, "", sum, largest, n3p}};
}

Plan plan_of(ListRows rows, OutputOptions options = {}) {
    PlanRequest request;
    request.lists = std::move(rows);
    request.options = options;
    return make_plan(request);
}

OutputOptions portrait(FontSize font) {
    OutputOptions options;
    options.font_size = font;
    return options;
}

// The chance that one draw is at most the single-precision 1/F.
double selection_chance(int32_t f) {
    const auto r = static_cast<float>(1.0 / f);
    return (std::floor(static_cast<double>(r) * 16777216.0) + 1) / 16777216.0;
}

// The text of a document's pages, for counting what the writers did.
DocumentText written(const DocumentRequest& request) {
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(write_document(out, request, error), DocumentResult::Written) << error;
    DocumentText text;
    EXPECT_TRUE(read_marlowen_rtf(out.str(), text, error)) << error;
    return text;
}

int64_t number_after(const std::string& line, const std::string& prefix) {
    return std::stoll(line.substr(line.find(prefix) + prefix.size()));
}

} // namespace

TEST(plan, block_sampling_counts_are_the_page_quotas_exactly) {
    struct Case {
        const char* n;
        const char* f;
        FontSize font;
        int32_t pages;
        int64_t fixed;
        int64_t free_entries; // entries on pages without a quota
    };
    const Case cases[] = {
        // One full page of 720 at 1 in 10: r lies just above 0.1, so 73.
        {"720", "10", FontSize::Pt8, 1, 73, 0},
        // Three pages of 500: 51 each, for the same reason.
        {"1500", "10", FontSize::Pt10, 3, 153, 0},
        // 30 at 1 in 5: 7.
        {"30", "5", FontSize::Pt8, 1, 7, 0},
        // A last page of one entry has no quota: F is not below 1.
        {"721", "10", FontSize::Pt8, 2, 73, 1},
        // 1 in 1 takes every entry of a page of more than one.
        {"320", "1", FontSize::Pt12, 1, 320, 0},
        // F at least the page: no quota anywhere.
        {"100", "500", FontSize::Pt10, 1, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.n) + " at 1 in " + c.f);
        const Plan plan = plan_of({srs(1, "A", c.n, c.f, true)}, portrait(c.font));
        EXPECT_EQ(plan.lists.size(), 1u);
        if (plan.lists.empty())
            continue;
        const ListPlan& list = plan.lists[0];
        EXPECT_FALSE(list.refused) << plan.refusal(0);
        EXPECT_EQ(list.pages, c.pages);
        EXPECT_EQ(list.fixed, c.fixed);
        const double p = selection_chance(std::stoi(c.f));
        EXPECT_NEAR(list.expected, c.fixed + c.free_entries * p, 1e-9);
        if (c.free_entries == 0 || p >= 1) {
            EXPECT_EQ(list.low, c.fixed + (p >= 1 ? c.free_entries : 0));
            EXPECT_EQ(list.high, list.low);
        }
        // What the writer prints for the whole list agrees when no page is left to chance.
        if (c.free_entries == 0) {
            DocumentRequest request;
            request.seed = 5000;
            request.options = portrait(c.font);
            request.lists = {srs(1, "A", c.n, c.f, true)};
            const DocumentText text = written(request);
            EXPECT_EQ(number_after(text.pages.back().lines.back(), "Frequency for all pages: "),
                      c.fixed);
        }
    }
}

TEST(plan, pages_follow_the_layout_and_writing_space) {
    OutputOptions landscape8;
    landscape8.layout = PageLayout::Landscape;
    landscape8.font_size = FontSize::Pt8;
    // 774 SRS entries a page in landscape 8 pt; 3P 6 x 46 with writing space, 14 x 46 without.
    EXPECT_EQ(plan_of({srs(1, "A", "775", "10", true)}, landscape8).lists[0].pages, 2);
    EXPECT_EQ(plan_of({three_p(1, "B", "277", "50", "", "20", "")}, landscape8).lists[0].pages, 2);
    landscape8.writing_space = false;
    EXPECT_EQ(plan_of({three_p(1, "B", "644", "50", "", "20", "")}, landscape8).lists[0].pages, 1);
}

// The plan's pages are the document's sheets, one a page, for every kind
// and layout, lists of a single entry included.
TEST(plan, pages_are_the_sheets_the_document_prints) {
    const ListRows rows[] = {
        {srs(1, "A", "1", "10", false)},
        {three_p(1, "B", "1", "50", "900", "40", "20")},
        {srs(1, "A", "1", "10", true)},
        {srs(1, "A", "720", "10", true)},
        {srs(1, "A", "721", "10", false)},
        {three_p(1, "B", "277", "50", "", "20", "")},
        {srs(1, "A", "1", "10", true), three_p(2, "B", "1", "50", "", "20", ""),
         srs(3, "C", "1500", "5", true)},
    };
    for (const ListRows& lists : rows)
        for (PageLayout layout : {PageLayout::Portrait, PageLayout::Landscape})
            for (FontSize font : {FontSize::Pt8, FontSize::Pt12}) {
                DocumentRequest request;
                request.seed = 5000;
                request.lists = lists;
                request.options.layout = layout;
                request.options.font_size = font;
                SCOPED_TRACE(lists[0].cells[COL_LIST_TYPE] + " N " + lists[0].cells[COL_N] +
                             " of " + std::to_string(lists.size()) + " lists, layout " +
                             std::to_string(static_cast<int>(layout)) + ", font " +
                             std::to_string(static_cast<int>(font)));
                PreparedDocument prepared;
                const std::string refusal = prepare_document(request, prepared);
                EXPECT_EQ(refusal, "");
                if (!refusal.empty())
                    continue;
                EXPECT_EQ(plan_of(lists, request.options).total_pages,
                          document_sheet_count(request, prepared));
            }
}

// 10,000 seeds through the writers themselves: the expected count sits at
// the simulated mean and the 90% range holds about 90% of the lists.
TEST(plan, expectations_match_ten_thousand_seeds_through_the_writers) {
    // The 40 trees of the 3P rows have KPIs 5 to 24 and 40 down to 21, 900 in all.
    const auto forty_trees = [](int64_t tree) { return tree < 20 ? 5 + tree : 40 - (tree - 20); };
    struct Case {
        const char* name;
        DocumentList row;
        std::function<int64_t(int64_t)> kpi; // 3P: the KPI of each tree, in list order
        bool mean_is_expected;               // else the expected count is the most to expect
        double lowest_coverage;
        double highest_coverage;
    };
    const Case cases[] = {
        {"independent selection", srs(1, "A", "60", "5", false), nullptr, true, 0.88, 0.97},
        // A full page with its quota, and a last page of 40 entries, no more
        // than F, left to chance.
        {"block sampling, short last page", srs(1, "A", "760", "50", true), nullptr, true, 0.88,
         0.97},
        // The count's variance is below the binomial's of the same mean, so
        // the binomial range holds at least 90%.
        {"3P", three_p(1, "B", "40", "50", "900", "40", "20"), forty_trees, true, 0.88, 1.0},
        // KZ below the largest KPI: 25 of the trees are always sample trees
        // and the others take min(KPI, KZ) / KZ; the mean, 34, lies between
        // what the fewest trees of KPI 40 would give (23) and 40.
        {"3P with KZ below the largest KPI", three_p(1, "B", "40", "20", "900", "40", "45"),
         forty_trees, false, 0.9, 1.0},
        // Every tree's KPI is KZ: every tree is a sample tree, always.
        {"3P, every tree a sample tree", three_p(1, "B", "100", "10", "1000", "10", "100"),
         [](int64_t) { return int64_t{10}; }, true, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = plan_of({c.row}, portrait(FontSize::Pt8));
        const ListPlan& list = plan.lists[0];
        EXPECT_TRUE(list.has_expectation);
        if (!list.has_expectation)
            continue;
        DocumentRequest request;
        request.options = portrait(FontSize::Pt8);
        request.options.obscured = false;
        request.options.writing_space = false;
        request.lists = {c.row};
        double sum = 0;
        int inside = 0;
        const int seeds = 10000;
        for (int32_t seed = 0; seed < seeds; ++seed) {
            request.seed = seed;
            int64_t count = 0;
            if (c.row.cells[COL_LIST_TYPE] == "SRS") {
                // The all-pages line, read straight from the RTF.
                std::ostringstream out;
                std::string error;
                if (write_document(out, request, error) != DocumentResult::Written) {
                    ADD_FAILURE() << "seed " << seed << ": " << error;
                    break;
                }
                count = number_after(out.str(), "Frequency for all pages: ");
            } else {
                const DocumentText text = written(request);
                // A tree is a sample tree when its number is at most its KPI.
                int64_t tree = 0;
                for (const DocumentTextPage& page : text.pages)
                    for (size_t l = 5; l < page.lines.size(); ++l) {
                        std::istringstream words(page.lines[l]);
                        for (std::string word; words >> word;)
                            if (word != "*") {
                                count += std::stoll(word) <= c.kpi(tree);
                                ++tree;
                            }
                    }
                if (tree != list.entry_count || count > list.entry_count) {
                    ADD_FAILURE() << "seed " << seed << ": " << tree << " trees, " << count
                                  << " sample trees, for " << list.entry_count << " entries";
                    break;
                }
            }
            sum += static_cast<double>(count);
            inside += count >= list.low && count <= list.high;
        }
        const double mean = sum / seeds;
        if (c.mean_is_expected)
            EXPECT_NEAR(mean, list.expected, 0.01 * list.expected);
        else
            EXPECT_LT(mean, list.expected);
        const double coverage = static_cast<double>(inside) / seeds;
        EXPECT_GE(coverage, c.lowest_coverage);
        EXPECT_LE(coverage, c.highest_coverage);
    }
}

TEST(plan, three_p_shares_and_the_kz_the_rule_derives) {
    const Plan plan = plan_of({three_p(1, "B", "100", "50", "1000", "20", "20"),
                               three_p(2, "C", "100", "40", "", "10", "")});
    const ListPlan& b = plan.lists[0];
    EXPECT_DOUBLE_EQ(shown_share(b), 0.4);
    EXPECT_DOUBLE_EQ(b.expected, 20.0);
    EXPECT_TRUE(b.has_rule_kz);
    EXPECT_EQ(b.rule_kz, 50);
    EXPECT_LT(b.low, 20);
    EXPECT_GT(b.high, 20);
    // "KZ Only": no KPI sum, so no expected sample count and no rule KZ.
    const ListPlan& c = plan.lists[1];
    EXPECT_FALSE(c.has_expectation);
    EXPECT_FALSE(c.has_rule_kz);
    EXPECT_DOUBLE_EQ(shown_share(c), 0.25);
}

// A list of N entries serves at most N trees, so no count may pass N, and
// a tree whose KPI reaches KZ is always a sample tree.
TEST(plan, three_p_counts_never_pass_the_entries_of_the_list) {
    struct Case {
        const char* name;
        DocumentList row;
        double expected;
        int64_t low, high; // -1: only bounded by the expected count and N
    };
    const Case cases[] = {
        // SumKPI / KZ is 1000, a hundred times N.
        {"KZ 1 on ten entries", three_p(1, "B", "10", "1", "1000", "150", "1000"), 10.0, -1, 10},
        {"SumKPI / KZ twice N", three_p(1, "B", "3", "30", "180", "60", ""), 3.0, 3, 3},
        {"every tree a sample tree", three_p(1, "B", "100", "10", "1000", "10", "100"), 100.0, 100,
         100},
        {"every tree above KZ", three_p(1, "B", "20", "10", "1000", "50", "100"), 20.0, 20, 20},
        // KPIs up to 20 on a KZ of 10: 500 might be 25 trees of 20, only
        // half of N, or 50 of 10, every tree.
        {"KZ below the largest KPI", three_p(1, "B", "50", "10", "500", "20", "50"), 50.0, -1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = plan_of({c.row});
        const ListPlan& list = plan.lists[0];
        EXPECT_FALSE(list.refused) << plan.refusal(0);
        EXPECT_TRUE(list.has_expectation);
        EXPECT_DOUBLE_EQ(list.expected, c.expected);
        if (c.low >= 0) {
            EXPECT_EQ(list.low, c.low);
        } else {
            EXPECT_LT(list.low, c.expected);
        }
        EXPECT_EQ(list.high, c.high);
    }
}

// Every row of a sweep over N, F or KZ, SumKPI and MaxKPI: the range holds
// the expected count (at which the sampling error is computed) and lies
// within 0 to N.
TEST(plan, every_expected_count_and_range_lies_within_the_list) {
    const char* const entries[] = {"1", "2", "3", "10", "40", "100", "721", "100000"};
    ListRows rows;
    int row_number = 0;
    for (const char* n : entries) {
        for (const char* f : {"1", "2", "5", "10", "50", "1000", "100000"})
            for (bool block : {true, false})
                rows.push_back(srs(++row_number, "A", n, f, block));
        for (const char* kz : {"1", "2", "10", "33", "1000"})
            for (const char* sum : {"1", "10", "100", "1000", "1000000"})
                for (const char* largest : {"1", "10", "50", "1000"})
                    rows.push_back(three_p(++row_number, "B", n, kz, sum, largest, ""));
    }
    const Plan plan = plan_of(rows);
    ASSERT_EQ(plan.lists.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        const DocumentList& row = rows[k];
        const ListPlan& list = plan.lists[k];
        SCOPED_TRACE(row.cells[COL_LIST_TYPE] + " N " + row.cells[COL_N] + " F/KZ " +
                     row.cells[COL_FREQ_KZ] + " block " + row.cells[COL_FREQ_CARD] + " SumKPI " +
                     row.cells[COL_SUM_KPI] + " MaxKPI " + row.cells[COL_MAX_KPI]);
        EXPECT_FALSE(list.refused) << plan.refusal(k);
        EXPECT_TRUE(list.has_expectation);
        const auto n = static_cast<double>(list.entry_count);
        EXPECT_LE(0, list.low);
        EXPECT_LE(static_cast<double>(list.low), list.expected);
        EXPECT_LE(list.expected, static_cast<double>(list.high));
        EXPECT_LE(static_cast<double>(list.high), n);
    }
}

TEST(plan, sampling_error_and_needed_counts_follow_student_t) {
    // Table values: t(10) two-sided 90% = 1.812, 95% = 2.228.
    EXPECT_NEAR(student_t(90, 10), 1.8125, 1e-4);
    EXPECT_NEAR(student_t(95, 10), 2.2281, 1e-4);
    // CV 30%, 10% error at 90%: t(25) * 30 / sqrt(26) = 10.05 misses, t(26) * 30 / sqrt(27) = 9.85
    // reaches.
    EXPECT_EQ(needed_sample_count(30, 10, 90), 27);
    for (int confidence : {90, 95})
        for (double cv : {10.0, 30.0, 80.0})
            for (double target : kPlanErrorTargets) {
                const int64_t n = needed_sample_count(cv, target, confidence);
                EXPECT_GE(n, 2) << confidence << "% cv " << cv << " target " << target;
                EXPECT_LE(student_t(confidence, n - 1) * cv / std::sqrt(n), target);
                if (n > 2) {
                    EXPECT_GT(student_t(confidence, n - 2) * cv / std::sqrt(n - 1), target);
                }
            }
    PlanRequest request;
    request.lists = {three_p(1, "B", "100", "50", "1000", "20", "20")};
    request.cv_percent = 30;
    request.confidence = 95;
    const Plan plan = make_plan(request);
    const ListPlan& b = plan.lists[0];
    ASSERT_TRUE(b.has_error);
    EXPECT_NEAR(b.error_percent, student_t(95, 19) * 30 / std::sqrt(20.0), 1e-9);
    EXPECT_EQ(plan.needed[1], needed_sample_count(30, 10, 95));
}

TEST(plan, every_warning_once_and_none_for_a_sound_project) {
    // At F = N = 1 the one entry is always selected, as the table says.
    const Plan sound =
        plan_of({srs(1, "A", "200", "10", true), three_p(2, "B", "100", "50", "1000", "20", "20"),
                 srs(3, "C", "1", "1", true)});
    EXPECT_TRUE(sound.warnings.empty()) << sound.warnings.front();
    EXPECT_EQ(sound.lists[2].expected, 1.0);
    EXPECT_EQ(sound.lists[2].low, 1);
    EXPECT_EQ(sound.lists[2].high, 1);

    struct Case {
        const char* what;
        ListRows rows;
        const char* warning;
    };
    const Case cases[] = {
        {"F at least N",
         {srs(1, "A", "30", "30", true)},
         "F = 30 is at least N = 30, so 1.0 selection(s) are expected in the whole list, and it "
         "may get none."},
        {"KZ at most the largest KPI",
         {three_p(1, "B", "100", "20", "", "25", "")},
         "is at most the largest KPI 25"},
        {"KZ far from SumKPI / n3P",
         {three_p(1, "B", "100", "80", "1000", "20", "20")},
         "is far from SumKPI / n3P = 50"},
        {"SumKPI beyond what N trees hold",
         {three_p(1, "B", "40", "50", "1000", "20", "20")},
         "SumKPI / KZ = 20.0, but N = 40 entries yield at most 16.0 sample trees (one tree an "
         "entry, each of KPI at most 20); is N too small?"},
        {"empty list ID", {srs(1, " ", "200", "10", true)}, "the list has no ID"},
        {"3P without a largest KPI",
         {three_p(1, "B", "100", "33", "1000", "", "30")},
         "\"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 (it is empty)"},
        {"3P with a largest KPI of 0",
         {three_p(1, "B", "100", "33", "", "0", "")},
         "\"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 (it reads as 0)"},
        {"N of 0", {srs(1, "A", "0", "5", true)}, "(N) must be at least 1 (it reads as 0)"},
        {"same list ID",
         {srs(1, "A", "200", "10", true), three_p(2, "A", "100", "50", "1000", "20", "20")},
         "rows 1, 2 have the same list ID"},
        {"same design",
         {srs(1, "A", "200", "10", true), srs(2, "C", "100", "10", false)},
         "start from the same seed and so select the same positions"},
        {"a row that cannot be written", {srs(1, "A", "200", "0", true)}, "at least 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Plan plan = plan_of(c.rows);
        EXPECT_EQ(plan.warnings.size(), 1u);
        if (!plan.warnings.empty()) {
            EXPECT_NE(plan.warnings[0].find(c.warning), std::string::npos) << plan.warnings[0];
        }
        const std::string text = plan_text(plan);
        EXPECT_NE(text.find("warning: "), std::string::npos);
        // The window wraps the notes and keeps the table's columns: the
        // warnings are all in the notes, the text is the two together.
        const std::string table = plan_table_text(plan);
        const std::string notes = plan_notes_text(plan);
        EXPECT_EQ(text, table + notes);
        EXPECT_EQ(table.find("warning: "), std::string::npos) << table;
        EXPECT_EQ(notes.rfind("Pages in all: ", 0), 0u) << notes;
    }
}

// A warning about a group of lists names the first few and counts the
// rest, so a design of half a million lists warns in a line a forester can
// read, not one naming every list.
TEST(plan, a_warning_of_many_lists_names_the_first_and_counts_the_rest) {
    std::vector<DocumentList> same_id, same_design;
    for (int r = 1; r <= 8; ++r) {
        same_id.push_back(
            srs(r, "A", std::to_string(100 + r).c_str(), std::to_string(r + 1).c_str(), true));
        const std::string id(1, static_cast<char>('A' + r - 1));
        same_design.push_back(srs(r, id.c_str(), "200", "10", true));
    }
    struct Case {
        const char* what;
        std::vector<DocumentList> rows;
        const char* warning;
    };
    const Case cases[] = {
        {"eight rows of one list ID", same_id,
         "list \"A\": rows 1, 2, 3, 4, 5 and 3 more have the same list ID."},
        {"eight lists of one design", same_design,
         "list \"A\" (row 1), list \"B\" (row 2), list \"C\" (row 3), list \"D\" (row 4), "
         "list \"E\" (row 5) and 3 more lists: SRS lists with F = 10 start from the same seed "
         "and so select the same positions."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanRequest request;
        for (const DocumentList& row : c.rows)
            request.lists.push_back(row);
        const Plan plan = make_plan(request);
        EXPECT_EQ(plan.warnings.size(), 1u);
        EXPECT_EQ(plan.warnings.empty() ? "" : plan.warnings[0], c.warning);
    }
}

// A warning every list of a large project earns is given for the first ten
// and the rest are counted, so the notes stay a page to read.
TEST(plan, a_warning_many_lists_earn_is_given_ten_times_and_counted) {
    PlanRequest request;
    for (int r = 1; r <= 14; ++r) {
        // F at least N, each F its own so no two lists share a design.
        const std::string id = "L" + std::to_string(r);
        request.lists.push_back(srs(r, id, "5", std::to_string(10 + r), true));
    }
    const Plan plan = make_plan(request);
    ASSERT_EQ(plan.warnings.size(), 11u);
    EXPECT_EQ(plan.warnings[0].rfind("list \"L1\" (row 1): F = 11 is at least N = 5", 0), 0u)
        << plan.warnings[0];
    EXPECT_EQ(plan.warnings[9].rfind("list \"L10\" (row 10): F = 20 is at least N = 5", 0), 0u)
        << plan.warnings[9];
    EXPECT_EQ(plan.warnings[10], "4 more lists have F at least N (the first 10 are named above).");
}

// Warnings about groups are bounded the same way: half a million pairs of
// rows sharing an ID, or as many designs shared by two lists, are ten lines
// and a count, not a line a pair.
TEST(plan, warnings_of_many_groups_are_given_ten_times_and_counted) {
    struct Case {
        const char* what;
        bool same_id; // each pair shares its ID, else its F
        const char* first;
        const char* counted;
    };
    const Case cases[] = {
        {"fourteen IDs each on two rows", true, "list \"P10\": rows 1, 2 have the same list ID.",
         "4 more list IDs are each held by more than one row (the first 10 are named above)."},
        {"fourteen designs each of two lists", false,
         "list \"P10a\" (row 1), list \"P10b\" (row 2): SRS lists with F = 10 start from the "
         "same seed and so select the same positions.",
         "4 more designs are each shared by more than one list, whose lists select the same "
         "positions (the first 10 are named above)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanRequest request;
        int row = 0;
        for (int pair = 10; pair < 24; ++pair)
            for (const char* half : {"a", "b"}) {
                const std::string id = "P" + std::to_string(pair) + (c.same_id ? "" : half);
                // A pair of one ID gets two Fs of its own; a pair of one design one F.
                const int f = c.same_id ? 2 * pair + (++row % 2) : (++row, pair);
                request.lists.push_back(srs(row, id, "200", std::to_string(f), true));
            }
        const Plan plan = make_plan(request);
        ASSERT_EQ(plan.warnings.size(), 11u) << plan_notes_text(plan);
        EXPECT_EQ(plan.warnings.front(), c.first);
        EXPECT_EQ(plan.warnings.back(), c.counted);
    }
}

TEST(plan, text_and_csv_hold_the_same_table) {
    PlanRequest request;
    request.lists = {srs(1, "Unit, one", "200", "10", true),
                     three_p(2, "B", "100", "50", "1000", "20", "20")};
    request.cv_percent = 30;
    const Plan plan = make_plan(request);
    const std::string csv = plan_csv(plan);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "Row,List ID,Kind,N,F/KZ,Pages,Expected,90% range,Shown,Rule KZ,Error %,n for "
              "5%,n for 10%,n for 15%");
    EXPECT_NE(csv.find("1,\"Unit, one\",SRS block,200,10,1,21.0,21-21,,"), std::string::npos)
        << csv;
    const std::string text = plan_text(plan);
    EXPECT_NE(text.find("Unit, one  SRS block  200"), std::string::npos) << text;
    EXPECT_NE(text.find("40.0%"), std::string::npos);
}
