#include "checks/project_check.h"

#include <string_view>
#include <unordered_map>

#include "common/cell_numbers.h"
#include "documents/document.h"
#include "sampling/parse_list.h"

namespace {

// The project's rows by list ID and type: a list finds its rows without
// going through every row, so checking against a project costs its rows
// once, however many lists it holds. A document written from the project
// holds its lists in the rows' order: while it does, each list's row is the
// first row not yet used, and no row is looked up at all.
class ProjectRows {
public:
    explicit ProjectRows(const ListRows& rows) : m_rows(rows), m_used(rows.size(), false) {}

    // The rows of that list ID and type not used yet, in the project's
    // order, until `visit` returns false.
    template <typename Visit>
    void each_unused(const std::string& id, const char* type, Visit visit) {
        if (m_in_order < m_rows.size()) {
            const ListDefinition row = m_rows.cells(m_in_order);
            if (row[COL_LIST_ID] == id && row[COL_LIST_TYPE] == type && !visit(m_in_order))
                return;
        }
        if (m_by_key.empty())
            index();
        const auto found = m_by_key.find(key(id, type));
        if (found == m_by_key.end())
            return;
        Rows& rows = found->second;
        while (rows.first < rows.rows.size() && m_used[rows.rows[rows.first]])
            ++rows.first;
        for (size_t k = rows.first; k < rows.rows.size(); ++k)
            if (!m_used[rows.rows[k]] && !visit(rows.rows[k]))
                return;
    }
    void use(size_t row) {
        m_used[row] = true;
        while (m_in_order < m_used.size() && m_used[m_in_order])
            ++m_in_order;
    }
    bool used(size_t row) const { return m_used[row]; }

private:
    struct Rows {
        std::vector<size_t> rows;
        size_t first = 0; // rows before it are used
    };
    static std::string key(std::string_view id, std::string_view type) {
        std::string k(id);
        k += '\0';
        k += type;
        return k;
    }
    // Made only when a list is not at the next row.
    void index() {
        for (size_t r = 0; r < m_rows.size(); ++r) {
            const ListDefinition row = m_rows.cells(r);
            m_by_key[key(row[COL_LIST_ID], row[COL_LIST_TYPE])].rows.push_back(r);
        }
    }

    const ListRows& m_rows;
    std::unordered_map<std::string, Rows> m_by_key;
    std::vector<bool> m_used;
    size_t m_in_order = 0; // every row before it is used
};

} // namespace

bool check_against_project(const std::vector<ListParameters>& lists,
                           const std::vector<int>& first_pages, const std::string& project_id,
                           int32_t seed, const VerifyProject& project,
                           const std::function<void(VerifyDifference)>& add,
                           const std::function<bool(uint64_t, uint64_t)>& progress) {
    ProjectRows rows(project.rows);
    const uint64_t total = lists.size() + project.rows.size();
    // Told now and then, so a million lists hear a stop at once.
    const auto go_on = [&](uint64_t done) {
        return !progress || done % 4096 != 0 || progress(done, total);
    };
    for (size_t k = 0; k < lists.size(); ++k) {
        if (!go_on(k))
            return false;
        const ListParameters& list = lists[k];
        const int page = k < first_pages.size() ? first_pages[k] : 0;
        const std::string name =
            "list \"" + list.list_id + "\" (" + list_type_word(list.kind) + ")";
        bool matched = false;
        rows.each_unused(list.list_id, list_type_word(list.kind), [&](size_t r) {
            rows.use(r);
            matched = true;
            ListParameters wanted;
            const std::string problem = parse_list(project.rows[r], wanted);
            if (!problem.empty()) {
                add({page, 0, 0, "", "", "the project's " + problem, true});
                return false;
            }
            const auto figure_differs = [&](const char* what, int64_t printed, int64_t given) {
                if (printed != given)
                    add({page, 0, 0, std::to_string(printed), std::to_string(given),
                         name + ": " + what, true});
            };
            figure_differs("N", list.entry_count, wanted.entry_count);
            figure_differs(list.kind == ListKind::Srs ? "F" : "KZ", list.freq_kz, wanted.freq_kz);
            if (list.kind == ListKind::Srs && list.selection != wanted.selection)
                add({page, 0, 0, freq_card_word(list.selection), freq_card_word(wanted.selection),
                     name + ": block sampling", true});
            if (list.kind == ListKind::ThreeP) {
                figure_differs("SumKPI", list.expected_kpi_sum, wanted.expected_kpi_sum);
                figure_differs("MaxKPI", list.largest_kpi, wanted.largest_kpi);
                figure_differs("n3P", list.desired_three_p_samples, wanted.desired_three_p_samples);
            }
            return false;
        });
        if (!matched)
            add({page, 0, 0, "", "", name + " is not in the project", true});
    }
    for (size_t r = 0; r < project.rows.size(); ++r) {
        if (!go_on(lists.size() + r))
            return false;
        if (rows.used(r))
            continue;
        const ListDefinition row = project.rows.cells(r);
        add({0, 0, 0, "", "",
             "project row " + std::to_string(project.rows.row_number(r)) + " (list \"" +
                 std::string(row[COL_LIST_ID]) + "\", " + std::string(row[COL_LIST_TYPE]) +
                 ") has no list in the document",
             true});
    }
    if (project.project_id && !project.project_id->empty() && *project.project_id != project_id)
        add({1, 1, 1, project_id, *project.project_id, "the project ID", true});
    int32_t project_seed = 0;
    if (project.seed && parse_cell_int(*project.seed, project_seed) && project_seed >= 0 &&
        project_seed != seed)
        add({1, 0, 0, std::to_string(seed), std::to_string(project_seed), "the seed", true});
    return true;
}

std::string reference_problem(const VerifyProject& project, const std::function<bool()>& go_on) {
    if (project.seed) {
        int32_t seed = 0;
        std::string error;
        if (!resolve_run_seed(*project.seed, 0, seed, error))
            return error;
    }
    ListParameters parameters;
    for (size_t r = 0; r < project.rows.size(); ++r) {
        if (go_on && r % 4096 == 0 && !go_on())
            return {};
        if (std::string problem = parse_list(project.rows[r], parameters); !problem.empty())
            return problem;
    }
    return {};
}
