#include "app/lists_page.h"

#include <algorithm>

#include <wx/grid.h>
#include <wx/wx.h>

#include "app/page_controls.h"
#include "app/project_grid_table_ui.h"
#include "app/window_ids.h"
#include "sampling/parse_list.h"

ListsPage::ListsPage(wxWindow* notebook, ProjectModel& project)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle),
      m_project(project) {
    m_table = new wxGrid(this, ID_PROJECT_TABLE, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    m_load_project = new wxButton(this, ID_LOAD_PROJECT, "Load Project");
    m_save_project = new wxButton(this, ID_SAVE_PROJECT, "Save Project");
    // The arrow is one that Windows' older interface fonts hold too (a small
    // one showed as a box there).
    m_recent_projects =
        new wxButton(this, ID_RECENT_PROJECTS, wxString::FromUTF8("Recent Projects \u25BC"));
    m_recent_projects->SetToolTip("Load one of the project files loaded or saved lately");

    m_rows = new ProjectGridTable(m_project);
    m_table->SetTable(m_rows, true, wxGrid::wxGridSelectRows);
    m_table->SetRowLabelSize(FromDIP(20));
    // Headings as tall and columns as wide as the heading font needs, which
    // grows with the desktop's font scale while the 20 pixels do not.
    wxClientDC heading(m_table);
    heading.SetFont(m_table->GetLabelFont());
    m_table->SetColLabelSize(std::max(FromDIP(20), heading.GetCharHeight() + FromDIP(2)));
    for (int col = 0; col < m_table->GetNumberCols(); ++col)
        m_table->SetColSize(
            col, std::max(m_table->GetColSize(col),
                          heading.GetTextExtent(m_table->GetColLabelValue(col)).x + FromDIP(8)));
    m_table->EnableDragGridSize(false);
    // The table scrolls: the window need not be as wide as all its columns.
    m_table->SetMinSize(FromDIP(wxSize(200, 100)));
    SetTextMinSize(m_load_project, wxSize(-1, 20));
    SetTextMinSize(m_save_project, wxSize(-1, 20));
    SetTextMinSize(m_recent_projects, wxSize(-1, 20));

    wxBoxSizer* project_buttons = new wxBoxSizer(wxHORIZONTAL);
    project_buttons->Add(m_load_project, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    project_buttons->Add(m_save_project, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    wxBoxSizer* lists_sizer = new wxBoxSizer(wxVERTICAL);
    // Above the table, so that the button row under it keeps its width and
    // the window its starting size.
    lists_sizer->Add(m_recent_projects, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(5));
    lists_sizer->Add(m_table, 1, wxEXPAND | wxALL, FromDIP(5));
    lists_sizer->Add(PlanAndVerifyRow(project_buttons), 0, wxEXPAND, 0);
    SetSizer(lists_sizer);

    m_table->Bind(wxEVT_GRID_CELL_CHANGING, &ListsPage::OnCellChanging, this);
}

wxSizer* ListsPage::PlanAndVerifyRow(wxSizer* project_buttons) {
    wxButton* plan = new wxButton(this, ID_PLAN, "Plan...");
    wxButton* verify = new wxButton(this, ID_VERIFY, "Verify...");
    wxSize best = plan->GetBestSize();
    best.IncTo(verify->GetBestSize());
    // As high as the project buttons, so the row and the table keep their size.
    for (wxButton* button : {plan, verify})
        button->SetMinSize(wxSize(best.x, m_load_project->GetMinSize().y));
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(plan, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    row->AddStretchSpacer(1);
    row->Add(project_buttons, 0, wxALIGN_CENTER, 0);
    row->AddStretchSpacer(1);
    row->Add(verify, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    return row;
}

void ListsPage::OnCellChanging(wxGridEvent& event) {
    const int row = event.GetRow();
    const int col = event.GetCol();
    if (row < 0 || static_cast<size_t>(row) >= m_project.row_count() || col < 0 ||
        col >= LIST_COLUMN_COUNT)
        return;
    const ListDefinition before = m_project.row(static_cast<size_t>(row));
    ListDefinition after = before;
    after[col] = event.GetString().utf8_string();
    ListParameters parameters;
    const std::string problem = list_problem(after, parameters);
    if (problem.empty())
        return;
    event.Veto();
    wxMessageBox(wxString::Format("Row %d (%s) cannot take \"%s\" in %s: %s\n\nThe cell keeps "
                                  "\"%s\".",
                                  row + 1, wxString::FromUTF8(list_name(before[COL_LIST_ID])),
                                  event.GetString(), kListColumnLabels[col],
                                  wxString::FromUTF8(problem), wxString::FromUTF8(before[col])),
                 "Message", wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
}
