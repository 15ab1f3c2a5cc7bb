/*
 * Checks ListRows against plain vectors holding the same data. Rows go in by push_back, append or
 * an initializer list, are changed by set_cells and erase, and are read back by iteration, index,
 * cells, row_number and definitions. Places count from 0, whereas row numbers are the user's and
 * may start anywhere, so the tests check the two separately.
 */
#include "project/list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(list_rows, gives_back_every_cell_and_row_number_as_stored) {
    const std::string long_cell(70000, 'x'); // a length that takes three 7-bit groups
    // One 7-bit group counts to 127 and two to 16383, so the cells of 127, 128 and 70000
    // characters need one, two and three. The embedded NUL shows that a cell's length does not
    // come from a terminator.
    const std::vector<DocumentList> lists = {
        {1, {"A", "SRS", "100", "5", "Yes", "", "", ""}},
        {2, {}},
        {3, {"", "", "", "", "", "", "", "last"}},
        {4, {std::string("N\0L", 3), "3P", long_cell, "", "", "1000", "", "30"}},
        {9, {"B", "3P", std::string(127, 'y'), std::string(128, 'z'), "", "", "", ""}},
        {-2, {"C"}},
    };
    ListRows rows;
    for (const DocumentList& list : lists)
        rows.push_back(list);
    ASSERT_EQ(rows.size(), lists.size());
    size_t k = 0;
    for (const DocumentList& list : rows) {
        EXPECT_EQ(list.row_number, lists[k].row_number) << k;
        EXPECT_EQ(list.cells, lists[k].cells) << k;
        ++k;
    }
    EXPECT_EQ(k, lists.size());
    EXPECT_EQ(rows[3].cells[COL_N], long_cell);

    const ListRows same = {lists[0], lists[1], lists[2], lists[3], lists[4], lists[5]};
    EXPECT_EQ(same, rows);
    // The cells are the same and the second number is 3 instead of 2, which must be enough to make
    // the rows unequal.
    const ListRows renumbered = {{1, lists[0].cells}, {3, lists[1].cells}};
    EXPECT_NE(renumbered, (ListRows{lists[0], lists[1]}));
    EXPECT_EQ(renumbered.row_number(1), 3);
}

TEST(list_rows, appends_cells_given_as_views_the_rest_empty) {
    ListRows rows;
    const std::string_view cells[] = {"A", "SRS", "10"};
    rows.append(1, cells, 3);
    rows.append(2, nullptr, 0);
    EXPECT_EQ(rows.definitions(),
              (std::vector<ListDefinition>{{"A", "SRS", "10", "", "", "", "", ""}, {}}));
    EXPECT_TRUE(ListRows().empty());
}

// Rows picked out of a table or file keep the numbers the user knows them
// by, whatever the first one is: rows 2, 7, 8 selected, or --rows 2.
TEST(list_rows, keeps_row_numbers_from_the_first_row_on) {
    // {1, 7} and {1, 2, 5} begin like a plain count from 1 and then leave it; {8, 7, 2} runs
    // downward.
    const std::vector<std::vector<int>> numberings = {{2}, {2, 7, 8}, {8, 7, 2}, {1, 7}, {1, 2, 5}};
    for (const std::vector<int>& numbers : numberings) {
        ListRows rows;
        for (int number : numbers)
            rows.push_back({number, {"L" + std::to_string(number)}});
        EXPECT_EQ(rows.size(), numbers.size());
        // The smaller size bounds the loop, so a wrong size is reported above without indexing
        // past either list.
        for (size_t k = 0; k < std::min(rows.size(), numbers.size()); ++k) {
            EXPECT_EQ(rows.row_number(k), numbers[k]) << k;
            EXPECT_EQ(rows[k].row_number, numbers[k]) << k;
            EXPECT_EQ(rows[k].cells[COL_LIST_ID], "L" + std::to_string(numbers[k]));
        }
    }
}

TEST(list_rows, changed_and_erased_rows_leave_the_others_as_they_were) {
    ListRows rows;
    for (int k = 0; k < 6; ++k)
        rows.push_back({k + 1, {"L" + std::to_string(k), "SRS", std::to_string(k)}});
    rows.set_cells(2, {"changed", "3P", "", "", "", "", "", "last"});
    rows.set_cells(5, {});
    // Both places are meant as they stood before the call: L0 and L3 go, and L4 is not hit by the
    // shift.
    rows.erase({0, 3});
    EXPECT_EQ(rows.definitions(), (std::vector<ListDefinition>{
                                      {"L1", "SRS", "1"},
                                      {"changed", "3P", "", "", "", "", "", "last"},
                                      {"L4", "SRS", "4"},
                                      {},
                                  }));
    // Numbered by place, they stay so.
    EXPECT_EQ(rows.row_number(3), 4);

    // Given numbers go with their rows.
    ListRows numbered = {{10, {"a"}}, {20, {"b"}}, {30, {"c"}}};
    numbered.erase({1});
    EXPECT_EQ(numbered, (ListRows{{10, {"a"}}, {30, {"c"}}}));

    rows.erase({0, 1, 2, 3});
    EXPECT_TRUE(rows.empty());
    rows.push_back({1, {"again"}});
    EXPECT_EQ(rows.cells(0)[COL_LIST_ID], "again");
}

// Changed rows leave their old text behind until it outweighs the rest and
// is dropped: every row must come through that whole.
TEST(list_rows, rows_read_right_through_many_changes) {
    ListRows rows;
    for (int k = 0; k < 100; ++k)
        rows.push_back({k + 1, {"row " + std::to_string(k)}});
    const std::string long_cell(100000, 'x');
    // Each row is rewritten five times; row r ends with the number 400 + r.
    for (int k = 0; k < 500; ++k)
        rows.set_cells(static_cast<size_t>(k % 100), {long_cell + std::to_string(k)});
    rows.erase({0});
    // After the erase, place k holds the former row k + 1, hence 401 + k; the last, k = 98, ends
    // in 499.
    for (size_t k = 0; k < 99; ++k)
        EXPECT_EQ(rows.cells(k)[COL_LIST_ID], long_cell + std::to_string(401 + k)) << k;
}
