#pragma once

#include <array>
#include <string>

// One row of the project table: eight cells of text, exactly as typed or
// loaded. Text becomes numbers only in the KZ rule and in the output run.
enum ListColumn {
    COL_LIST_ID = 0,
    COL_LIST_TYPE = 1,
    COL_N = 2,
    COL_FREQ_KZ = 3,
    COL_FREQ_CARD = 4,
    COL_SUM_KPI = 5,
    COL_MAX_KPI = 6,
    COL_N3P = 7,
    LIST_COLUMN_COUNT = 8
};

using ListDefinition = std::array<std::string, LIST_COLUMN_COUNT>;

// The words of a row's ListType and FreqCard ("Block Sampling?") cells, as
// the table shows them and the project file keeps them.
inline constexpr const char* kListTypeSrs = "SRS";
inline constexpr const char* kListTypeThreeP = "3P";
inline constexpr const char* kYes = "Yes";
inline constexpr const char* kNo = "No";

// Column labels of the project table and of the project file header.
extern const char* const kListColumnLabels[LIST_COLUMN_COUNT];
