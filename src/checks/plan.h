#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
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
// fits 32 bits is kept in 32 bits, and what every list shares is the plan's.
struct ListPlan {
    int row_number = 0;
    int32_t pages = 0;

    // SRS: selected entries; 3P: sample trees (none when SumKPI is not given).
    // No more than N, so 32 bits.
    int32_t low = 0; // the 90% range, both ends included
    int32_t high = 0;
    int32_t fixed = 0;   // SRS block sampling: selections set by the page quotas
    int32_t rule_kz = 0; // 3P: the KZ that SumKPI / n3P would derive
    bool has_expectation = false;
    bool has_rule_kz = false;
    bool has_error = false; // with a coefficient of variation

    std::string refusal; // not empty: the row cannot be written, and nothing else is set
    // The list as its row defines it; of a refused row only the list ID.
    ListParameters parameters;
    double expected = 0;
    double shown_share = 0;   // 3P: share of entries shown with a number
    double error_percent = 0; // at the expected count
};

struct Plan {
    std::vector<ListPlan> lists;
    // With a coefficient of variation: the sample counts for
    // kPlanErrorTargets, the same for every list; 0 when out of reach.
    int64_t needed[3] = {0, 0, 0};
    std::vector<std::string> warnings; // one line each, naming the list
    int64_t total_pages = 0;
    bool with_error = false;
    int confidence = 90;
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
