/*
 * Supplies the column labels in ListColumn order, one per column.
 */
#include "project/list_definition.h"

const char* const kListColumnLabels[LIST_COLUMN_COUNT] = {
    "ListID", "ListType", "N", "Freq/KZ", "FreqCard", "SumKPI", "MaxKPI", "n3P"};
