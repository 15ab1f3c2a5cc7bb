#pragma once

#include <memory>
#include <string>

#include "lists/list_record.h"
#include "lists/ranmar.h"

// A generator initialised from a run seed as the output run does it.
inline RanmarState run_generator(int32_t run_seed) {
    int32_t first = 0, second = 0;
    run_seed_pair(run_seed, first, second);
    RanmarState state{};
    std::string error;
    rmarin(first, second, state, error);
    return state;
}

// A list record with its own generator, initialised from a run seed as the
// output run does it.
struct ListFixture {
    RanmarState generator{};
    std::unique_ptr<ListRecord> record = std::make_unique<ListRecord>();

    explicit ListFixture(int32_t run_seed = 5000) : generator(run_generator(run_seed)) {
        record->generator = &generator;
        record->seed = run_seed;
    }

    ListRecord& srs(const std::string& id, int32_t n, int32_t f, bool block) {
        record->list_kind = 0;
        record->list_id = id;
        record->entry_count = n;
        record->frequency = f;
        record->frequency_reciprocal = static_cast<float>(1.0 / f);
        record->selection_mode = block ? 0 : 1;
        return *record;
    }

    ListRecord& three_p(const std::string& id, int32_t n, int32_t kz, int32_t largest, int32_t sum,
                        int32_t samples) {
        record->list_kind = 1;
        record->list_id = id;
        record->entry_count = n;
        record->kz = kz;
        record->largest_kpi = largest;
        record->expected_kpi_sum = sum;
        record->desired_three_p_samples = samples;
        return *record;
    }
};

inline std::string hyphens(int count) {
    return std::string(static_cast<size_t>(count), '-');
}
