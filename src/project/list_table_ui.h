#pragma once

#include <vector>

#include "project/list_definition.h"

class wxGrid;

// The project table's rows as list definitions and back: the one place
// where the window converts between them.
ListDefinition table_row(const wxGrid& table, int row);
void set_table_row(wxGrid& table, int row, const ListDefinition& list);

// Appends `lists` below the last row in one batch.
void append_table_rows(wxGrid& table, const std::vector<ListDefinition>& lists);

// The selected rows, top to bottom, each once; in time linear in the rows
// (the grid's own list of selected rows takes quadratic time when every row
// is selected).
std::vector<int> selected_table_rows(const wxGrid& table);
