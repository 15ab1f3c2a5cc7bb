/*
 * Works out, before anything is printed, what each list in a request will hold: its pages, its
 * expected sample count with a 90% range and, when a coefficient of variation is given, the
 * sampling error. make_plan parses a row, hands it to plan_srs or plan_three_p by kind, then calls
 * add_warnings once the lists are complete, because some warnings compare lists with each other.
 * plan_text and plan_csv both render the table that plan_cells builds. A row that fails to parse
 * stays in the plan with its refusal text and no figures. MARLOWEN_STUDENT_T selects Boost
 * quantiles over the normal approximation.
 */
#include "lists/plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "common/text_encoding.h"
#include "lists/page_shape.h"
#include "lists/parse_list.h"
#include "lists/srs_selection.h"
#include "project/kz_rule.h"

#ifdef MARLOWEN_STUDENT_T
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#endif

namespace {

// Ends of the central 90% range of a count.
constexpr double kLowTail = 0.05;
constexpr double kHighTail = 0.95;

// The normal quantile at 95%, for builds without the distributions library.
constexpr double kZ95 = 1.6448536269514722;

#ifdef MARLOWEN_STUDENT_T
// Discrete quantiles rounded outwards: the range holds at least 90%.
void binomial_range(int64_t trials, double p, int64_t& low, int64_t& high) {
    // With no trials or no chance the count is certainly 0, so the distribution is not consulted.
    if (trials <= 0 || p <= 0) {
        low = high = 0;
        return;
    }
    // plan_srs adds one unit to the numerator of p, so p can come out slightly above 1. Boost
    // rejects such a probability, and the answer is known anyway: each trial succeeds.
    if (p >= 1) {
        low = high = trials;
        return;
    }
    // Under Boost's default policy a quantile of a discrete distribution is a whole number, so the
    // casts below drop nothing.
    const boost::math::binomial_distribution<double> dist(static_cast<double>(trials), p);
    low = static_cast<int64_t>(boost::math::quantile(dist, kLowTail));
    high = static_cast<int64_t>(boost::math::quantile(dist, kHighTail));
}

void poisson_range(double mean, int64_t& low, int64_t& high) {
    if (mean <= 0) {
        low = high = 0;
        return;
    }
    const boost::math::poisson_distribution<double> dist(mean);
    low = static_cast<int64_t>(boost::math::quantile(dist, kLowTail));
    high = static_cast<int64_t>(boost::math::quantile(dist, kHighTail));
}
#else
void normal_range(double mean, double variance, int64_t limit, int64_t& low, int64_t& high) {
    const double half = kZ95 * std::sqrt(variance);
    low = std::max<int64_t>(0, static_cast<int64_t>(std::floor(mean - half)));
    high = std::min<int64_t>(limit, static_cast<int64_t>(std::ceil(mean + half)));
}

void binomial_range(int64_t trials, double p, int64_t& low, int64_t& high) {
    normal_range(trials * p, trials * p * (1 - p), trials, low, high);
}

void poisson_range(double mean, int64_t& low, int64_t& high) {
    // The variance of a Poisson count equals its mean, so the mean is passed twice. Such a count
    // has no upper bound, hence the largest integer as the limit.
    normal_range(mean, mean, INT64_MAX, low, high);
}
#endif

std::string quoted(const std::string& id) {
    return "\"" + message_text(id) + "\"";
}

std::string list_name(const ListPlan& list) {
    return "list " + quoted(list.list_id) + " (row " + std::to_string(list.row_number) + ")";
}

// True for an empty text too, since the search then finds nothing. Only spaces and tabs count as
// blank; a line break does not.
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Splits the list into entries on pages with a fixed quota, whose selected count is certain, and
// free entries, each selected with probability p. Only the free part has a spread.
void plan_srs(const ListParameters& record, const OutputOptions& options, ListPlan& list) {
    const int32_t per_page = page_shape(ListKind::Srs, options).entries_per_page;
    list.pages = list_page_count(record.entry_count, per_page);
    list.block = record.selection == Selection::Block;
    // An entry is selected when its value is at most the reciprocal in units. The values start at
    // 0, so units + 1 of them select, which is where the + 1 in p comes from.
    const float reciprocal = frequency_reciprocal(record.freq_kz);
    // Every page but the last is full, so two page sizes cover the list.
    const double p =
        static_cast<double>(reciprocal_in_units(reciprocal) + 1) / static_cast<double>(kRanmarUnit);
    int64_t fixed = 0;
    int64_t free_entries = 0;
    // An empty list has no last page to ask about; its counts stay 0.
    if (list.pages > 0) {
        const int32_t last =
            list_entries_on_page(record.entry_count, per_page, list.pages, list.pages);
        // With 130 entries at 60 a page this holds {60, 2} and {10, 1}. On a one-page list the
        // first pair has count 0 and adds nothing.
        const std::pair<int32_t, int64_t> sizes[2] = {{per_page, list.pages - 1}, {last, 1}};
        for (const auto& [entries, count] : sizes) {
            // The quota depends on the entries of the page, so a short last page can have none
            // while the full pages have one. A quota of 0 sends the page's entries to the free
            // pool, as happens throughout an independent list.
            const int32_t quota = list.block ? block_quota(entries, record.freq_kz, reciprocal) : 0;
            if (quota > 0)
                fixed += quota * count;
            else
                free_entries += entries * count;
        }
    }
    list.fixed = fixed;
    list.has_expectation = true;
    list.expected = static_cast<double>(fixed) + static_cast<double>(free_entries) * p;
    // The range is found for the free entries alone and then moved up by the certain part: with
    // fixed at 12, a free range of 0-3 becomes 12-15.
    binomial_range(free_entries, p, list.low, list.high);
    list.low += fixed;
    list.high += fixed;
}

// Needs the raw row besides the parsed record, because only the cell text tells whether SumKPI and
// n3P were filled in. Without a SumKPI no expectation is set, and the table shows dashes.
void plan_three_p(const ListParameters& record, const DocumentList& row,
                  const OutputOptions& options, ListPlan& list) {
    list.pages =
        list_page_count(record.entry_count, page_shape(ListKind::ThreeP, options).entries_per_page);
    list.largest_kpi = record.largest_kpi;
    list.kpi_sum = record.expected_kpi_sum;
    // Random numbers run from 1 to KZ and those up to the largest KPI are marked, so this is the
    // share of numbers that stay visible on an obscured list. A largest KPI of 30 with a KZ of 120
    // gives 0.25; a KPI above KZ is held at 1.
    list.shown_share = std::clamp(
        static_cast<double>(record.largest_kpi) / static_cast<double>(record.freq_kz), 0.0, 1.0);
    if (!blank(row.cells[COL_SUM_KPI]) && record.expected_kpi_sum > 0) {
        list.has_expectation = true;
        // A tree of KPI k is taken with probability k / KZ (1 from KZ on), so
        // SumKPI / KZ is the mean, and a Poisson range, whose variance equals
        // its mean, is the widest the count can have.
        list.expected = static_cast<double>(record.expected_kpi_sum) / record.freq_kz;
        poisson_range(list.expected, list.low, list.high);
    }
    // The rule KZ is derived only when both cells are filled in and the sample count is positive.
    // add_warnings compares it with the typed KZ; without it, that check is skipped and the Rule
    // KZ column stays empty.
    if (!blank(row.cells[COL_SUM_KPI]) && !blank(row.cells[COL_N3P]) &&
        record.desired_three_p_samples > 0) {
        list.has_rule_kz = true;
        list.rule_kz = std::stoi(apply_kz_rule("", row.cells[COL_SUM_KPI], row.cells[COL_N3P]));
    }
}

// Goes through the lists once for warnings about a single list, grouping them on the way, then
// reports the groups with more than one member. The groups hold pointers into plan.lists, so that
// vector must not grow or be reordered here; only plan.warnings changes.
void add_warnings(Plan& plan) {
    std::map<std::string, std::vector<const ListPlan*>> by_id;
    std::map<std::pair<ListKind, int32_t>, std::vector<const ListPlan*>> by_design;
    for (const ListPlan& list : plan.lists) {
        if (blank(list.list_id))
            plan.warnings.push_back("row " + std::to_string(list.row_number) +
                                    ": the list ID is empty, so its pages cannot be told from "
                                    "another list's.");
        // Done before the refusal check, so a refused row still counts when list IDs are compared.
        by_id[list.list_id].push_back(&list);
        if (!list.refusal.empty()) {
            plan.warnings.push_back(message_text(list.refusal));
            continue;
        }
        // Only accepted lists get here, because a refused one has no parsed kind or frequency to
        // compare.
        by_design[{list.kind, list.freq_kz}].push_back(&list);
        if (list.kind == ListKind::Srs && list.freq_kz >= list.entry_count)
            plan.warnings.push_back(list_name(list) + ": F = " + std::to_string(list.freq_kz) +
                                    " is at least N = " + std::to_string(list.entry_count) +
                                    ", so no selection is expected on some pages.");
        // No number exceeds KZ. With a KZ of 50 and a largest KPI of 60, each number drawn is at
        // most 50 and is therefore marked.
        if (list.kind == ListKind::ThreeP && list.freq_kz <= list.largest_kpi)
            plan.warnings.push_back(list_name(list) + ": KZ = " + std::to_string(list.freq_kz) +
                                    " is at most the largest KPI " +
                                    std::to_string(list.largest_kpi) +
                                    ", so trees at or above KZ are always sample trees and no "
                                    "number is obscured.");
        // Ten percent: the rule truncates, so a KZ typed after rounding up
        // stays well inside.
        if (list.kind == ListKind::ThreeP && list.has_rule_kz &&
            std::abs(static_cast<double>(list.freq_kz) - list.rule_kz) >
                std::max(1.0, 0.1 * std::abs(static_cast<double>(list.rule_kz))))
            plan.warnings.push_back(list_name(list) + ": KZ = " + std::to_string(list.freq_kz) +
                                    " is far from SumKPI / n3P = " + std::to_string(list.rule_kz) +
                                    "; was the table edited after KZ was derived?");
    }
    // Rows with a blank ID are left out, as each of them already has its own warning.
    for (const auto& [id, lists] : by_id)
        if (lists.size() > 1 && !blank(id)) {
            std::string rows;
            for (const ListPlan* list : lists)
                rows += (rows.empty() ? "" : ", ") + std::to_string(list->row_number);
            plan.warnings.push_back("list " + quoted(id) + ": rows " + rows +
                                    " have the same list ID.");
        }
    // The kind is part of the key, so an SRS list with F = 10 and a 3P list with KZ = 10 are not
    // reported as a pair.
    for (const auto& [design, lists] : by_design)
        if (lists.size() > 1) {
            std::string names;
            for (const ListPlan* list : lists)
                names += (names.empty() ? "" : ", ") + list_name(*list);
            plan.warnings.push_back(
                names + ": " +
                (design.first == ListKind::Srs ? "SRS lists with F = " : "3P lists with KZ = ") +
                std::to_string(design.second) +
                " start from the same seed and so select the same positions.");
        }
}

std::string fixed1(double value) {
    char text[64];
    // The size argument makes snprintf cut an overlong figure at 63 characters instead of running
    // past the array.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// needed_sample_count answers 0 when no count reaches the target, and that is shown as a dash.
std::string count_text(int64_t value) {
    return value > 0 ? std::to_string(value) : "-";
}

// The first row returned is the head, and the rows below must match it column for column:
// plan_text takes its column count from the head and indexes the widths by cell. A new column
// therefore needs a change in both places.
std::vector<std::vector<std::string>> plan_cells(const Plan& plan) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> head = {"Row",   "List ID",  "Kind",      "N",     "F/KZ",
                                     "Pages", "Expected", "90% range", "Shown", "Rule KZ"};
    if (plan.with_error) {
        head.push_back("Error %");
        for (double target : kPlanErrorTargets)
            head.push_back("n for " + std::to_string(static_cast<int>(target)) + "%");
    }
    rows.push_back(head);
    for (const ListPlan& list : plan.lists) {
        std::vector<std::string> row = {std::to_string(list.row_number), list.list_id};
        if (!list.refusal.empty()) {
            row.push_back("refused");
            // Pads the refused row with empty cells to the width of the head, which keeps the
            // columns of the table and the CSV in step.
            row.resize(head.size());
            rows.push_back(row);
            continue;
        }
        row.push_back(list.kind == ListKind::ThreeP ? "3P"
                      : list.block                  ? "SRS block"
                                                    : "SRS indep.");
        row.push_back(std::to_string(list.entry_count));
        row.push_back(std::to_string(list.freq_kz));
        row.push_back(std::to_string(list.pages));
        if (list.has_expectation) {
            row.push_back(fixed1(list.expected));
            row.push_back(std::to_string(list.low) + "-" + std::to_string(list.high));
        } else {
            // Two dashes, one each for the Expected and 90% range columns.
            row.insert(row.end(), {"-", "-"});
        }
        row.push_back(list.kind == ListKind::ThreeP ? fixed1(100 * list.shown_share) + "%" : "");
        row.push_back(list.has_rule_kz ? std::to_string(list.rule_kz) : "");
        if (plan.with_error) {
            row.push_back(list.has_error ? fixed1(list.error_percent) : "-");
            for (int64_t needed : list.needed)
                row.push_back(count_text(needed));
        }
        rows.push_back(row);
    }
    return rows;
}

// The number of characters a UTF-8 text takes in a fixed-pitch column.
size_t display_width(const std::string& text) {
    size_t width = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. An e with an acute
    // accent is two bytes but adds 1 to the width.
    for (unsigned char c : text)
        width += (c & 0xC0) != 0x80;
    return width;
}

// Adds quotes only where a comma, quote or line break would otherwise break the row, and doubles
// the quotes inside: a"b becomes "a""b".
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted_text = "\"";
    for (char c : text)
        quoted_text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted_text + "\"";
}

} // namespace

