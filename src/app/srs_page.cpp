/*
 * Builds the page where a simple random sampling list is typed in, and hands the finished list to
 * the project. The constructor makes the controls, lays them out and binds the buttons; the
 * entries are read when Add is pressed. OnAdd gathers them into one row, has refuse_unwritable
 * judge it, then offers it to the ListTaker, which is held by reference and must outlive the page.
 */
#include "app/srs_page.h"

#include "app/list_entry.h"
#include "app/page_controls.h"
#include "app/window_ids.h"
#include "sampling/list_parameters.h"

SrsPage::SrsPage(wxWindow* notebook, ListTaker& project, const wxValidator& id_filter,
                 const wxValidator& number_filter)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle),
      m_project(project) {
    CapFontSize(this, kPageFontPointsMax);
    // Creation order is the Tab order.
    m_list_id = NewEntryField(this, ID_SRS_LIST_ID, id_filter);
    m_n = NewEntryField(this, ID_SRS_N, number_filter);
    m_frequency = NewEntryField(this, ID_SRS_FREQUENCY, number_filter);
    m_block_sampling =
        NewRadioBox(this, ID_SRS_BLOCK_SAMPLING, "Block Sampling?", Choices({"Yes", "No"}), 1);
    m_add = new wxButton(this, ID_SRS_ADD, "Add List to Project");
    m_reset = new wxButton(this, ID_SRS_RESET, "Reset");
    for (wxTextCtrl* field : {m_list_id, m_n, m_frequency})
        SetTextMinSize(field, kEntryFieldMinSize, kFieldFigures);
    // Position 0 is "Yes", which ChosenSelection reads as block sampling, so that is what a fresh
    // page adds.
    m_block_sampling->SetSelection(0);

    // The grid fills row by row: three labels, then three fields. Label and field pair up by the
    // order of the Add calls alone, so the two runs must keep the same order.
    wxGridSizer* grid = new wxGridSizer(2, 3, 0, 0);
    grid->Add(NewLabel(this, "Random Number List ID"), 0, kGridLabelFlags, FromDIP(kLabelGap));
    grid->Add(NewLabel(this, "Number of Samples\nin Random Number List"), 0, kGridLabelFlags,
              FromDIP(kLabelGap));
    grid->Add(NewLabel(this, "Frequency"), 0, kGridLabelFlags, FromDIP(kLabelGap));
    grid->Add(m_list_id, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    grid->Add(m_n, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    grid->Add(m_frequency, 0, wxALIGN_CENTER | wxALL, FromDIP(5));

    wxBoxSizer* block_row = new wxBoxSizer(wxHORIZONTAL);
    block_row->Add(m_block_sampling, 0, wxEXPAND | wxALL, FromDIP(5));
    wxBoxSizer* block_box = new wxBoxSizer(wxVERTICAL);
    block_box->Add(block_row, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Reset stands left of Add, yet Tab reaches Add first, since it was created first.
    buttons->Add(m_reset, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    buttons->Add(m_add, 0, wxALIGN_CENTER | wxALL, FromDIP(5));
    wxBoxSizer* lower = new wxBoxSizer(wxVERTICAL);
    lower->Add(block_box, 0, wxEXPAND, 0);
    lower->Add(buttons, 1, wxALIGN_CENTER_HORIZONTAL, 0);

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxLEFT, FromDIP(5));
    column->Add(lower, 0, wxEXPAND | wxALL, 0);
    // Under everything else, so that its text never moves a control.
    m_added = new wxStaticText(this, wxID_ANY, wxEmptyString);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 0, 0, 0);
    sizer->Add(m_added, 0, wxLEFT | wxRIGHT, FromDIP(10));
    SetSizer(sizer);

    m_add->Bind(wxEVT_BUTTON, &SrsPage::OnAdd, this);
    m_reset->Bind(wxEVT_BUTTON, &SrsPage::OnReset, this);
    // The choice is read when a list is added.
    m_block_sampling->Bind(wxEVT_RADIOBOX, [](wxCommandEvent&) {});
}

// "Block Sampling?" offers "Yes", then "No".
Selection SrsPage::ChosenSelection() const {
    return m_block_sampling->GetSelection() == 0 ? Selection::Block : Selection::Independent;
}

void SrsPage::OnAdd(wxCommandEvent&) {
    // The values go in by position, numbers as the text typed. The last three places hold the
    // figures ThreePPage::OnAdd fills; this kind of list leaves them empty.
    const ListDefinition row = {
        m_list_id->GetValue().utf8_string(),
        kListTypeSrs,
        m_n->GetValue().utf8_string(),
        m_frequency->GetValue().utf8_string(),
        // The answer as the file keeps it, whatever the box's label says.
        freq_card_word(ChosenSelection()),
        "",
        "",
        "",
    };
    // A refusal ends here, before the project is touched. The frequency goes under the column that
    // holds KZ for a 3P list.
    if (refuse_unwritable(this, row,
                          {{COL_LIST_ID, m_list_id, "\"Random Number List ID\""},
                           {COL_N, m_n, "\"Number of Samples in Random Number List\""},
                           {COL_FREQ_KZ, m_frequency, "\"Frequency\" (at least 1)"}}))
        return;
    // A result of 0 leaves the earlier note standing; the entries stay in either case.
    if (const int added = m_project.TakeList(row))
        m_added->SetLabel(added_note(m_list_id->GetValue(), added));
}

// The "Block Sampling?" answer and the note of the last list added are kept.
void SrsPage::OnReset(wxCommandEvent&) {
    m_list_id->SetValue(wxEmptyString);
    m_n->SetValue(wxEmptyString);
    m_frequency->SetValue(wxEmptyString);
}
