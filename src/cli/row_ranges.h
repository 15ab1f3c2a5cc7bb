#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The rows a command takes from a project file (--rows).

// One item of --rows: a single 1-based row (first == last) or a range.
struct RowRange {
    int64_t first = 0;
    int64_t last = 0;
};

// Turns --rows into 0-based row indices of a file with `row_count` rows, in
// the order given. Fails with a message when a row is beyond the file.
bool select_rows(const std::vector<RowRange>& ranges, size_t row_count,
                 std::vector<size_t>& indices, std::string& error);
