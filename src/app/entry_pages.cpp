#include <wx/notebook.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "sampling/list_parameters.h"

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
        m_three_p_sum_kpi->SetActive(false);
        m_three_p_n3p->SetActive(false);
        m_three_p_kz->SetActive(true);
        m_three_p_sum_kpi->SetValue(wxEmptyString);
        m_three_p_n3p->SetValue(wxEmptyString);
    } else { // "Sum KPI and n3P"
        m_three_p_sum_kpi->SetActive(true);
        m_three_p_n3p->SetActive(true);
        m_three_p_kz->SetActive(false);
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
