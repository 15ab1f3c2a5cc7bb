#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sampling/ranmar.h"

// The largest number an SRS list's entries show: 100, or F when F is larger.
inline int64_t srs_number_scale(int32_t frequency) {
    return frequency <= 100 ? 100 : frequency;
}

// Block sampling's fixed quota for a page of `entries_on_page` entries at a
// frequency of 1 in `frequency`: ceil(n * r), the product taken in double from
// the single-precision reciprocal r (so 720 entries at 1 in 10 give 73, as r
// lies just above 0.1), clamped to 1..n. Pages with no more entries than F
// have no quota (0): they keep independent selection. The writer and the plan
// both take the quota from here.
inline int32_t block_quota(int32_t entries_on_page, int32_t frequency, float reciprocal) {
    if (frequency >= entries_on_page || entries_on_page < 1)
        return 0;
    const auto k = static_cast<int32_t>(
        std::ceil(static_cast<double>(entries_on_page) * static_cast<double>(reciprocal)));
    return std::clamp(k, 1, entries_on_page);
}

// Independent selection takes a value v (in units of 2^-24) when v <= r; this
// is r in those units, rounded down. r * 2^24 is exact in double, so the
// comparison in units is exact, and reciprocal_in_units(r) + 1 of the 2^24
// possible values are selected.
inline int64_t reciprocal_in_units(float reciprocal) {
    return static_cast<int64_t>(std::floor(static_cast<double>(reciprocal) * kRanmarUnit));
}
