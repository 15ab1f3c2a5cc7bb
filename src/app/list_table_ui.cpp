/*
 * Turns the grid's selected row blocks into ascending row indexes, by marking rows in a flag array
 * and reading it back.
 */
#include "app/list_table_ui.h"

#include <algorithm>

#include <wx/grid.h>

std::vector<int> selected_table_rows(const wxGrid& table) {
    const int count = table.GetNumberRows();
    std::vector<char> selected(static_cast<size_t>(count), 0);
    for (const wxGridBlockCoords& block : table.GetSelectedRowBlocks()) {
        // Clamped so the flags stay in range: with 5 rows, a block from 3 to 9 marks 3 and 4.
        const int top = std::max(block.GetTopRow(), 0);
        const int bottom = std::min(block.GetBottomRow(), count - 1);
        for (int row = top; row <= bottom; ++row)
            selected[static_cast<size_t>(row)] = 1;
    }
    std::vector<int> rows;
    for (int row = 0; row < count; ++row)
        if (selected[static_cast<size_t>(row)])
            rows.push_back(row);
    return rows;
}
