/*
 * Checks the end of each range against the row count before appending its rows, so ranges that
 * overlap give repeated indices.
 */
#include "cli/row_ranges.h"

bool select_rows(const std::vector<RowRange>& ranges, size_t row_count,
                 std::vector<size_t>& indices, std::string& error) {
    indices.clear();
    if (ranges.empty()) {
        for (size_t k = 0; k < row_count; ++k)
            indices.push_back(k);
        return true;
    }
    for (const RowRange& range : ranges) {
        if (static_cast<uint64_t>(range.last) > row_count) {
            error = "there is no row " + std::to_string(range.last) + "; the file holds " +
                    std::to_string(row_count) + (row_count == 1 ? " row" : " rows");
            return false;
        }
        // Rows 2 to 4 append 1, 2, 3. `first` must be at least 1, or the subtraction goes below
        // index 0.
        for (int64_t row = range.first; row <= range.last; ++row)
            indices.push_back(static_cast<size_t>(row - 1));
    }
    return true;
}
