#include <wx/button.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

#include "app/list_table_ui.h"
#include "app/my_frame.h"
#include "app/report_dialog_ui.h"
#include "app/window_ids.h"
#include "checks/plan.h"
#include "documents/document.h"

// The Lists page's button row: "Plan..." at the left edge and "Verify..." at
// the right, of one width, with the project buttons centred between them
// where they have always stood.
wxSizer* MyFrame::PlanAndVerifyRow(wxSizer* project_buttons) {
    wxWindow* page = m_load_project->GetParent();
    m_plan = new wxButton(page, ID_PLAN, "Plan...");
    m_verify = new wxButton(page, ID_VERIFY, "Verify...");
    wxSize best = m_plan->GetBestSize();
    best.IncTo(m_verify->GetBestSize());
    // As high as the project buttons, so the row and the table keep their size.
    for (wxButton* button : {m_plan, m_verify})
        button->SetMinSize(wxSize(best.x, m_load_project->GetMinSize().y));
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_plan, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    row->AddStretchSpacer(1);
    row->Add(project_buttons, 0, wxALIGN_CENTER, 0);
    row->AddStretchSpacer(1);
    row->Add(m_verify, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    return row;
}

void MyFrame::OnPlan(wxCommandEvent&) {
    CommitCellEdit();
    if (ListCount() == 0) {
        wxMessageBox("Please add a list to the current project!", "Message", wxOK | wxCENTRE);
        return;
    }
    std::vector<int> rows = selected_table_rows(*m_table);
    if (rows.empty())
        for (int row = 0; row < ListCount(); ++row)
            rows.push_back(row);
    PlanRequest request;
    const DocumentRequest document = RequestFor(rows, 0);
    request.lists = document.lists;
    request.options = document.options;
    const Plan plan = make_plan(request);
    const wxString headline =
        wxString::Format("What the %s will yield with the Output page's layout and font:",
                         rows.size() == 1 ? "chosen list" : "chosen lists");
    ReportDialog dialog(this, "Plan", headline, wxString::FromUTF8(plan_table_text(plan)),
                        wxString::FromUTF8(plan_notes_text(plan)));
    dialog.ShowModal();
}
