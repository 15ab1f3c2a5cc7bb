#pragma once

#include <cstdint>
#include <string>

#include "project/list_rows.h"
#include "sampling/list_parameters.h"

// Turns a row's cells into the list's parameters. Empty when the list can be
// written; otherwise one message
// naming the row and its list ID (a ListType other than "SRS" or "3P", a
// number cell the writer reads that is not a whole number or does not fit in
// 32 bits, a negative N, a frequency or KZ below 1), the parameters then
// partly filled.
std::string parse_list(const DocumentList& list, ListParameters& parameters);
