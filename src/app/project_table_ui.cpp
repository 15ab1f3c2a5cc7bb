#include <cstdlib>

#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/list_table_ui.h"
#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "app/project_grid_table_ui.h"
#include "app/window_ids.h"
#include "project/kz_rule.h"
#include "sampling/parse_list.h"

namespace {

std::string Utf8(const wxTextCtrl* field) {
    return field->GetValue().utf8_string();
}

// GTK gives an item made with the id of a stock command that command's
// shortcut (Ctrl+Q for 5006, Ctrl+V for 5033), which does nothing here. An
// item made under a plain id and given its own id afterwards has none, and
// still sends its own id.
void append_without_shortcut(wxMenu& menu, int id, const wxString& label, const wxString& help) {
    menu.Append(wxID_HIGHEST + 1, label, help)->SetId(id);
}

} // namespace

bool MyFrame::RefuseUnwritable(const ListDefinition& row, const std::vector<EntryField>& fields) {
    ListParameters parameters;
    const std::string problem = list_problem(row, parameters);
    if (problem.empty())
        return false;
    // The field the refusal is about: the first one that, filled in,
    // changes it. The rule stays the core's.
    const EntryField* fill = nullptr;
    for (const EntryField& field : fields) {
        ListDefinition filled = row;
        filled[field.column] = field.column == COL_LIST_ID ? "A" : "1";
        if (list_problem(filled, parameters) != problem) {
            fill = &field;
            break;
        }
    }
    // The list is not in the table yet: it has no row to be named by.
    wxString message = "This list cannot be added: " + wxString::FromUTF8(problem);
    if (fill)
        message += "\n\nFill in " + fill->what + ".";
    wxMessageBox(message, "Message", wxOK | wxICON_WARNING, this);
    if (fill && fill->field)
        fill->field->SetFocus();
    return true;
}

int MyFrame::ListCount() const {
    return static_cast<int>(m_project.row_count());
}

void MyFrame::CommitCellEdit() {
    if (m_table->IsCellEditControlEnabled())
        m_table->DisableCellEditControl();
}

void MyFrame::OnAddSrsList(wxCommandEvent&) {
    const ListDefinition row = {
        Utf8(m_srs_list_id),
        kListTypeSrs,
        Utf8(m_srs_n),
        Utf8(m_srs_frequency),
        // The answer as the file keeps it, whatever the box's label says.
        freq_card_word(ChosenSelection()),
        "",
        "",
        "",
    };
    if (RefuseUnwritable(row, {{COL_LIST_ID, m_srs_list_id, "\"Random Number List ID\""},
                               {COL_N, m_srs_n, "\"Number of Samples in Random Number List\""},
                               {COL_FREQ_KZ, m_srs_frequency, "\"Frequency\" (at least 1)"}}))
        return;
    if (!ConfirmNewListId(m_srs_list_id->GetValue()))
        return;
    m_table_rows->AppendRow(row);
    NoteAdded(m_srs_added, m_srs_list_id->GetValue());
}

void MyFrame::OnAddThreePList(wxCommandEvent&) {
    const std::string kz =
        apply_kz_rule(Utf8(m_three_p_kz), Utf8(m_three_p_sum_kpi), Utf8(m_three_p_n3p));
    // The derived KZ shows in the field, even while the field is read-only.
    if (kz != Utf8(m_three_p_kz))
        m_three_p_kz->SetValue(wxString::FromUTF8(kz));
    const ListDefinition row = {
        Utf8(m_three_p_list_id), kListTypeThreeP,         Utf8(m_three_p_n),   kz, "",
        Utf8(m_three_p_sum_kpi), Utf8(m_three_p_max_kpi), Utf8(m_three_p_n3p),
    };
    // KZ comes from the field in "KZ Only", else from the two figures: of
    // those, the one to fill is the sample count while it gives no KZ at
    // all (empty or not above 0), else the KPI sum.
    const bool kz_typed = m_three_p_kz->IsEditable();
    const bool no_samples = std::strtod(Utf8(m_three_p_n3p).c_str(), nullptr) <= 0;
    const EntryField kz_field =
        kz_typed     ? EntryField{COL_FREQ_KZ, m_three_p_kz, "\"Desired KZ\" (at least 1)"}
        : no_samples ? EntryField{COL_FREQ_KZ, m_three_p_n3p,
                                  "\"Desired Number of 3P Samples\": KZ is the \"Expected Sum of "
                                  "the KPI's\" divided by it, and must be at least 1"}
                     : EntryField{COL_FREQ_KZ, m_three_p_sum_kpi,
                                  "\"Expected Sum of the KPI's\": KZ is it divided by the "
                                  "\"Desired Number of 3P Samples\", and must be at least 1"};
    if (RefuseUnwritable(row, {{COL_LIST_ID, m_three_p_list_id, "\"Random Number List ID\""},
                               {COL_N, m_three_p_n, "\"Number of Samples in Random Number List\""},
                               kz_field,
                               {COL_SUM_KPI, m_three_p_sum_kpi, "\"Expected Sum of the KPI's\""},
                               {COL_MAX_KPI, m_three_p_max_kpi, "\"Expected Maximum KPI Value\""},
                               {COL_N3P, m_three_p_n3p, "\"Desired Number of 3P Samples\""}}))
        return;
    if (!ConfirmNewListId(m_three_p_list_id->GetValue()))
        return;
    m_table_rows->AppendRow(row);
    NoteAdded(m_three_p_added, m_three_p_list_id->GetValue());
}

void MyFrame::OnTableCellChanging(wxGridEvent& event) {
    const int row = event.GetRow();
    const int col = event.GetCol();
    if (row < 0 || row >= ListCount() || col < 0 || col >= LIST_COLUMN_COUNT)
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
                 "Message", wxOK | wxICON_WARNING, this);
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
