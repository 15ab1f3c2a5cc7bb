#include "sampling/parse_list.h"

#include "common/cell_numbers.h"
#include "common/text_encoding.h"

namespace {

const char* long_name(ListColumn column, bool srs) {
    switch (column) {
    case COL_N:
        return "number of entries (N)";
    case COL_FREQ_KZ:
        return srs ? "frequency (Freq/KZ)" : "KZ (Freq/KZ)";
    case COL_SUM_KPI:
        return "expected sum of KPIs (SumKPI)";
    case COL_MAX_KPI:
        return "\"Expected Maximum KPI Value\" (MaxKPI)";
    case COL_N3P:
        return "desired number of 3P samples (n3P)";
    default:
        return "number";
    }
}

// What a number cell that must be at least 1 holds instead.
std::string reads_as(const std::string& text, int32_t value) {
    return blank_cell(text) ? "it is empty" : "it reads as " + std::to_string(value);
}

} // namespace

std::string list_name(const std::string& list_id) {
    return blank_cell(list_id) ? "no list ID" : "list \"" + message_text(list_id) + "\"";
}

std::string list_problem(const ListDefinition& cells, ListParameters& parameters) {
    parameters = ListParameters{};
    const std::string& id = cells[COL_LIST_ID];
    // The ID heads every page: without it the crew cannot tell the list's
    // sheets from another's.
    if (blank_cell(id))
        return "the list has no ID, and its ID heads every page of it.";
    const int id_control = control_character(id);
    if (id_control >= 0)
        return "the list ID holds " + control_character_name(id_control) + ", which would " +
               control_character_effect(id_control, "page") + "; remove it and try again.";
    const std::string& type = cells[COL_LIST_TYPE];
    const bool srs = type == kListTypeSrs;
    if (!srs && type != kListTypeThreeP)
        return "the list type \"" + message_text(type) +
               "\" is neither SRS nor 3P, so the list cannot be written.";

    std::string problem;
    // `optional`: a blank cell reads as 0.
    const auto number = [&](ListColumn column, bool optional) {
        int32_t value = 0;
        const std::string& text = cells[column];
        if (!problem.empty() || (optional && blank_cell(text)))
            return value;
        switch (parse_whole_number(text, value)) {
        case WholeNumber::Read:
            break;
        case WholeNumber::NotWhole:
            problem = std::string(kListColumnLabels[column]) + " \"" + message_text(text) +
                      "\" is not a whole number.";
            break;
        case WholeNumber::TooLarge:
            problem = std::string("the ") + long_name(column, srs) + " \"" + message_text(text) +
                      "\" is too large; numbers must lie between -2147483648 and 2147483647.";
            break;
        }
        return value;
    };
    // Counts and sizes below zero make no list: a negative KPI sum or sample
    // count would be printed as it stands and tell the crew nonsense.
    const auto not_negative = [&](ListColumn column, int32_t value) {
        if (problem.empty() && value < 0)
            problem = std::string("the ") + long_name(column, srs) +
                      " cannot be negative (it reads as " + std::to_string(value) + ").";
    };

    parameters.kind = srs ? ListKind::Srs : ListKind::ThreeP;
    parameters.list_id = id;
    // An empty N or Freq/KZ is told as empty, below.
    parameters.entry_count = number(COL_N, true);
    const int32_t freq_kz = number(COL_FREQ_KZ, true);
    parameters.freq_kz = freq_kz;
    if (srs) {
        // Any other spelling would silently switch to independent selection
        // and select a different number of units.
        const std::string& card = cells[COL_FREQ_CARD];
        if (card == kYes)
            parameters.selection = Selection::Block;
        else if (card == kNo || card.empty())
            parameters.selection = Selection::Independent;
        else if (problem.empty())
            problem = "FreqCard \"" + message_text(card) +
                      "\" is not an answer to \"Block Sampling?\"; it must be \"Yes\" (block "
                      "sampling), \"No\" or empty (independent selection), spelt exactly so.";
    } else {
        parameters.expected_kpi_sum = number(COL_SUM_KPI, true);
        parameters.largest_kpi = number(COL_MAX_KPI, true);
        parameters.desired_three_p_samples = number(COL_N3P, true);
        not_negative(COL_SUM_KPI, parameters.expected_kpi_sum);
        not_negative(COL_N3P, parameters.desired_three_p_samples);
    }
    if (!problem.empty())
        return problem;
    // A list without entries prints a sheet with no list on it.
    if (parameters.entry_count < 1)
        return "the number of entries (N) must be at least 1 (" +
               reads_as(cells[COL_N], parameters.entry_count) + ").";
    if (freq_kz < 1)
        return (srs ? "the frequency must be at least 1 (" : "KZ must be at least 1 (") +
               reads_as(cells[COL_FREQ_KZ], freq_kz) + ").";
    // A tree is taken when its KPI reaches its number, so a number above the
    // largest KPI never takes one: below 1, the sheet would take no tree at
    // all, whatever KZ and however the numbers are shown.
    if (!srs && parameters.largest_kpi < 1)
        return std::string("the ") + long_name(COL_MAX_KPI, false) + " must be at least 1 (" +
               reads_as(cells[COL_MAX_KPI], parameters.largest_kpi) +
               "): only numbers up to the largest KPI can take a tree.";
    return {};
}

std::string parse_list(const DocumentList& list, ListParameters& parameters) {
    const std::string problem = list_problem(list.cells, parameters);
    if (problem.empty())
        return {};
    return "Row " + std::to_string(list.row_number) + " (" + list_name(list.cells[COL_LIST_ID]) +
           "): " + problem;
}

std::string loaded_project_problem(const LoadedProject& loaded, const std::string& name) {
    ListParameters parameters;
    for (size_t k = 0; k < loaded.rows.size(); ++k) {
        const ListDefinition cells = loaded.rows.cells(k);
        const std::string problem = list_problem(cells, parameters);
        if (problem.empty())
            continue;
        const std::string line =
            k < loaded.row_lines.size() ? ", line " + std::to_string(loaded.row_lines[k]) : "";
        return message_text(name) + line + " (" + list_name(cells[COL_LIST_ID]) + "): " + problem;
    }
    return {};
}
