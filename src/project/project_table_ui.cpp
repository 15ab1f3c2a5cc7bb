#include <algorithm>
#include <functional>

#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "app/window_ids.h"
#include "project/kz_rule.h"
#include "project/list_definition.h"

namespace {

std::string Utf8(const wxTextCtrl* field) {
    return field->GetValue().utf8_string();
}

// Appends one row holding `cells`; returns the new row count.
int AppendRow(wxGrid* table, const wxString (&cells)[LIST_COLUMN_COUNT]) {
    table->AppendRows(1);
    const int row = table->GetNumberRows() - 1;
    for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
        table->SetCellValue(row, col, cells[col]);
    return table->GetNumberRows();
}

} // namespace

void MyFrame::OnAddSrsList(wxCommandEvent&) {
    const wxString cells[LIST_COLUMN_COUNT] = {
        m_srs_list_id->GetValue(),
        "SRS",
        m_srs_n->GetValue(),
        m_srs_frequency->GetValue(),
        m_srs_block_sampling->GetStringSelection(),
        wxEmptyString,
        wxEmptyString,
        wxEmptyString,
    };
    m_list_count = AppendRow(m_table, cells);
}

void MyFrame::OnAdd3PList(wxCommandEvent&) {
    const wxString kz =
        wxString::FromUTF8(apply_kz_rule(Utf8(m_3p_kz), Utf8(m_3p_sum_kpi), Utf8(m_3p_n3p)));
    // The derived KZ shows in the field, even while the field is read-only.
    if (kz != m_3p_kz->GetValue())
        m_3p_kz->SetValue(kz);

    const wxString cells[LIST_COLUMN_COUNT] = {
        m_3p_list_id->GetValue(),
        "3P",
        m_3p_n->GetValue(),
        kz,
        wxEmptyString,
        m_3p_sum_kpi->GetValue(),
        m_3p_max_kpi->GetValue(),
        m_3p_n3p->GetValue(),
    };
    m_list_count = AppendRow(m_table, cells);
}

void MyFrame::OnTableLabelRightClick(wxGridEvent&) {
    wxMenu menu;
    menu.Append(ID_MENU_DELETE_ROWS, "&Delete Selected Row(s)", "Delete the Selected Row(s)");
    menu.Append(ID_MENU_SELECT_ALL_ROWS, "&Select All Rows", "Select All Rows");
    menu.Append(ID_MENU_CLEAR_SELECTION, "&Clear Row Selection", "Deselect All Rows");
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    PopupMenu(&menu, at.x, at.y);
}

void MyFrame::OnDeleteRows(wxCommandEvent&) {
    // From the bottom up, so that the indices still to delete stay valid; a
    // row reported twice must not take its neighbour with it.
    wxArrayInt selected = m_table->GetSelectedRows();
    std::sort(selected.begin(), selected.end(), std::greater<int>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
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
    if (yes) {
        wxGridUpdateLocker batch(m_table);
        for (int row : selected)
            m_table->DeleteRows(row, 1);
        m_list_count = m_table->GetNumberRows();
    }
}

void MyFrame::OnSelectAllRows(wxCommandEvent&) {
    // One block of whole rows: the table reports it as every row, top to
    // bottom, without the cost of selecting thousands of rows one by one.
    m_table->SelectAll();
}

void MyFrame::OnClearRowSelection(wxCommandEvent&) {
    m_table->ClearSelection();
}
