#pragma once

#include <vector>

#include <wx/grid.h>

#include "project/list_definition.h"
#include "project/project_model.h"

// The project table's rows as the grid sees them: every cell is read from
// the project and every edit goes into it, so the grid holds no copy. The
// changes of the project's row count go through here too, so the grid hears
// of them.
class ProjectGridTable : public wxGridTableBase {
public:
    explicit ProjectGridTable(ProjectModel& project) : m_project(project) {}

    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetColLabelValue(int col) override;
    // The grid's own AppendRows and DeleteRows: empty rows at the end, and
    // a run of rows.
    bool AppendRows(size_t count) override;
    bool DeleteRows(size_t pos, size_t count) override;

    void AppendRow(const ListDefinition& row);
    // As ProjectModel::append_loaded.
    bool AppendLoaded(LoadedProject&& loaded, const ProjectModel::LoadProgress& progress);
    // `rows`: indices, ascending, each once.
    void DeleteRowsAt(const std::vector<int>& rows);

private:
    void TellGrid(wxGridTableRequest request, int pos, int count);
    // Row numbers grow with the project; each must show whole.
    void FitRowLabels();
    // Columns widen to show rows `first` to `end` - 1 whole, in the cell
    // font in use (they never narrow: a column does not jump as rows go).
    void FitColumns(size_t first, size_t end);

    ProjectModel& m_project;
    int m_label_digits = 0; // of the row count the labels were last fitted to
};
