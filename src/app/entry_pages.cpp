#include "app/entry_pages.h"

#include <wx/notebook.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "sampling/list_parameters.h"

void set_field_active(wxTextCtrl* field, bool active) {
    field->SetEditable(active);
    // Inactive is grey on grey, yet dark enough to read the derived KZ.
    field->SetForegroundColour(active ? wxColour(0, 0, 0) : wxColour(80, 80, 80));
    field->SetBackgroundColour(active ? wxColour(255, 255, 255) : wxColour(224, 223, 227));
    field->Refresh();
    // Tab passes an inactive field by (MyTextCtrl), but GTK keeps its own
    // round of the fields, made when the order last changed: a move to the
    // place the field holds has it made again.
    if (wxWindow* before = field->GetPrevSibling())
        field->MoveAfterInTabOrder(before);
}

// "Block Sampling?" offers "Yes", then "No".
Selection MyFrame::ChosenSelection() const {
    return m_srs_block_sampling->GetSelection() == 0 ? Selection::Block : Selection::Independent;
}

// The choice is read when an SRS list is added.
void MyFrame::OnBlockSampling(wxCommandEvent&) {}

void MyFrame::OnValueMode(wxCommandEvent&) {
    // GTK reports a click on the choice already made as well; only a change
    // of mode may empty fields. The KZ field's state is the mode shown.
    const bool kz_only = m_value_mode->GetSelection() == 0;
    if (m_three_p_kz->IsEditable() == kz_only)
        return;
    if (kz_only) {
        set_field_active(m_three_p_sum_kpi, false);
        set_field_active(m_three_p_n3p, false);
        set_field_active(m_three_p_kz, true);
        m_three_p_sum_kpi->SetValue(wxEmptyString);
        m_three_p_n3p->SetValue(wxEmptyString);
    } else { // "Sum KPI and n3P"
        set_field_active(m_three_p_sum_kpi, true);
        set_field_active(m_three_p_n3p, true);
        set_field_active(m_three_p_kz, false);
        m_three_p_kz->SetValue(wxEmptyString);
    }
}

void MyFrame::OnResetSrs(wxCommandEvent&) {
    m_srs_list_id->SetValue(wxEmptyString);
    m_srs_n->SetValue(wxEmptyString);
    m_srs_frequency->SetValue(wxEmptyString);
}

void MyFrame::OnResetThreeP(wxCommandEvent&) {
    m_three_p_list_id->SetValue(wxEmptyString);
    m_three_p_n->SetValue(wxEmptyString);
    m_three_p_kz->SetValue(wxEmptyString);
    m_three_p_sum_kpi->SetValue(wxEmptyString);
    m_three_p_max_kpi->SetValue(wxEmptyString);
    m_three_p_n3p->SetValue(wxEmptyString);
}

void MyFrame::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
}

// Changing pages is never refused.
void MyFrame::OnPageChanging(wxBookCtrlEvent& event) {
    event.Skip();
}
