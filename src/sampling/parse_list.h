#pragma once

#include <cstdint>
#include <string>

#include "project/list_definition.h"
#include "project/list_rows.h"
#include "project/project_file.h"
#include "sampling/list_parameters.h"

// The one check of a list definition, the same wherever a row comes from
// (an add, a cell edit, a project file, an output run, a plan): empty when
// the list can be written, `parameters` then filled; otherwise why not, one
// sentence that starts in lower case and names the cell (no list ID; an ID
// or a ListType other than "SRS" or "3P" that breaks a page; a number cell
// the writer reads that is not a whole number or does not fit in 32 bits;
// N, a frequency or KZ below 1; a 3P list's "Expected Maximum KPI Value"
// below 1, since no number above it can take a tree), the parameters then
// partly filled.
std::string list_problem(const ListDefinition& cells, ListParameters& parameters);

// How a message names a list: list "A", or "no list ID" for a row without one.
std::string list_name(const std::string& list_id);

// list_problem's sentence led by the row's number and list ID
// ("Row 3 (list \"A\"): ...").
std::string parse_list(const DocumentList& list, ListParameters& parameters);

// The first row of a loaded project file that list_problem refuses, named
// by the file as `name`, the line it starts on and its list ID; "" when
// every row can be written.
std::string loaded_project_problem(const LoadedProject& loaded, const std::string& name);
