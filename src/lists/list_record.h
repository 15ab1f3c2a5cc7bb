#pragma once

#include <cstdint>
#include <string>

#include "lists/page_events.h"
#include "lists/ranmar.h"

// The largest page holds 774 entries; slot 0 of each array stays empty.
constexpr int kListSlots = 1000;

// Parameters of the list being written plus the writers' working storage.
// The output run fills the parameters; the writers fill the rest.
struct ListRecord {
    int32_t list_kind = 0; // 0 SRS, 1 3P
    std::string list_id;
    int32_t entry_count = 0;
    int32_t seed = 0;
    int32_t frequency = 0;
    float frequency_reciprocal = 0.0f;
    int32_t largest_kpi = 0;
    int32_t expected_kpi_sum = 0;
    int32_t desired_three_p_samples = 0;
    int32_t kz = 0;
    int32_t random_values[kListSlots] = {}; // units of 2^-24 (see ranmar.h)
    int32_t entry_numbers[kListSlots] = {};
    EntryMark entry_marks[kListSlots] = {}; // how entry i of the page is shown
    RanmarState* generator = nullptr;
    int32_t entries_per_line = 0;
    int32_t lines_per_page = 0;
    int32_t entries_per_page = 0;
    int32_t page_count = 0;
    int32_t page_selected_count = 0;
    int32_t selection_mode = 1; // 0 block sampling, 1 independent selection
    int64_t total_selected_count = 0;
};
