#include "sampling/parse_list.h"

#include "common/cell_numbers.h"
#include "common/text_encoding.h"

namespace {

std::string row_name(const DocumentList& list) {
    return "Row " + std::to_string(list.row_number) + " (list \"" +
           message_text(list.cells[COL_LIST_ID]) + "\")";
}

const char* long_name(ListColumn column, bool srs) {
    switch (column) {
    case COL_N:
        return "number of entries (N)";
    case COL_FREQ_KZ:
        return srs ? "frequency (Freq/KZ)" : "KZ (Freq/KZ)";
    case COL_SUM_KPI:
        return "expected sum of KPIs (SumKPI)";
    case COL_MAX_KPI:
        return "largest KPI (MaxKPI)";
    case COL_N3P:
        return "desired number of 3P samples (n3P)";
    default:
        return "number";
    }
}

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

std::string parse_list(const DocumentList& list, ListParameters& parameters) {
    const ListDefinition& cells = list.cells;
    const std::string& type = cells[COL_LIST_TYPE];
    const bool srs = type == "SRS";
    if (!srs && type != "3P")
        return row_name(list) + ": the list type \"" + message_text(type) +
               "\" is neither SRS nor 3P, so the list cannot be written.";

    std::string problem;
    const auto number = [&](ListColumn column, bool optional) {
        int32_t value = 0;
        const std::string& text = cells[column];
        if (!problem.empty() || (optional && blank(text)))
            return value;
        switch (parse_whole_number(text, value)) {
        case WholeNumber::Read:
            break;
        case WholeNumber::NotWhole:
            problem = row_name(list) + ": " + kListColumnLabels[column] + " \"" +
                      message_text(text) + "\" is not a whole number.";
            break;
        case WholeNumber::TooLarge:
            problem = row_name(list) + ": the " + long_name(column, srs) + " \"" +
                      message_text(text) +
                      "\" is too large; numbers must lie between -2147483648 and 2147483647.";
            break;
        }
        return value;
    };
    // Counts and sizes below zero make no list: a negative KPI sum or sample
    // count would be printed as it stands and tell the crew nonsense.
    const auto not_negative = [&](ListColumn column, int32_t value) {
        if (problem.empty() && value < 0)
            problem = row_name(list) + ": the " + long_name(column, srs) +
                      " cannot be negative (it reads as " + std::to_string(value) + ").";
    };

    parameters = ListParameters{};
    parameters.kind = srs ? ListKind::Srs : ListKind::ThreeP;
    parameters.list_id = cells[COL_LIST_ID];
    parameters.entry_count = number(COL_N, false);
    const int32_t freq_kz = number(COL_FREQ_KZ, false);
    parameters.freq_kz = freq_kz;
    if (srs) {
        // Any other spelling would silently switch to independent selection
        // and select a different number of units.
        const std::string& card = cells[COL_FREQ_CARD];
        if (card == "Yes")
            parameters.selection = Selection::Block;
        else if (card == "No" || card.empty())
            parameters.selection = Selection::Independent;
        else if (problem.empty())
            problem = row_name(list) + ": FreqCard \"" + message_text(card) +
                      "\" is not an answer to \"Block Sampling?\"; it must be \"Yes\" (block "
                      "sampling), \"No\" or empty (independent selection), spelt exactly so.";
    } else {
        parameters.expected_kpi_sum = number(COL_SUM_KPI, true);
        parameters.largest_kpi = number(COL_MAX_KPI, true);
        parameters.desired_three_p_samples = number(COL_N3P, true);
        not_negative(COL_SUM_KPI, parameters.expected_kpi_sum);
        not_negative(COL_MAX_KPI, parameters.largest_kpi);
        not_negative(COL_N3P, parameters.desired_three_p_samples);
    }
    if (!problem.empty())
        return problem;
    if (parameters.entry_count < 0)
        return row_name(list) + ": the number of entries cannot be negative (it reads as " +
               std::to_string(parameters.entry_count) + ").";
    if (freq_kz < 1)
        return row_name(list) +
               (srs ? ": the frequency must be at least 1 (it reads as "
                    : ": KZ must be at least 1 (it reads as ") +
               std::to_string(freq_kz) + ").";
    return {};
}
