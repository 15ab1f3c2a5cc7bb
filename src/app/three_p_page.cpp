/*
 * Builds the page where a 3P list is typed in, with KZ either given directly or worked out from
 * the KPI sum and the number of 3P samples. The value mode decides which of those fields are open:
 * OnValueMode switches them over and empties the side it closes. OnAdd settles KZ through
 * apply_kz_rule, shows it, has the row judged and offers it to the project. The mode has no
 * variable of its own: whether m_kz is editable stands for it, so that state and the radio box
 * must agree.
 */
#include "app/three_p_page.h"

#include <cstdlib>
#include <string>
#include <utility>

#include <wx/statline.h>

#include "app/list_entry.h"
#include "app/my_text_ctrl.h"
#include "app/page_controls.h"
#include "app/window_ids.h"
#include "project/kz_rule.h"

namespace {

std::string Utf8(const wxTextCtrl* field) {
    return field->GetValue().utf8_string();
}

} // namespace

ThreePPage::ThreePPage(wxWindow* notebook, ListTaker& project, const wxValidator& id_filter,
                       const wxValidator& number_filter)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle),
      m_project(project) {
    CapFontSize(this, kPageFontPointsMax);
    // Creation order is the Tab order.
    m_list_id = NewEntryField(this, ID_THREE_P_LIST_ID, id_filter);
    m_n = NewEntryField(this, ID_THREE_P_N, number_filter);
    m_max_kpi = NewEntryField(this, ID_THREE_P_MAX_KPI, number_filter);
    m_value_mode = NewRadioBox(this, ID_THREE_P_VALUE_MODE,
                               "Value(s) to Enter:", Choices({"KZ Only", "Sum KPI and n3P"}), 0);
    // Tab follows this order, so it comes to KZ before the KPI sum, although the sum is laid out
    // to the left of KZ.
    m_kz = NewSwitchableField(this, ID_THREE_P_KZ, number_filter);
    m_sum_kpi = NewSwitchableField(this, ID_THREE_P_SUM_KPI, number_filter);
    m_n3p = NewSwitchableField(this, ID_THREE_P_N3P, number_filter);
    m_add = new wxButton(this, ID_THREE_P_ADD, "Add List to Project");
    m_reset = new wxButton(this, ID_THREE_P_RESET, "Reset");
    // The braced list needs one element type, hence the casts of the MyTextCtrl pointers to their
    // base.
    for (wxTextCtrl* field :
         {m_list_id, m_n, static_cast<wxTextCtrl*>(m_kz), static_cast<wxTextCtrl*>(m_sum_kpi),
          m_max_kpi, static_cast<wxTextCtrl*>(m_n3p)})
        SetTextMinSize(field, kEntryFieldMinSize, kFieldFigures);
    // Position 1 is "Sum KPI and n3P". Setting it from code sends no radio box event, so
    // OnValueMode does not run and the fields are switched by hand at the end of the constructor.
    m_value_mode->SetSelection(1);

    // The first grid is declared for three rows but holds two; its rows
    // follow its items, so no empty third row pushes the page down.
    wxGridSizer* fields = new wxGridSizer(0, 3, 0, 0);
    fields->Add(NewLabel(this, "Random Number List ID"), 0, kGridLabelFlags, FromDIP(kLabelGap));
    fields->Add(NewLabel(this, "Number of Samples\nin Random Number List"), 0, kGridLabelFlags,
                FromDIP(kLabelGap));
    // This two-line label keeps its lines left-aligned.
    fields->Add(new wxStaticText(this, wxID_ANY, "Expected Maximum\nKPI Value"), 0, kGridLabelFlags,
                FromDIP(kLabelGap));
    fields->Add(m_list_id, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    fields->Add(m_n, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    fields->Add(m_max_kpi, 0, wxALIGN_CENTER | wxALL, FromDIP(5));

    wxGridSizer* values = new wxGridSizer(2, 3, 0, 0);
    wxStaticLine* left_line =
        new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    wxStaticLine* right_line =
        new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    left_line->SetMinSize(FromDIP(wxSize(130, 1)));
    right_line->SetMinSize(FromDIP(wxSize(130, 1)));
    values->Add(left_line, 0, wxALIGN_CENTER, 0);
    values->Add(m_value_mode, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    values->Add(right_line, 0, wxALIGN_CENTER, 0);
    // Left to right as shown: these three fill the grid's second row, which puts KZ right under
    // the mode box.
    const std::pair<const char*, wxTextCtrl*> value_fields[] = {
        {"Expected\nSum of the KPI's", m_sum_kpi},
        {"Desired\nKZ", m_kz},
        {"Desired Number\nof 3P Samples", m_n3p},
    };
    for (const auto& [label, field] : value_fields) {
        wxBoxSizer* box = new wxBoxSizer(wxVERTICAL);
        box->Add(NewLabel(this, label), 0, wxALIGN_CENTER_HORIZONTAL, 0);
        box->Add(field, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
        values->Add(box, 1, wxEXPAND, 0);
    }

    wxBoxSizer* block = new wxBoxSizer(wxVERTICAL);
    block->Add(fields, 0, wxEXPAND, 0);
    block->Add(values, 1, wxEXPAND, 0);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_reset, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    buttons->Add(m_add, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(block, 0, wxLEFT, FromDIP(5));
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    m_added = new wxStaticText(this, wxID_ANY, wxEmptyString);
    sizer->Add(m_added, 0, wxLEFT | wxRIGHT, FromDIP(10));
    SetSizer(sizer);

    // Must match the selection made above. Were KZ left editable here, a first click on "KZ Only"
    // would look like no change to OnValueMode, and the other two fields would stay open.
    m_sum_kpi->SetActive(true);
    m_n3p->SetActive(true);
    m_kz->SetActive(false);

    m_value_mode->Bind(wxEVT_RADIOBOX, &ThreePPage::OnValueMode, this);
    m_add->Bind(wxEVT_BUTTON, &ThreePPage::OnAdd, this);
    m_reset->Bind(wxEVT_BUTTON, &ThreePPage::OnReset, this);
}

void ThreePPage::OnValueMode(wxCommandEvent&) {
    // GTK reports a click on the choice already made as well; only a change
    // of mode may empty fields. The KZ field's state is the mode shown.
    const bool kz_only = m_value_mode->GetSelection() == 0;
    if (m_kz->IsEditable() == kz_only)
        return;
    // OnAdd reads all three fields whatever the mode, so the closed side is emptied: a figure left
    // there would still reach apply_kz_rule and the row.
    if (kz_only) {
        m_sum_kpi->SetActive(false);
        m_n3p->SetActive(false);
        m_kz->SetActive(true);
        m_sum_kpi->SetValue(wxEmptyString);
        m_n3p->SetValue(wxEmptyString);
    } else { // "Sum KPI and n3P"
        m_sum_kpi->SetActive(true);
        m_n3p->SetActive(true);
        m_kz->SetActive(false);
        m_kz->SetValue(wxEmptyString);
    }
}

void ThreePPage::OnAdd(wxCommandEvent&) {
    // The KZ text goes in as it stands, which may be the one an earlier press derived. As the
    // messages below put it, a KPI sum of 1000 over 50 samples makes KZ 20.
    const std::string kz = apply_kz_rule(Utf8(m_kz), Utf8(m_sum_kpi), Utf8(m_n3p));
    // The derived KZ shows in the field, even while the field is read-only.
    if (kz != Utf8(m_kz))
        m_kz->SetValue(wxString::FromUTF8(kz));
    // KZ is the settled value, not the text first typed. The empty fifth place is where an SRS
    // list keeps its block sampling answer.
    const ListDefinition row = {
        Utf8(m_list_id), kListTypeThreeP, Utf8(m_n),   kz, "",
        Utf8(m_sum_kpi), Utf8(m_max_kpi), Utf8(m_n3p),
    };
    // KZ comes from the field in "KZ Only", else from the two figures: of
    // those, the one to fill is the sample count while it gives no KZ at
    // all (empty or not above 0), else the KPI sum.
    const bool kz_typed = m_kz->IsEditable();
    // strtod gives 0 for an empty text, so "" and "0" both count as no samples, while "50" does
    // not.
    const bool no_samples = std::strtod(Utf8(m_n3p).c_str(), nullptr) <= 0;
    // Each case reports on the same column and differs in the field and wording. With a sum of 10
    // and 50 samples KZ would be 0.2, below 1, and the sum is named; with the sample count empty,
    // that field is named instead.
    const EntryField kz_field =
        kz_typed     ? EntryField{COL_FREQ_KZ, m_kz, "\"Desired KZ\" (at least 1)"}
        : no_samples ? EntryField{COL_FREQ_KZ, m_n3p,
                                  "\"Desired Number of 3P Samples\": KZ is the \"Expected Sum of "
                                  "the KPI's\" divided by it, and must be at least 1"}
                     : EntryField{COL_FREQ_KZ, m_sum_kpi,
                                  "\"Expected Sum of the KPI's\": KZ is it divided by the "
                                  "\"Desired Number of 3P Samples\", and must be at least 1"};
    // The sum and the sample count may appear twice, once as the source of KZ and once for their
    // own columns. A refusal leaves the project untouched, but a derived KZ already shows in its
    // field.
    if (refuse_unwritable(this, row,
                          {{COL_LIST_ID, m_list_id, "\"Random Number List ID\""},
                           {COL_N, m_n, "\"Number of Samples in Random Number List\""},
                           kz_field,
                           {COL_SUM_KPI, m_sum_kpi, "\"Expected Sum of the KPI's\""},
                           {COL_MAX_KPI, m_max_kpi, "\"Expected Maximum KPI Value\""},
                           {COL_N3P, m_n3p, "\"Desired Number of 3P Samples\""}}))
        return;
    if (const int added = m_project.TakeList(row))
        m_added->SetLabel(added_note(m_list_id->GetValue(), added));
}

// Empties the closed fields too, so a derived KZ goes as well. The value mode stays, and with it
// which fields are open.
void ThreePPage::OnReset(wxCommandEvent&) {
    m_list_id->SetValue(wxEmptyString);
    m_n->SetValue(wxEmptyString);
    m_kz->SetValue(wxEmptyString);
    m_sum_kpi->SetValue(wxEmptyString);
    m_max_kpi->SetValue(wxEmptyString);
    m_n3p->SetValue(wxEmptyString);
}
