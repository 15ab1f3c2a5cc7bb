#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "sampling/list_record.h"
#include "sampling/ranmar.h"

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
        record->list = ListParameters{};
        record->list.kind = ListKind::Srs;
        record->list.list_id = id;
        record->list.entry_count = n;
        record->list.freq_kz = f;
        record->list.selection = block ? Selection::Block : Selection::Independent;
        return *record;
    }

    ListRecord& three_p(const std::string& id, int32_t n, int32_t kz, int32_t largest, int32_t sum,
                        int32_t samples) {
        record->list = ListParameters{};
        record->list.kind = ListKind::ThreeP;
        record->list.list_id = id;
        record->list.entry_count = n;
        record->list.freq_kz = kz;
        record->list.largest_kpi = largest;
        record->list.expected_kpi_sum = sum;
        record->list.desired_three_p_samples = samples;
        return *record;
    }
};

// The output options of the writers' tests, named as the Output page names them.
inline OutputOptions options_of(PageLayout layout, FontSize font, bool coloured, bool obscured,
                                bool writing_space = true) {
    OutputOptions options;
    options.layout = layout;
    options.font_size = font;
    options.coloured = coloured;
    options.obscured = obscured;
    options.writing_space = writing_space;
    return options;
}

inline std::string hyphens(int count) {
    return std::string(static_cast<size_t>(count), '-');
}

// Every layout and font size, for tables that go through them all.
constexpr PageLayout kLayouts[2] = {PageLayout::Portrait, PageLayout::Landscape};
constexpr FontSize kFontSizes[3] = {FontSize::Pt8, FontSize::Pt10, FontSize::Pt12};

// One row of the tables that go through every layout, font size and writing
// space: positions in kLayouts and kFontSizes, and the writing space.
using LayoutRow = std::tuple<int, int, bool>;

inline auto every_layout_row() {
    return testing::Combine(testing::Range(0, 2), testing::Range(0, 3), testing::Bool());
}

// "landscape_10pt_space", as a row's test name.
inline std::string layout_row_name(const testing::TestParamInfo<LayoutRow>& info) {
    const auto [layout, font, space] = info.param;
    return std::string(layout == 0 ? "portrait_" : "landscape_") +
           std::to_string(font_points(kFontSizes[font])) + "pt_" + (space ? "space" : "no_space");
}
