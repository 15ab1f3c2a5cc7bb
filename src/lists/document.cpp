#include "lists/document.h"

#include <memory>
#include <ostream>

#include "common/cell_numbers.h"
#include "common/text_encoding.h"
#include "lists/ranmar.h"
#include "lists/srs_writer.h"
#include "lists/three_p_writer.h"

namespace {

constexpr int32_t kLargestSeed = 31328;

const char* const kSeedRange =
    "the random number seed must be a whole number from 0 to 31328, or negative for a seed "
    "taken from the clock.";

std::string row_name(const DocumentList& list) {
    return "Row " + std::to_string(list.row_number) + " (list \"" +
           to_utf8_lenient(list.cells[COL_LIST_ID]) + "\")";
}

// The number cells a row of each kind reads.
const ListColumn kSrsNumbers[] = {COL_N, COL_FREQ_KZ};
const ListColumn kThreePNumbers[] = {COL_N, COL_FREQ_KZ, COL_SUM_KPI, COL_MAX_KPI, COL_N3P};

const char* number_name(ListColumn column, bool srs) {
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

std::string check_list(const DocumentList& list) {
    const std::string& type = list.cells[COL_LIST_TYPE];
    const bool srs = type == "SRS";
    if (!srs && type != "3P")
        return row_name(list) + ": the list type \"" + to_utf8_lenient(type) +
               "\" is neither SRS nor 3P, so the list cannot be written.";
    int32_t value = 0;
    const ListColumn* first = srs ? std::begin(kSrsNumbers) : std::begin(kThreePNumbers);
    const ListColumn* last = srs ? std::end(kSrsNumbers) : std::end(kThreePNumbers);
    for (const ListColumn* column = first; column != last; ++column) {
        if (!parse_cell_int(list.cells[*column], value))
            return row_name(list) + ": the " + number_name(*column, srs) + " \"" +
                   to_utf8_lenient(list.cells[*column]) +
                   "\" is too large; numbers must lie between -2147483648 and 2147483647.";
    }
    parse_cell_int(list.cells[COL_FREQ_KZ], value);
    if (value < 1)
        return row_name(list) +
               (srs ? ": the frequency must be at least 1 (it reads as "
                    : ": KZ must be at least 1 (it reads as ") +
               std::to_string(value) + ").";
    return {};
}

} // namespace

bool resolve_run_seed(const std::string& seed_text, std::time_t now, int32_t& seed,
                      std::string& error) {
    int32_t value = 0;
    if (!parse_cell_int(seed_text, value)) {
        error = "The seed \"" + to_utf8_lenient(seed_text) + "\" is too large: " + kSeedRange;
        return false;
    }
    if (value < 0) {
        const std::time_t rest = now % 30000;
        value = static_cast<int32_t>(rest < 0 ? rest + 30000 : rest);
    }
    if (value > kLargestSeed) {
        error = "The seed " + std::to_string(value) + " is too large: " + kSeedRange;
        return false;
    }
    seed = value;
    return true;
}

std::string document_head(const OutputOptions& options) {
    std::string head =
        options.page_layout == 0
            ? "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
              "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}"
            : "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\paperw15840\\paperh12240"
              "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}";
    // CR LF written as bytes, so the document is the same on every platform.
    head += "{\\colortbl ;\\red255\\green0\\blue0;}\r\n";
    head += "{\\*\\author Marlowen ver. 1.0;}\\viewkind4\\uc1\\pard\\f0\\fs";
    static const char* const kHalfPoints[3] = {"16", "20", "24"};
    head += kHalfPoints[layout_row(0, options.font_size)];
    return head;
}

bool fill_list_record(const ListDefinition& cells, int32_t seed, ListRecord& record) {
    const std::string& type = cells[COL_LIST_TYPE];
    if (type != "SRS" && type != "3P")
        return false;
    bool ok = true;
    const auto number = [&](ListColumn column) {
        int32_t value = 0;
        ok = parse_cell_int(cells[column], value) && ok;
        return value;
    };
    record.list_id = cells[COL_LIST_ID];
    record.entry_count = number(COL_N);
    record.seed = seed;
    if (type == "SRS") {
        record.list_kind = 0;
        record.frequency = number(COL_FREQ_KZ);
        record.frequency_reciprocal = static_cast<float>(1.0 / record.frequency);
        record.selection_mode = cells[COL_FREQ_CARD] == "Yes" ? 0 : 1;
    } else {
        record.list_kind = 1;
        record.kz = number(COL_FREQ_KZ);
        record.expected_kpi_sum = number(COL_SUM_KPI);
        record.largest_kpi = number(COL_MAX_KPI);
        record.desired_three_p_samples = number(COL_N3P);
    }
    return ok;
}

std::string check_document(const DocumentRequest& request) {
    if (request.seed < 0 || request.seed > kLargestSeed)
        return "The seed " + std::to_string(request.seed) + " cannot be used: " + kSeedRange;
    const OutputOptions& o = request.options;
    if (o.page_layout < 0 || o.page_layout > 1 || o.color_text < 0 || o.color_text > 1 ||
        o.writing_space < 0 || o.writing_space > 1 || o.font_size < 0 || o.font_size > 2 ||
        o.obscure < 0 || o.obscure > 1)
        return "The output options are not valid.";
    for (const DocumentList& list : request.lists) {
        std::string problem = check_list(list);
        if (!problem.empty())
            return problem;
    }
    return {};
}

int64_t document_entry_count(const DocumentRequest& request) {
    int64_t total = 0;
    for (const DocumentList& list : request.lists) {
        int32_t n = 0;
        if (parse_cell_int(list.cells[COL_N], n) && n > 0)
            total += n;
    }
    return total;
}

DocumentResult write_document(std::ostream& out, const DocumentRequest& request, std::string& error,
                              const DocumentProgress& progress) {
    error = check_document(request);
    if (!error.empty())
        return DocumentResult::Refused;
    int32_t first_seed = 0, second_seed = 0;
    run_seed_pair(request.seed, first_seed, second_seed);

    const char* const kWriteFailed =
        "The document could not be written completely (is the disk full?).";
    const int64_t total = document_entry_count(request);
    int64_t done = 0;
    bool cancelled = false;
    const PageWritten page_written = [&](int32_t entries) {
        done += entries;
        if (!out)
            return false;
        if (progress && !progress(done, total)) {
            cancelled = true;
            return false;
        }
        return true;
    };

    const std::string head = document_head(request.options);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    // The record's fixed arrays are too large to keep on the stack comfortably.
    auto record = std::make_unique<ListRecord>();
    const OutputOptions& o = request.options;
    for (const DocumentList& list : request.lists) {
        fill_list_record(list.cells, request.seed, *record);
        RanmarState generator;
        generator.initialised = 0;
        if (!rmarin(first_seed, second_seed, generator, error))
            return DocumentResult::Refused; // unreachable: the seed was checked above
        record->generator = &generator;
        const bool whole = record->list_kind == 0
                               ? srs_list_writer(out, *record, request.project_id, o.page_layout,
                                                 o.color_text, o.font_size, o.obscure, page_written)
                               : three_p_list_writer(out, *record, request.project_id,
                                                     o.page_layout, o.writing_space, o.color_text,
                                                     o.font_size, o.obscure, page_written);
        record->generator = nullptr;
        if (cancelled)
            return DocumentResult::Cancelled;
        if (!whole || !out) {
            error = kWriteFailed;
            return DocumentResult::WriteFailed;
        }
    }
    out.put('}');
    out.flush();
    if (!out) {
        error = kWriteFailed;
        return DocumentResult::WriteFailed;
    }
    return DocumentResult::Written;
}
