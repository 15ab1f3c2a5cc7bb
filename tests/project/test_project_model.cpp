/*
 * Drives a ProjectModel through edits, deletions, saves and loads, then compares its rows, its
 * written text and its unsaved state with expected values. Most tests build a model from a Project
 * ID and a seed, append rows, and call mark_saved() where they need a clean starting point, since
 * appending already counts as a change. One helper reads the table back so that whole tables
 * compare in one assertion, and another builds the input that append_loaded() takes.
 */
#include "project/project_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cells follow the file's column order: ListID, ListType, N, Freq/KZ, FreqCard, SumKPI, MaxKPI,
// n3P. An SRS row leaves the last three empty, a 3P row leaves FreqCard empty.
const ListDefinition kSrsRow = {"A", "SRS", "100", "5", "Yes", "", "", ""};
const ListDefinition kThreePRow = {"B", "3P", "200", "33", "", "1000", "50", "30"};

std::vector<ListDefinition> rows_of(const ProjectModel& project) {
    std::vector<ListDefinition> rows;
    for (size_t k = 0; k < project.row_count(); ++k)
        rows.push_back(project.row(k));
    return rows;
}

// Numbers the rows from 1. A null project_id or seed leaves that field untouched, which stands for
// a file whose lines never reached it.
LoadedProject loaded_rows(std::vector<ListDefinition> rows, const char* project_id,
                          const char* seed) {
    LoadedProject loaded;
    int number = 0;
    for (const ListDefinition& row : rows)
        loaded.rows.push_back({++number, row});
    if (project_id)
        loaded.project_id = project_id;
    if (seed)
        loaded.seed = seed;
    return loaded;
}

} // namespace

