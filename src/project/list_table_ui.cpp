/*
 * Moves text between the grid and list definitions, cell by cell in ListColumn order: the grid
 * gives and takes wxString, the definitions hold UTF-8. Appending fills its new rows through
 * set_table_row, and the selection is gathered from the grid's blocks.
 */
#include "project/list_table_ui.h"

#include <algorithm>

#include <wx/grid.h>

ListDefinition table_row(const wxGrid& table, int row) {
    ListDefinition list;
    for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
        list[col] = table.GetCellValue(row, col).utf8_string();
    return list;
}

void set_table_row(wxGrid& table, int row, const ListDefinition& list) {
    for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
        table.SetCellValue(row, col, wxString::FromUTF8(list[col]));
}

void append_table_rows(wxGrid& table, const std::vector<ListDefinition>& lists) {
    if (lists.empty())
        return;
    wxGridUpdateLocker batch(&table);
    // Read before AppendRows raises the count: with three rows present, the first new one is row
    // 3.
    const int first = table.GetNumberRows();
    table.AppendRows(static_cast<int>(lists.size()));
    for (size_t i = 0; i < lists.size(); ++i)
        set_table_row(table, first + static_cast<int>(i), lists[i]);
}

std::vector<int> selected_table_rows(const wxGrid& table) {
    const int count = table.GetNumberRows();
    std::vector<char> selected(static_cast<size_t>(count), 0);
    for (const wxGridBlockCoords& block : table.GetSelectedRowBlocks()) {
        // Clamped to the table's rows, then marked by flag, so a row in two blocks would still
        // come out once and in ascending order.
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
