#include "checks/plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <tuple>

#include "common/cell_numbers.h"
#include "common/text_encoding.h"
#include "project/kz_rule.h"
#include "sampling/page_shape.h"
#include "sampling/parse_list.h"
#include "sampling/srs_selection.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/students_t.hpp>

namespace {

// Ends of the central 90% range of a count.
constexpr double kLowTail = 0.05;
constexpr double kHighTail = 0.95;

// Discrete quantiles rounded outwards: the range holds at least 90%.
void computed_binomial_range(int64_t trials, double p, int64_t& low, int64_t& high) {
    if (trials <= 0 || p <= 0) {
        low = high = 0;
        return;
    }
    if (p >= 1) {
        low = high = trials;
        return;
    }
    const boost::math::binomial_distribution<double> dist(static_cast<double>(trials), p);
    low = static_cast<int64_t>(boost::math::quantile(dist, kLowTail));
    high = static_cast<int64_t>(boost::math::quantile(dist, kHighTail));
}

// A large project repeats a few designs over and over, and each quantile
// costs thousands of operations: the ranges already found are kept.
void binomial_range(int64_t trials, double p, int64_t& low, int64_t& high) {
    thread_local std::map<std::pair<int64_t, double>, std::pair<int64_t, int64_t>> known;
    const auto found = known.find({trials, p});
    if (found != known.end()) {
        std::tie(low, high) = found->second;
        return;
    }
    computed_binomial_range(trials, p, low, high);
    if (known.size() >= 4096) // a project of all different designs: bounded memory
        known.clear();
    known.emplace(std::make_pair(trials, p), std::make_pair(low, high));
}

// A rare event's 95% point can lie below its mean (a count that is 0 nine
// times in ten): the range is widened to hold the expected count itself.
void hold_expected(double expected, int64_t& low, int64_t& high) {
    low = std::min(low, static_cast<int64_t>(std::floor(expected)));
    high = std::max(high, static_cast<int64_t>(std::ceil(expected)));
}

std::string quoted(std::string_view id) {
    return "\"" + message_text(id) + "\"";
}

std::string list_name(const Plan& plan, uint32_t index) {
    return "list " + quoted(plan.list_id(index)) + " (row " +
           std::to_string(plan.lists[index].row_number) + ")";
}

void plan_srs(const ListParameters& record, const OutputOptions& options, ListPlan& list) {
    const int32_t per_page = page_shape(ListKind::Srs, options).entries_per_page;
    list.pages = list_page_count(record.entry_count, per_page);
    const float reciprocal = frequency_reciprocal(record.freq_kz);
    // At 1 in 1 the threshold passes the largest draw: every entry, no more.
    const double p = std::min(1.0, static_cast<double>(reciprocal_in_units(reciprocal) + 1) /
                                       static_cast<double>(kRanmarUnit));
    // Every page but the last is full, so two page sizes cover the list.
    int64_t fixed = 0;
    int64_t free_entries = 0;
    if (list.pages > 0) {
        const int32_t last =
            list_entries_on_page(record.entry_count, per_page, list.pages, list.pages);
        const std::pair<int32_t, int64_t> sizes[2] = {{per_page, list.pages - 1}, {last, 1}};
        for (const auto& [entries, count] : sizes) {
            const int32_t quota = record.selection == Selection::Block
                                      ? block_quota(entries, record.freq_kz, reciprocal)
                                      : 0;
            if (quota > 0)
                fixed += quota * count;
            else
                free_entries += entries * count;
        }
    }
    list.fixed = static_cast<int32_t>(fixed);
    // A list without entries still prints one sheet: its heading and its
    // all-pages line.
    list.pages = std::max(list.pages, 1);
    list.has_expectation = true;
    list.expected = static_cast<double>(fixed) + static_cast<double>(free_entries) * p;
    int64_t low = 0, high = 0;
    binomial_range(free_entries, p, low, high);
    low += fixed;
    high += fixed;
    hold_expected(list.expected, low, high);
    list.low = static_cast<int32_t>(low);
    list.high = static_cast<int32_t>(high);
}

// The sample trees of a 3P list. Tree i, of KPI k_i, draws one entry and is
// a sample tree with chance min(k_i, KZ) / KZ; the list has N entries, so
// there are at most N trees and at most N sample trees. The plan knows only
// SumKPI and MaxKPI, so it bounds the mean sum of min(k_i, KZ) / KZ both
// ways: at most SumKPI / KZ, and at most N trees each of min(MaxKPI, KZ); at
// least what the fewest trees can hold, SumKPI in trees of MaxKPI, when
// MaxKPI is above KZ (below it the two bounds meet). The count is a sum of
// N unequal chances, whose variance is at most a binomial's of the same
// mean, so the range runs from the low end of the binomial at the least
// mean to the high end of the binomial at the most.
struct ThreePCount {
    double expected = 0; // the most the mean can be
    int64_t low = 0;
    int64_t high = 0;
};

ThreePCount three_p_count(int64_t trees, int64_t kz, int64_t kpi_sum, int64_t largest_kpi) {
    ThreePCount count;
    if (trees <= 0 || kz <= 0 || kpi_sum <= 0)
        return count;
    // Without MaxKPI, no tree is taken to stand above KZ.
    const int64_t per_tree = largest_kpi > 0 ? std::min(largest_kpi, kz) : kz;
    const int64_t most = std::min(kpi_sum, trees * per_tree);
    int64_t least = most;
    if (largest_kpi > kz) {
        const int64_t full_trees = std::min(kpi_sum / largest_kpi, trees);
        const int64_t rest = kpi_sum - full_trees * largest_kpi;
        least = full_trees * kz + (full_trees < trees ? std::min(rest, kz) : 0);
    }
    const double n = static_cast<double>(trees);
    const double per_kz = static_cast<double>(kz);
    count.expected = static_cast<double>(most) / per_kz;
    int64_t unused = 0;
    binomial_range(trees, static_cast<double>(least) / per_kz / n, count.low, unused);
    binomial_range(trees, static_cast<double>(most) / per_kz / n, unused, count.high);
    count.low = std::min(count.low, static_cast<int64_t>(std::floor(least / per_kz)));
    hold_expected(count.expected, count.low, count.high);
    return count;
}

void plan_three_p(const ListParameters& record, const DocumentList& row,
                  const OutputOptions& options, ListPlan& list) {
    list.pages =
        list_page_count(record.entry_count, page_shape(ListKind::ThreeP, options).entries_per_page);
    if (!blank_cell(row.cells[COL_SUM_KPI]) && record.expected_kpi_sum > 0) {
        list.has_expectation = true;
        const ThreePCount count = three_p_count(record.entry_count, record.freq_kz,
                                                record.expected_kpi_sum, record.largest_kpi);
        list.expected = count.expected;
        list.low = static_cast<int32_t>(count.low);
        list.high = static_cast<int32_t>(count.high);
    }
    if (!blank_cell(row.cells[COL_SUM_KPI]) && !blank_cell(row.cells[COL_N3P]) &&
        record.desired_three_p_samples > 0) {
        list.has_rule_kz = true;
        list.rule_kz = std::stoi(apply_kz_rule("", row.cells[COL_SUM_KPI], row.cells[COL_N3P]));
    }
}

std::string fixed1(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Lists are named by their index in the plan: a project's rows number
// fewer than 2^32 (its file is at most kProjectFileLimit bytes), and a
// million-row plan groups them in half the memory of pointers.
using ListIndices = std::vector<uint32_t>;

// Calls `group` with each run of neighbours in sorted `items` that `same` joins.
template <typename Same, typename Group>
void for_each_group(const ListIndices& items, Same same, Group group) {
    for (size_t start = 0; start < items.size();) {
        size_t end = start + 1;
        while (end < items.size() && same(items[start], items[end]))
            ++end;
        group(items.data() + start, items.data() + end);
        start = end;
    }
}

// The first few of a group named, the rest counted ("1, 2, 3, 4, 5 and 3
// more"): a warning about half a million lists stays a line to read.
template <typename Name>
std::string first_few(const uint32_t* first, const uint32_t* last, const char* more_of, Name name) {
    constexpr std::ptrdiff_t kNamed = 5;
    std::string text;
    for (auto list = first; list != last && list - first < kNamed; ++list)
        text += (text.empty() ? "" : ", ") + name(*list);
    if (last - first > kNamed)
        text += " and " + std::to_string(last - first - kNamed) + " more" + more_of;
    return text;
}

void add_warnings(Plan& plan) {
    // A warning of one kind is given for the first kMostOfAKind lists (or
    // groups of lists); the others of that kind are counted in one line, so
    // a design of a million lists warns in lines a forester reads.
    enum Kind {
        kRefused,
        kFAtLeastN,
        kKzAtMostLargest,
        kSumBeyondTrees,
        kKzFarFromRule,
        kSameId,
        kSameDesign,
        kKinds
    };
    static const char* const kOthers[kKinds] = {
        "rows cannot be written",
        "lists have F at least N",
        "lists have KZ at most the largest KPI",
        "lists have SumKPI / KZ beyond what their N entries yield",
        "lists have KZ far from SumKPI / n3P",
        "list IDs are each held by more than one row",
        "designs are each shared by more than one list, whose lists select the same positions",
    };
    constexpr size_t kMostOfAKind = 10;
    size_t given[kKinds] = {};
    const auto warn = [&](Kind kind, const auto& make) {
        if (given[kind]++ < kMostOfAKind)
            plan.warnings.push_back(make());
    };
    // Counted where the named ones end.
    const auto count_the_rest = [&](Kind kind) {
        if (given[kind] > kMostOfAKind)
            plan.warnings.push_back(std::to_string(given[kind] - kMostOfAKind) + " more " +
                                    kOthers[kind] + " (the first " + std::to_string(kMostOfAKind) +
                                    " are named above).");
    };
    const auto name = [&](uint32_t index) { return list_name(plan, index); };
    for (uint32_t index = 0; index < plan.lists.size(); ++index) {
        const ListPlan& list = plan.lists[index];
        if (list.refused) {
            warn(kRefused, [&] { return message_text(plan.refusal(index)); });
            continue;
        }
        // At F 1 every entry is selected; above, a list of no more than F
        // entries expects about one selection at most and, by chance, may
        // get none (block sampling sets no quota on so short a page). The
        // count is the table's own.
        if (list.kind == ListKind::Srs && list.freq_kz > 1 && list.freq_kz >= list.entry_count)
            warn(kFAtLeastN, [&] {
                return name(index) + ": F = " + std::to_string(list.freq_kz) +
                       " is at least N = " + std::to_string(list.entry_count) + ", so " +
                       fixed1(list.expected) +
                       " selection(s) are expected in the whole list, and it may "
                       "get none.";
            });
        if (list.kind == ListKind::ThreeP && list.freq_kz <= list.largest_kpi)
            warn(kKzAtMostLargest, [&] {
                return name(index) + ": KZ = " + std::to_string(list.freq_kz) +
                       " is at most the largest KPI " + std::to_string(list.largest_kpi) +
                       ", so trees at or above KZ are always sample trees and no "
                       "number is obscured" +
                       (list.has_expectation && list.freq_kz < list.largest_kpi
                            ? "; the expected count takes no KPI above KZ, so it is "
                              "the most to expect."
                            : ".");
            });
        // SumKPI beyond what N trees can hold (one tree an entry, each
        // counting up to min(MaxKPI, KZ)): the plan expects fewer sample
        // trees than SumKPI / KZ, and says why.
        if (list.kind == ListKind::ThreeP && list.has_expectation &&
            list.expected < static_cast<double>(list.expected_kpi_sum) / list.freq_kz - 1e-9)
            warn(kSumBeyondTrees, [&] {
                return name(index) + ": SumKPI / KZ = " +
                       fixed1(static_cast<double>(list.expected_kpi_sum) / list.freq_kz) +
                       ", but N = " + std::to_string(list.entry_count) + " entries yield at most " +
                       fixed1(list.expected) + " sample trees (one tree an entry" +
                       (list.largest_kpi > 0 && list.largest_kpi < list.freq_kz
                            ? ", each of KPI at most " + std::to_string(list.largest_kpi)
                            : std::string()) +
                       "); is N too small?";
            });
        // Ten percent: the rule truncates, so a KZ typed after rounding up
        // stays well inside.
        if (list.kind == ListKind::ThreeP && list.has_rule_kz &&
            std::abs(static_cast<double>(list.freq_kz) - list.rule_kz) >
                std::max(1.0, 0.1 * std::abs(static_cast<double>(list.rule_kz))))
            warn(kKzFarFromRule, [&] {
                return name(index) + ": KZ = " + std::to_string(list.freq_kz) +
                       " is far from SumKPI / n3P = " + std::to_string(list.rule_kz) +
                       "; was the table edited after KZ was derived?";
            });
    }
    for (Kind kind : {kRefused, kFAtLeastN, kKzAtMostLargest, kSumBeyondTrees, kKzFarFromRule})
        count_the_rest(kind);
    // Grouped by sorting indices: a map of every ID would cost more than
    // the plan itself on a project of a million rows. Stable, so each group
    // keeps the rows' order; groups in order of ID.
    {
        ListIndices by_id(plan.lists.size());
        for (uint32_t index = 0; index < by_id.size(); ++index)
            by_id[index] = index;
        std::stable_sort(by_id.begin(), by_id.end(),
                         [&](uint32_t a, uint32_t b) { return plan.list_id(a) < plan.list_id(b); });
        for_each_group(
            by_id, [&](uint32_t a, uint32_t b) { return plan.list_id(a) == plan.list_id(b); },
            [&](const uint32_t* first, const uint32_t* last) {
                if (last - first < 2 || blank_cell(plan.list_id(*first)))
                    return;
                warn(kSameId, [&] {
                    const std::string rows = first_few(first, last, "", [&](uint32_t index) {
                        return std::to_string(plan.lists[index].row_number);
                    });
                    return "list " + quoted(plan.list_id(*first)) + ": rows " + rows +
                           " have the same list ID.";
                });
            });
    }
    count_the_rest(kSameId);
    ListIndices by_design;
    for (uint32_t index = 0; index < plan.lists.size(); ++index)
        if (!plan.lists[index].refused)
            by_design.push_back(index);
    const auto design = [&](uint32_t index) {
        return std::make_pair(plan.lists[index].kind, plan.lists[index].freq_kz);
    };
    std::stable_sort(by_design.begin(), by_design.end(),
                     [&](uint32_t a, uint32_t b) { return design(a) < design(b); });
    for_each_group(
        by_design, [&](uint32_t a, uint32_t b) { return design(a) == design(b); },
        [&](const uint32_t* first, const uint32_t* last) {
            if (last - first < 2)
                return;
            warn(kSameDesign, [&] {
                const ListPlan& list = plan.lists[*first];
                return first_few(first, last, " lists", name) + ": " +
                       (list.kind == ListKind::Srs ? "SRS lists with F = "
                                                   : "3P lists with KZ = ") +
                       std::to_string(list.freq_kz) +
                       " start from the same seed and so select the same positions.";
            });
        });
    count_the_rest(kSameDesign);
}

std::string count_text(int64_t value) {
    return value > 0 ? std::to_string(value) : "-";
}

std::vector<std::string> plan_head(const Plan& plan) {
    std::vector<std::string> head = {"Row",   "List ID",  "Kind",      "N",     "F/KZ",
                                     "Pages", "Expected", "90% range", "Shown", "Rule KZ"};
    if (plan.with_error) {
        head.push_back("Error %");
        for (double target : kPlanErrorTargets)
            head.push_back("n for " + std::to_string(static_cast<int>(target)) + "%");
    }
    return head;
}

// The table's cells, row by row (the head first), so that a plan of a
// million lists is never held as text twice over.
template <typename Each> void for_each_plan_row(const Plan& plan, Each each) {
    const std::vector<std::string> head = plan_head(plan);
    each(head);
    std::vector<std::string> row;
    for (size_t index = 0; index < plan.lists.size(); ++index) {
        const ListPlan& list = plan.lists[index];
        row = {std::to_string(list.row_number), std::string(plan.list_id(index))};
        if (list.refused) {
            row.push_back("refused");
            row.resize(head.size());
            each(row);
            continue;
        }
        row.push_back(list.kind == ListKind::ThreeP        ? kListTypeThreeP
                      : list.selection == Selection::Block ? "SRS block"
                                                           : "SRS indep.");
        row.push_back(std::to_string(list.entry_count));
        row.push_back(std::to_string(list.freq_kz));
        row.push_back(std::to_string(list.pages));
        if (list.has_expectation) {
            row.push_back(fixed1(list.expected));
            row.push_back(std::to_string(list.low) + "-" + std::to_string(list.high));
        } else {
            row.insert(row.end(), {"-", "-"});
        }
        row.push_back(list.kind == ListKind::ThreeP ? fixed1(100 * shown_share(list)) + "%" : "");
        row.push_back(list.has_rule_kz ? std::to_string(list.rule_kz) : "");
        if (plan.with_error) {
            row.push_back(list.has_error ? fixed1(list.error_percent) : "-");
            for (int64_t needed : plan.needed)
                row.push_back(count_text(needed));
        }
        each(row);
    }
}

// The number of characters a UTF-8 text takes in a fixed-pitch column.
size_t display_width(const std::string& text) {
    size_t width = 0;
    for (unsigned char c : text)
        width += (c & 0xC0) != 0x80;
    return width;
}

std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted_text = "\"";
    for (char c : text)
        quoted_text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted_text + "\"";
}

} // namespace