TEST(project_model, every_change_marks_it_unsaved_and_no_change_does_not) {
    struct Case {
        const char* name;
        std::function<void(ProjectModel&)> change;
        bool unsaved;
    };
    // Row 0 is the SRS row and row 1 the 3P row, whose N is already "200", so writing "200" there
    // is no change. Column 8 and row 2 lie one past the end: such a call must leave the model as
    // saved.
    const Case cases[] = {
        {"a row added", [](ProjectModel& p) { p.append_row(kSrsRow); }, true},
        {"empty rows added", [](ProjectModel& p) { p.append_empty_rows(2); }, true},
        {"no rows added", [](ProjectModel& p) { p.append_empty_rows(0); }, false},
        {"a cell changed", [](ProjectModel& p) { p.set_cell(1, COL_N, "7"); }, true},
        {"a cell set to its text", [](ProjectModel& p) { p.set_cell(1, COL_N, "200"); }, false},
        {"a cell past the columns", [](ProjectModel& p) { p.set_cell(0, 8, "x"); }, false},
        {"a cell past the rows", [](ProjectModel& p) { p.set_cell(2, 0, "x"); }, false},
        {"a row deleted", [](ProjectModel& p) { p.delete_rows({0}); }, true},
        {"nothing deleted", [](ProjectModel& p) { p.delete_rows({}); }, false},
        {"the Project ID typed", [](ProjectModel& p) { p.set_project_id("P2"); }, true},
        {"the seed typed", [](ProjectModel& p) { p.set_seed("5"); }, true},
        {"the seed set to its text", [](ProjectModel& p) { p.set_seed("-1"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectModel project("P1", "-1");
        EXPECT_FALSE(project.unsaved());
        project.append_row(kSrsRow);
        project.append_row(kThreePRow);
        // The two appended rows have made the model unsaved, so without this call the cases that
        // expect false could not pass.
        project.mark_saved();
        c.change(project);
        EXPECT_EQ(project.unsaved(), c.unsaved);
    }
}

// unsaved() covers the typed fields too, while has_unsaved_lists() also needs rows in the table.
TEST(project_model, only_unsaved_lists_are_worth_a_question) {
    ProjectModel project("", "-1");
    project.set_project_id("Sale 9");
    EXPECT_TRUE(project.unsaved());
    EXPECT_FALSE(project.has_unsaved_lists());
    project.append_row(kSrsRow);
    EXPECT_TRUE(project.has_unsaved_lists());
    project.mark_saved();
    EXPECT_FALSE(project.has_unsaved_lists());
    // The table now differs from what was saved, but no list is left that could be lost, so the
    // answer stays false.
    project.delete_rows({0});
    EXPECT_FALSE(project.has_unsaved_lists());
}

TEST(project_model, cells_change_and_rows_go_where_the_table_shows_them) {
    ProjectModel project("P1", "-1");
    for (int k = 0; k < 6; ++k)
        project.append_row({"L" + std::to_string(k), "SRS", "10", "2", "Yes"});
    // Edited before the deletion, so the 99 has to move with L4 from index 4 to index 2.
    project.set_cell(4, COL_N, "99");
    // The indices mean positions before the call. Taking 1, 2 and 5 out of L0 to L5 leaves L0, L3
    // and L4; if each removal shifted the next one, index 2 would hit L3 instead of L2.
    project.delete_rows({1, 2, 5});
    EXPECT_EQ(rows_of(project), (std::vector<ListDefinition>{
                                    {"L0", "SRS", "10", "2", "Yes"},
                                    {"L3", "SRS", "10", "2", "Yes"},
                                    {"L4", "SRS", "99", "2", "Yes"},
                                }));
    // An output run names each list by the row the user sees it in now.
    EXPECT_EQ(project.lists({2, 0}), (ListRows{{3, {"L4", "SRS", "99", "2", "Yes"}},
                                               {1, {"L0", "SRS", "10", "2", "Yes"}}}));
}

// Returns the written text; a write that reports failure fails the calling test but does not stop
// it.
std::string file_of(const ProjectModel& project, ProjectFileForm form) {
    std::ostringstream out;
    EXPECT_TRUE(project.write_file(out, form));
    return out.str();
}

TEST(project_model, writes_itself_as_the_project_file) {
    ProjectModel project("P1", "-1");
    project.append_row(kSrsRow);
    project.append_row(kThreePRow);
    // The comma and the quotes in this ListID force quoting in the comma form, where each inner
    // quote is doubled.
    project.append_row({"Unit 7, \"north\"", "SRS", "10", "2", "No"});
    const Project same{"P1", "-1", rows_of(project)};
    for (ProjectFileForm form : {ProjectFileForm::Comma, ProjectFileForm::Tab})
        EXPECT_EQ(file_of(project, form), project_file_text(same, form));
    // Spelled out, because the comparison above only shows that two writers agree. The Project ID
    // and seed repeat on each data line, and lines end in \r\n.
    EXPECT_EQ(file_of(project, ProjectFileForm::Comma),
              "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n"
              "P1,-1,A,SRS,100,5,Yes,,,\r\n"
              "P1,-1,B,3P,200,33,,1000,50,30\r\n"
              "P1,-1,\"Unit 7, \"\"north\"\"\",SRS,10,2,No,,,\r\n");

    // Many rows: written in pieces, the same text.
    for (int k = 0; k < 5000; ++k)
        project.append_row({"L" + std::to_string(k), "3P", "200", "33", "", "1000", "50", "30"});
    // Built anew because the earlier Project holds a copy of just the first three rows.
    const Project many{"P1", "-1", rows_of(project)};
    EXPECT_EQ(file_of(project, ProjectFileForm::Tab),
              project_file_text(many, ProjectFileForm::Tab));

    std::ostringstream failed;
    // With badbit set beforehand no output can succeed, so write_file() has to notice the stream
    // state and return false.
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(project.write_file(failed, ProjectFileForm::Comma));
}

// Loaded rows go after those already there, and the Project ID and seed are replaced where the
// file supplied them. The result counts as saved when the loaded file alone holds the whole table,
// or when a saved model gained nothing.
TEST(project_model,
     a_load_appends_takes_the_fields_it_reached_and_counts_as_saved_if_one_file_holds_all) {
    struct Case {
        const char* name;
        std::vector<ListDefinition> before;
        bool before_saved;
        const char* project_id; // reached by the file's lines, or not
        bool unsaved_after;
    };
    const Case cases[] = {
        {"into an empty project", {}, false, "X", false},
        {"onto saved rows", {kSrsRow}, true, "X", true},
        {"onto rows in no file", {kSrsRow}, false, "X", true},
        {"a file without data lines", {kSrsRow}, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectModel project("Keep", "77");
        for (const ListDefinition& row : c.before)
            project.append_row(row);
        if (c.before_saved)
            project.mark_saved();
        // A null project_id stands for a file without data lines, so it brings no rows and no seed
        // either.
        const std::vector<ListDefinition> file_rows =
            c.project_id ? std::vector<ListDefinition>{kThreePRow, kSrsRow}
                         : std::vector<ListDefinition>{};
        EXPECT_TRUE(project.append_loaded(
            loaded_rows(file_rows, c.project_id, c.project_id ? "5" : nullptr)));
        std::vector<ListDefinition> expected = c.before;
        expected.insert(expected.end(), file_rows.begin(), file_rows.end());
        EXPECT_EQ(rows_of(project), expected);
        EXPECT_EQ(project.project_id(), c.project_id ? c.project_id : "Keep");
        EXPECT_EQ(project.seed(), c.project_id ? "5" : "77");
        EXPECT_EQ(project.unsaved(), c.unsaved_after);
        // Rows loaded are numbered by their place in the table.
        if (!expected.empty()) {
            // With one row before and two loaded, index 2 must report row 3, whatever number the
            // row had in its own file.
            const int last = static_cast<int>(expected.size());
            EXPECT_EQ(project.lists({last - 1}).row_number(0), last);
        }
    }
}

TEST(project_model, a_load_stopped_by_its_progress_changes_nothing) {
    // An empty model and one with a row are both tried, as the moment of stopping differs between
    // them.
    for (size_t before : {0u, 1u}) {
        SCOPED_TRACE(before);
        ProjectModel project("Keep", "77");
        if (before)
            project.append_row(kSrsRow);
        project.mark_saved();
        std::vector<ListDefinition> file_rows(10000, kThreePRow);
        size_t asked = 0;
        // Returning false stops the load. The empty model is stopped at the first call (1 < 1 is
        // false), the one with a row at the second (1 < 2, then 2 < 2), when some rows may already
        // be in the table and have to come out again.
        const bool done = project.append_loaded(loaded_rows(file_rows, "X", "5"),
                                                [&](size_t rows_done, size_t total) {
                                                    EXPECT_EQ(total, 10000u);
                                                    EXPECT_LT(rows_done, total);
                                                    // Halfway through, where rows are appended one
                                                    // by one.
                                                    return ++asked < (before ? 2 : 1);
                                                });
        EXPECT_FALSE(done);
        EXPECT_EQ(project.row_count(), before);
        EXPECT_EQ(project.project_id(), "Keep");
        EXPECT_EQ(project.seed(), "77");
        EXPECT_FALSE(project.unsaved());
    }
}