// Lets a caller find out whether student_t gives real t quantiles in this build or a constant.
bool plan_error_available() {
#ifdef MARLOWEN_STUDENT_T
    return true;
#else
    return false;
#endif
}

// The confidence is two-sided: 95 leaves 2.5% in each tail, hence the 0.975 quantile. Any other
// value gets 0.95, that is a 90% interval.
double student_t(int confidence, double degrees) {
    const double upper = confidence == 95 ? 0.975 : 0.95;
#ifdef MARLOWEN_STUDENT_T
    return boost::math::quantile(boost::math::students_t_distribution<double>(degrees), upper);
#else
    (void)degrees;
    (void)upper;
    return kZ95;
#endif
}

// Finds the smallest n of at least 2 whose error, t * CV / sqrt(n), is within the target. A result
// of 0 means that none was found.
int64_t needed_sample_count(double cv_percent, double target_percent, int confidence) {
    // Without variation any sample meets the target. The answer is 2 because the t distribution
    // needs n - 1 to be at least 1.
    if (cv_percent <= 0)
        return 2;
    if (target_percent <= 0)
        return 0;
    const auto reaches = [&](int64_t n) {
        return student_t(confidence, static_cast<double>(n - 1)) * cv_percent /
                   std::sqrt(static_cast<double>(n)) <=
               target_percent;
    };
    // t falls as n grows, so the condition holds from some n on: bracket it
    // by doubling, then halve the bracket.
    int64_t high = 2;
    while (!reaches(high)) {
        // Ends the doubling for a target too small to reach: 2^32 is the last count tried.
        if (high > (int64_t{1} << 31))
            return 0;
        high *= 2;
    }
    int64_t low = high / 2; // does not reach (or is below 2)
    // No smaller count is allowed, and n = 1 must not be tested because it has 0 degrees of
    // freedom.
    if (high == 2)
        return 2;
    // Throughout, low misses the target and high reaches it, so high is the answer once they are
    // neighbours. With t quantiles, a CV of 30, a target of 10 and 95% confidence, the bracket
    // 32..64 narrows through 48, 40, 36 and 38 to 38.
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        (reaches(middle) ? high : low) = middle;
    }
    return high;
}

