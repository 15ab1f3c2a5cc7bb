#pragma once

#include <wx/panel.h>

class ProjectGridTable;
class ProjectModel;
class wxButton;
class wxGrid;
class wxGridEvent;
class wxSizer;

// " Lists": the project's table and the buttons that load, save, plan and
// verify it. What the buttons do is the window's, which holds the project;
// the page refuses a cell edit that would leave a row the output run
// refuses.
class ListsPage : public wxPanel {
public:
    ListsPage(wxWindow* notebook, ProjectModel& project);

    wxGrid* Table() const { return m_table; }
    // The project's rows as the grid sees them; the grid owns it.
    ProjectGridTable* Rows() const { return m_rows; }
    wxButton* RecentProjectsButton() const { return m_recent_projects; }

private:
    // The button row: "Plan..." at the left edge and "Verify..." at the
    // right, of one width, with the project buttons centred between them
    // where they have always stood.
    wxSizer* PlanAndVerifyRow(wxSizer* project_buttons);
    // The message, and the cell keeps its text.
    void OnCellChanging(wxGridEvent& event);

    ProjectModel& m_project;
    wxGrid* m_table = nullptr;
    ProjectGridTable* m_rows = nullptr;
    wxButton* m_load_project = nullptr;
    wxButton* m_save_project = nullptr;
    wxButton* m_recent_projects = nullptr;
};
