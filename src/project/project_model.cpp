/*
 * Holds a project's rows and texts with one flag for unsaved changes. The editing methods raise
 * the flag only when something really changed, while append_loaded works it out afresh from the
 * state before the load. New rows are numbered from the row count at the moment of appending.
 */
#include "project/project_model.h"

#include <utility>

namespace {

// Rows appended between two questions to a load's progress.
constexpr size_t kRowsPerProgress = 4096;

} // namespace

ProjectModel::ProjectModel(std::string project_id, std::string seed)
    : m_project_id(std::move(project_id)), m_seed(std::move(seed)) {}

void ProjectModel::append_row(const ListDefinition& row) {
    m_rows.push_back(DocumentList{static_cast<int>(row_count() + 1), row});
    m_unsaved = true;
}

void ProjectModel::append_empty_rows(size_t count) {
    for (size_t k = 0; k < count; ++k)
        m_rows.append(static_cast<int>(row_count() + 1), nullptr, 0);
    if (count > 0)
        m_unsaved = true;
}

void ProjectModel::set_cell(size_t row, size_t col, const std::string& text) {
    if (row >= row_count() || col >= LIST_COLUMN_COUNT)
        return;
    // `cells` is a copy, so the edited row has to be written back with set_cells.
    ListDefinition cells = m_rows.cells(row);
    if (cells[col] == text)
        return;
    cells[col] = text;
    m_rows.set_cells(row, cells);
    m_unsaved = true;
}

void ProjectModel::set_project_id(const std::string& text) {
    if (text == m_project_id)
        return;
    m_project_id = text;
    m_unsaved = true;
}

void ProjectModel::set_seed(const std::string& text) {
    if (text == m_seed)
        return;
    m_seed = text;
    m_unsaved = true;
}

void ProjectModel::delete_rows(const std::vector<size_t>& rows) {
    if (rows.empty())
        return;
    m_rows.erase(rows);
    m_unsaved = true;
}

bool ProjectModel::append_loaded(LoadedProject&& loaded, const LoadProgress& progress) {
    // Taken before any row is added: a seed typed into an empty project gives false here, but
    // would give true once the loaded rows were in.
    const bool keep_unsaved = has_unsaved_lists();
    const size_t first_rows = row_count();
    const size_t total = loaded.rows.size();
    if (row_count() == 0 && total > 0) {
        // Nothing to append to: the rows as read are the project.
        if (progress && !progress(0, total))
            return false;
        m_rows = std::move(loaded.rows);
    } else {
        const size_t first = row_count();
        for (size_t k = 0; k < total; ++k) {
            // With 10000 rows the question comes at k = 0, 4096 and 8192, before row k is added,
            // so k is the number of rows done.
            if (progress && k % kRowsPerProgress == 0 && !progress(k, total)) {
                // A load stopped halfway would leave rows the user cannot
                // tell from the file's: none is kept.
                std::vector<size_t> added;
                for (size_t row = first; row < row_count(); ++row)
                    added.push_back(row);
                m_rows.erase(added);
                return false;
            }
            m_rows.push_back(DocumentList{static_cast<int>(row_count() + 1), loaded.rows.cells(k)});
        }
    }
    // The texts are taken only after the last chance to stop, so a stopped load leaves them alone;
    // one the file did not give keeps its old value.
    if (loaded.project_id)
        m_project_id = std::move(*loaded.project_id);
    if (loaded.seed)
        m_seed = std::move(*loaded.seed);
    // Rows from two places make a table that no file holds.
    m_unsaved = keep_unsaved || (first_rows > 0 && total > 0);
    return true;
}

// The order of `indices` and any repeats carry over to the result.
ListRows ProjectModel::lists(const std::vector<int>& indices) const {
    ListRows lists;
    for (int index : indices)
        lists.push_back(DocumentList{index + 1, m_rows.cells(static_cast<size_t>(index))});
    return lists;
}

bool ProjectModel::write_file(std::ostream& out, ProjectFileForm form) const {
    return write_project_file(out, m_project_id, m_seed, m_rows, form);
}
