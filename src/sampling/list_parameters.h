#pragma once

#include <cstdint>
#include <string>

#include "project/list_definition.h"

// One list as the forester defined it, read into numbers (parse_list): the
// value that the prepared document, the list record, the page headings and
// verify carry whole.

enum class ListKind : uint8_t { Srs, ThreeP };

// How an SRS list selects: block sampling takes a fixed quota on each page
// ("Block Sampling?" answered "Yes"), independent selection takes each entry
// with probability 1 in F.
enum class Selection : uint8_t { Block, Independent };

struct ListParameters {
    ListKind kind = ListKind::Srs;
    std::string list_id;
    int32_t entry_count = 0;                      // N
    int32_t freq_kz = 1;                          // SRS: the frequency F (1 in F); 3P: KZ
    Selection selection = Selection::Independent; // SRS
    int32_t expected_kpi_sum = 0;                 // 3P: SumKPI, 0 when not given
    int32_t largest_kpi = 0;                      // 3P: MaxKPI
    int32_t desired_three_p_samples = 0;          // 3P: n3P, 0 when not given
};

// 1 / F computed in double and kept in single precision: the reciprocal that
// independent selection compares with and block quotas multiply by.
inline float frequency_reciprocal(int32_t frequency) {
    return static_cast<float>(1.0 / frequency);
}

// The ListType cell of a list of that kind.
inline const char* list_type_word(ListKind kind) {
    return kind == ListKind::Srs ? kListTypeSrs : kListTypeThreeP;
}

// The FreqCard cell ("Block Sampling?") of an SRS list that selects so.
inline const char* freq_card_word(Selection selection) {
    return selection == Selection::Block ? kYes : kNo;
}