double shown_share(const ListPlan& list) {
    if (list.freq_kz <= 0)
        return 0;
    return std::clamp(static_cast<double>(list.largest_kpi) / static_cast<double>(list.freq_kz),
                      0.0, 1.0);
}

std::string_view Plan::list_id(size_t list) const {
    const uint64_t start = list == 0 ? 0 : id_ends[list - 1];
    return std::string_view(list_ids).substr(start, id_ends[list] - start);
}

std::string_view Plan::refusal(size_t list) const {
    const auto found = std::lower_bound(refusals.begin(), refusals.end(), list,
                                        [](const std::pair<size_t, std::string>& refused,
                                           size_t index) { return refused.first < index; });
    return found != refusals.end() && found->first == list ? std::string_view(found->second)
                                                           : std::string_view();
}

double student_t(int confidence, double degrees) {
    const double upper = confidence == 95 ? 0.975 : 0.95;
    return boost::math::quantile(boost::math::students_t_distribution<double>(degrees), upper);
}

int64_t needed_sample_count(double cv_percent, double target_percent, int confidence) {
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
        if (high > (int64_t{1} << 31))
            return 0;
        high *= 2;
    }
    int64_t low = high / 2; // does not reach (or is below 2)
    if (high == 2)
        return 2;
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
    // The sample counts depend on the CV and the confidence only, and the
    // errors on the expected count, which large projects repeat.
    if (request.cv_percent)
        for (size_t k = 0; k < std::size(kPlanErrorTargets); ++k)
            plan.needed[k] =
                needed_sample_count(*request.cv_percent, kPlanErrorTargets[k], request.confidence);
    std::map<double, double> t_at_expected;
    plan.lists.reserve(request.lists.size());
    plan.id_ends.reserve(request.lists.size());
    for (const DocumentList& row : request.lists) {
        ListPlan list;
        list.row_number = row.row_number;
        plan.list_ids += row.cells[COL_LIST_ID];
        plan.id_ends.push_back(plan.list_ids.size());
        ListParameters parameters;
        if (std::string refusal = parse_list(row, parameters); !refusal.empty()) {
            list.refused = true;
            plan.refusals.emplace_back(plan.lists.size(), std::move(refusal));
        } else {
            list.entry_count = parameters.entry_count;
            list.freq_kz = parameters.freq_kz;
            list.expected_kpi_sum = parameters.expected_kpi_sum;
            list.largest_kpi = parameters.largest_kpi;
            list.kind = parameters.kind;
            list.selection = parameters.selection;
            if (parameters.kind == ListKind::Srs)
                plan_srs(parameters, request.options, list);
            else
                plan_three_p(parameters, row, request.options, list);
            plan.total_pages += list.pages;
            if (request.cv_percent && list.has_expectation && list.expected >= 2) {
                const double cv = *request.cv_percent;
                list.has_error = true;
                auto t = t_at_expected.find(list.expected);
                if (t == t_at_expected.end() && t_at_expected.size() >= 4096)
                    t_at_expected.clear(); // all different: bounded memory
                if (t == t_at_expected.end())
                    t = t_at_expected
                            .emplace(list.expected,
                                     student_t(request.confidence, list.expected - 1))
                            .first;
                list.error_percent = t->second * cv / std::sqrt(list.expected);
            }
        }
        plan.lists.push_back(std::move(list));
    }
    add_warnings(plan);
    return plan;
}