Plan make_plan(const PlanRequest& request) {
    Plan plan;
    plan.confidence = request.confidence;
    plan.with_error = request.cv_percent.has_value();
    // Reused from row to row, so its contents may be read only after parse_list has accepted the
    // current row.
    ListParameters parameters;
    for (const DocumentList& row : request.lists) {
        ListPlan list;
        list.row_number = row.row_number;
        list.list_id = row.cells[COL_LIST_ID];
        list.refusal = parse_list(row, parameters);
        if (list.refusal.empty()) {
            list.kind = parameters.kind;
            list.entry_count = parameters.entry_count;
            list.freq_kz = parameters.freq_kz;
            if (list.kind == ListKind::Srs)
                plan_srs(parameters, request.options, list);
            else
                plan_three_p(parameters, row, request.options, list);
            plan.total_pages += list.pages;
            // At least 2 expected samples keep the degrees of freedom at 1 or more. With t
            // quantiles, 25 expected samples, a CV of 40 and 95% confidence give 2.064 * 40 / 5,
            // about 16.5%.
            if (request.cv_percent && list.has_expectation && list.expected >= 2) {
                const double cv = *request.cv_percent;
                list.has_error = true;
                list.error_percent = student_t(request.confidence, list.expected - 1) * cv /
                                     std::sqrt(list.expected);
            }
            // These counts depend only on the CV, the target and the confidence, so accepted lists
            // share the same figures, whether or not they have an expectation.
            if (request.cv_percent)
                for (size_t k = 0; k < std::size(kPlanErrorTargets); ++k)
                    list.needed[k] = needed_sample_count(*request.cv_percent, kPlanErrorTargets[k],
                                                         request.confidence);
        }
        plan.lists.push_back(std::move(list));
    }
    // Must follow the loop: it keeps pointers to the lists, which a further push_back could move.
    add_warnings(plan);
    return plan;
}

