/*
 * Shows what the selected lists will yield under the document's options, in a modal dialog holding
 * the plan's table and notes.
 */
#include <wx/grid.h>
#include <wx/msgdlg.h>

#include "app/list_table_ui.h"
#include "app/my_frame.h"
#include "app/report_dialog_ui.h"
#include "checks/plan.h"
#include "documents/document.h"

void MyFrame::OnPlan(wxCommandEvent&) {
    // Comes first, so that the count and the request below are read after a cell edit still open
    // has been dealt with.
    CommitCellEdit();
    if (ListCount() == 0) {
        wxMessageBox("Please add a list to the current project!", "Message", wxOK | wxCENTRE);
        return;
    }
    // No selection means the whole table: three lists give rows 0, 1 and 2. The return above
    // ensures at least one row.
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