void write_plan_table(std::ostream& out, const Plan& plan) {
    std::vector<size_t> widths(plan_head(plan).size(), 0);
    for_each_plan_row(plan, [&](const std::vector<std::string>& row) {
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], display_width(row[c]));
    });
    std::string line;
    for_each_plan_row(plan, [&](const std::vector<std::string>& row) {
        line.clear();
        for (size_t c = 0; c < row.size(); ++c) {
            const size_t pad = widths[c] - display_width(row[c]);
            if (c)
                line += "  ";
            // Text to the left, figures to the right.
            const bool left = c == 1 || c == 2;
            if (!left)
                line.append(pad, ' ');
            line += message_text(row[c]);
            if (left)
                line.append(pad, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        line += '\n';
        out << line;
    });
}

void write_plan_notes(std::ostream& out, const Plan& plan) {
    out << "Pages in all: " << plan.total_pages
        << " (one sheet a page). Expected counts with their 90% range";
    if (plan.with_error)
        out << "; sampling error and sample counts at " << plan.confidence << "% confidence";
    out << ".\n";
    for (const std::string& warning : plan.warnings)
        out << "warning: " << warning << "\n";
}

void write_plan_text(std::ostream& out, const Plan& plan) {
    write_plan_table(out, plan);
    write_plan_notes(out, plan);
}

void write_plan_csv(std::ostream& out, const Plan& plan) {
    std::string line;
    for_each_plan_row(plan, [&](const std::vector<std::string>& row) {
        line.clear();
        for (size_t c = 0; c < row.size(); ++c)
            line += (c ? "," : "") + csv_field(message_text(row[c]));
        line += '\n';
        out << line;
    });
}

std::string plan_text(const Plan& plan) {
    std::ostringstream out;
    write_plan_text(out, plan);
    return out.str();
}

std::string plan_table_text(const Plan& plan) {
    std::ostringstream out;
    write_plan_table(out, plan);
    return out.str();
}

std::string plan_notes_text(const Plan& plan) {
    std::ostringstream out;
    write_plan_notes(out, plan);
    return out.str();
}

std::string plan_csv(const Plan& plan) {
    std::ostringstream out;
    write_plan_csv(out, plan);
    return out.str();
}
