#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/list_table_ui.h"
#include "app/my_frame.h"
#include "app/project_grid_table_ui.h"
#include "app/window_ids.h"

namespace {

// GTK gives an item made with the id of a stock command that command's
// shortcut (Ctrl+Q for 5006, Ctrl+V for 5033), which does nothing here. An
// item made under a plain id and given its own id afterwards has none, and
// still sends its own id.
void append_without_shortcut(wxMenu& menu, int id, const wxString& label, const wxString& help) {
    menu.Append(wxID_HIGHEST + 1, label, help)->SetId(id);
}

} // namespace

int MyFrame::ListCount() const {
    return static_cast<int>(m_project.row_count());
}

void MyFrame::CommitCellEdit() {
    if (m_table->IsCellEditControlEnabled())
        m_table->DisableCellEditControl();
}

bool MyFrame::ConfirmNewListId(const wxString& list_id) {
    if (list_id.empty())
        return true;
    for (int row = 0; row < ListCount(); ++row)
        if (m_table->GetCellValue(row, 0) == list_id) {
            const wxString question = wxString::Format(
                "Row %d already holds a list with the ID \"%s\".\nAdd this list as well?", row + 1,
                list_id);
            return wxMessageBox(question, "Confirm", wxYES_NO | wxICON_QUESTION, this) == wxYES;
        }
    return true;
}

int MyFrame::TakeList(const ListDefinition& row) {
    if (!ConfirmNewListId(wxString::FromUTF8(row[COL_LIST_ID])))
        return 0;
    m_table_rows->AppendRow(row);
    return ListCount();
}

void MyFrame::OnTableLabelRightClick(wxGridEvent&) {
    wxMenu menu;
    append_without_shortcut(menu, ID_MENU_DELETE_ROWS, "&Delete Selected Row(s)",
                            "Delete the Selected Row(s)");
    append_without_shortcut(menu, ID_MENU_SELECT_ALL_ROWS, "&Select All Rows", "Select All Rows");
    append_without_shortcut(menu, ID_MENU_CLEAR_SELECTION, "&Clear Row Selection",
                            "Deselect All Rows");
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    PopupMenu(&menu, at.x, at.y);
}

void MyFrame::OnDeleteRows(wxCommandEvent&) {
    CommitCellEdit();
    const std::vector<int> selected = selected_table_rows(*m_table);
    const int k = static_cast<int>(selected.size());
    if (k == 0) {
        wxMessageBox("There are currently no lists selected?", "Message",
                     wxOK | wxICON_INFORMATION | wxCENTRE);
        return;
    }
    const wxString question = wxString::Format("Delete the %i selected row(s)?", k);
    const bool yes = wxMessageBox(question, "Confirm", wxYES_NO | wxICON_QUESTION, this) == wxYES;
    // Cleared first: a whole-table selection would otherwise outlive its rows.
    m_table->ClearSelection();
    if (!yes)
        return;
    wxGridUpdateLocker batch(m_table);
    m_table_rows->DeleteRowsAt(selected);
}

void MyFrame::OnSelectAllRows(wxCommandEvent&) {
    // One block of whole rows: the table reports it as every row, top to
    // bottom, without the cost of selecting thousands of rows one by one.
    m_table->SelectAll();
}

void MyFrame::OnClearRowSelection(wxCommandEvent&) {
    m_table->ClearSelection();
}
