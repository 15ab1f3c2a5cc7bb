#pragma once

#include <vector>

class wxGrid;

// The selected rows, top to bottom, each once; in time linear in the rows
// (the grid's own list of selected rows takes quadratic time when every row
// is selected).
std::vector<int> selected_table_rows(const wxGrid& table);
