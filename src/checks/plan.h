#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/list_rows.h"
#include "sampling/list_parameters.h"
#include "sampling/output_options.h"

// What a design will yield before it is printed: per list its pages in the
// chosen layout and the selections (SRS) or sample trees (3P) to expect, with
// a 90% range, and with a coefficient of variation the sampling error that
// buys. The counts follow the writers' own rules (page sizes, block quotas,
// the single-precision reciprocal), so the plan and the document agree.

// Error targets, in percent, for which the needed sample count is given.
constexpr double kPlanErrorTargets[3] = {5.0, 10.0, 15.0};

// A list's plan, kept for every row of projects of a million rows: what
// fits 32 bits is kept in 32 bits, what every list shares is the plan's, and
// the texts (the list ID, a refusal) are kept by the plan apart from it.
struct ListPlan {
    int32_t row_number = 0;
    int32_t pages = 0;

    // SRS: selected entries; 3P: sample trees (none when SumKPI is not given).
    // No more than N, so 32 bits.
    int32_t low = 0; // the 90% range, both ends included
    int32_t high = 0;
    int32_t fixed = 0;   // SRS block sampling: selections set by the page quotas
    int32_t rule_kz = 0; // 3P: the KZ that SumKPI / n3P would derive

    // The figures of the list as its row defines them; a refused row has none.
    int32_t entry_count = 0;      // N
    int32_t freq_kz = 0;          // F or KZ
    int32_t expected_kpi_sum = 0; // 3P: SumKPI, 0 when not given
    int32_t largest_kpi = 0;      // 3P: MaxKPI
    ListKind kind = ListKind::Srs;
    Selection selection = Selection::Independent;

    bool refused = false; // the row cannot be written, and nothing above is set
    bool has_expectation = false;
    bool has_rule_kz = false;
    bool has_error = false; // with a coefficient of variation
    double expected = 0;
    double error_percent = 0; // at the expected count
};

// 3P: the share of entries shown with a number, MaxKPI / KZ at most 1.
double shown_share(const ListPlan& list);

struct Plan {
    std::vector<ListPlan> lists;
    // Each list's ID, one after another: list k's ends at id_ends[k].
    std::string list_ids;
    std::vector<uint64_t> id_ends;
    // Why a row cannot be written, for the refused lists only, in list order.
    std::vector<std::pair<size_t, std::string>> refusals;
    // With a coefficient of variation: the sample counts for
    // kPlanErrorTargets, the same for every list; 0 when out of reach.
    int64_t needed[3] = {0, 0, 0};
    std::vector<std::string> warnings; // one line each, naming the list
    int64_t total_pages = 0;
    bool with_error = false;
    int confidence = 90;

    std::string_view list_id(size_t list) const;
    // Empty for a list that can be written.
    std::string_view refusal(size_t list) const;
};

struct PlanRequest {
    ListRows lists;
    OutputOptions options;
    std::optional<double> cv_percent; // of measured/predicted (3P) or of tree volume (SRS)
    int confidence = 90;              // 90 or 95
};

Plan make_plan(const PlanRequest& request);

// The two-sided Student t quantile for `confidence` percent at `degrees` of
// freedom (at least 1).
double student_t(int confidence, double degrees);

// The smallest sample count n (at least 2) with t(n - 1) * cv / sqrt(n) at
// most `target` (both in percent); 0 when no count up to 2^31 reaches it.
int64_t needed_sample_count(double cv_percent, double target_percent, int confidence);

// The plan as aligned text (table, then the warnings) and as CSV (table only).
std::string plan_text(const Plan& plan);
std::string plan_csv(const Plan& plan);
// The same, written out line by line: a plan of a million lists is not
// held as text first.
void write_plan_text(std::ostream& out, const Plan& plan);
void write_plan_csv(std::ostream& out, const Plan& plan);
// The two parts of plan_text: the aligned table, whose columns must not
// wrap, and the notes below it (the totals line, then the warnings), which
// are sentences a window may wrap to its width.
std::string plan_table_text(const Plan& plan);
std::string plan_notes_text(const Plan& plan);
void write_plan_table(std::ostream& out, const Plan& plan);
void write_plan_notes(std::ostream& out, const Plan& plan);
