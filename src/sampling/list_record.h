#pragma once

#include <cstdint>
#include <string>

#include "sampling/list_parameters.h"
#include "sampling/page_events.h"
#include "sampling/page_shape.h"
#include "sampling/ranmar.h"

// The largest page holds 774 entries; slot 0 of each array stays empty.
constexpr int kListSlots = 1000;

// The list being written plus the writers' working storage. The output run
// sets the list, the seed and the generator; the writers fill the rest.
struct ListRecord {
    ListParameters list;
    int32_t seed = 0;
    int32_t random_values[kListSlots] = {}; // units of 2^-24 (see ranmar.h)
    int32_t entry_numbers[kListSlots] = {};
    EntryMark entry_marks[kListSlots] = {}; // how entry i of the page is shown
    RanmarState* generator = nullptr;
    PageShape shape;
    int32_t page_count = 0;
    int32_t page_selected_count = 0;
    int64_t total_selected_count = 0;
};