std::string plan_text(const Plan& plan) {
    const auto rows = plan_cells(plan);
    // The head row is present even in a plan without lists, so front() is valid.
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], display_width(row[c]));
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            const std::string cell = message_text(row[c]);
            // Cannot go below zero, because widths[c] is the maximum of the same measure over
            // these same rows.
            const std::string pad(widths[c] - display_width(row[c]), ' ');
            // Text to the left, figures to the right.
            const bool left = c == 1 || c == 2;
            line += (c ? "  " : "") + (left ? cell + pad : pad + cell);
        }
        // Drops the padding after the last cell. If a line were all blanks, npos + 1 would wrap to
        // 0 and the whole line would be erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    text += "Pages in all: " + std::to_string(plan.total_pages) +
            " (one sheet a page). Expected counts with their 90% range";
    if (plan.with_error)
        text += "; sampling error and sample counts at " + std::to_string(plan.confidence) +
                "% confidence";
    text += ".\n";
    for (const std::string& warning : plan.warnings)
        text += "warning: " + warning + "\n";
    return text;
}

// Holds the table alone, without the page total or the warnings. A field is quoted after
// message_text has run, so the quoting fits the text that is really written.
std::string plan_csv(const Plan& plan) {
    std::string text;
    for (const auto& row : plan_cells(plan)) {
        for (size_t c = 0; c < row.size(); ++c)
            text += (c ? "," : "") + csv_field(message_text(row[c]));
        text += "\n";
    }
    return text;
}
