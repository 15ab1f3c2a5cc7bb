/*
 * Builds the page of output choices and carries them between its controls and a RememberedOutput.
 * The constructor makes the controls, lays them out in rows and binds the option controls to
 * OnOption, so that a change by the user runs through ChosenOutput into save_output_settings.
 * ShowOutput goes the other way and fills the controls. Both directions work by position, so the
 * order of the choices given to a control is part of their meaning. SayListsToWrite and
 * ShowWritten let the frame report on a run.
 */
#include "app/output_page.h"

#include <algorithm>

#include <wx/wx.h>

#include "app/option_box_gap.h"
#include "app/page_controls.h"
#include "app/path_text_ui.h"
#include "app/settings_ui.h"
#include "app/window_ids.h"
#include "documents/document_form.h"

OutputPage::OutputPage(wxWindow* notebook)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle) {
    CapFontSize(this, kPageFontPointsMax);
    const wxArrayString yes_no = Choices({"Yes", "No"});
    m_page_layout =
        NewRadioBox(this, ID_PAGE_LAYOUT, "Page Layout", Choices({"Portrait", "Landscape"}), 0);
    m_color_text = NewRadioBox(this, ID_COLOR_TEXT, "Color Text", yes_no, 0);
    m_writing_space = NewRadioBox(this, ID_WRITING_SPACE, "Writing Space (3P)?", yes_no, 0);
    // The names stand in the order of kFontSizeChoices, because ChosenOutput uses the chosen
    // position as an index into that table. They are written out one by one, so a longer table
    // needs its new names added here.
    m_font_size = NewRadioBox(
        this, ID_FONT_SIZE, "Font Size",
        Choices({kFontSizeChoices[0].name, kFontSizeChoices[1].name, kFontSizeChoices[2].name}), 0);
    m_obscure = NewRadioBox(this, ID_OBSCURE, "Obscure Numbers?", yes_no, 0);
    m_generate_output = new wxButton(this, ID_GENERATE_OUTPUT, "Generate Output!");
    m_print = new wxButton(this, ID_PRINT, "Print...");
    m_output_path = new wxTextCtrl(this, ID_OUTPUT_PATH, wxEmptyString);
    m_open_document = new wxButton(this, ID_OPEN_DOCUMENT, "Open");
    m_open_document->SetToolTip("Open the document just written in its usual program");
    // There is nothing to open until ShowWritten names a document and enables this.
    m_open_document->Disable();
    wxStaticText* paper_label = new wxStaticText(this, wxID_ANY, "PDF paper:");
    // The order must match the values of PaperChoice: ChosenOutput casts the position to that
    // type, and ShowOutput casts it back.
    m_pdf_paper = new wxChoice(this, ID_PDF_PAPER, wxDefaultPosition, wxDefaultSize,
                               Choices({"as the system says", "Letter", "A4"}));
    m_pdf_paper->SetSelection(0);
    m_sheet_code = new wxCheckBox(this, ID_SHEET_CODE, "QR code on each PDF sheet");
    m_sheet_code->SetValue(true);
    m_sheet_code->SetToolTip("A code naming the page (seed, list, options, page number and a "
                             "digest of its text), so a sheet can be checked against its list");
    wxButton* check_sheets = new wxButton(this, ID_CHECK_SHEETS, "Check Scanned Sheets...");
    check_sheets->SetToolTip("Read the codes of printed sheets in a scan or photo and hold "
                             "each sheet's entries against the genuine page");
    m_output_lists = new wxStaticText(this, ID_OUTPUT_LISTS, wxEmptyString);
    m_output_text =
        new wxTextCtrl(this, ID_OUTPUT_TEXT, "This is where the output will be displayed...",
                       wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_RICH | wxHSCROLL);

    m_page_layout->SetSelection(0);
    m_color_text->SetSelection(0);
    m_writing_space->SetSelection(0);
    m_font_size->SetSelection(1);
    SetTextMinSize(m_generate_output, wxSize(-1, 20));
    SetTextMinSize(m_print, wxSize(-1, 20));
    SetTextMinSize(m_open_document, wxSize(-1, 20));
    SetTextMinSize(check_sheets, wxSize(-1, 20));
    // Narrower than the 325 it once had, so that "Print..." fits beside it;
    // it takes what the row leaves.
    SetTextMinSize(m_output_path, wxSize(120, 20));

    // The titles grow with the desktop's font scale, which FromDIP does not
    // follow: the gap grows with the font too.
    const int box_gap = std::max(FromDIP(option_box_gap()), GetCharWidth() / 2);
    wxBoxSizer* options_row = new wxBoxSizer(wxHORIZONTAL);
    for (wxRadioBox* option :
         {m_page_layout, m_color_text, m_writing_space, m_font_size, m_obscure}) {
        // wxEXPAND gives the boxes one common height. The last box gets no gap, since nothing
        // follows it in the row.
        options_row->Add(option, 0, wxEXPAND | (option != m_obscure ? wxRIGHT : 0), box_gap);
    }
    wxBoxSizer* generate_row = new wxBoxSizer(wxHORIZONTAL);
    generate_row->Add(m_generate_output, 0, wxALL, FromDIP(5));
    generate_row->Add(m_print, 0, wxALL, FromDIP(5));
    generate_row->Add(m_output_path, 1, wxALL, FromDIP(5));
    generate_row->Add(m_open_document, 0, wxALL, FromDIP(5));
    wxBoxSizer* paper_row = new wxBoxSizer(wxHORIZONTAL);
    paper_row->Add(paper_label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(5));
    paper_row->Add(m_pdf_paper, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(5));
    paper_row->Add(m_sheet_code, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(15));
    wxBoxSizer* sheets_row = new wxBoxSizer(wxHORIZONTAL);
    sheets_row->Add(check_sheets, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(5));
    wxBoxSizer* output_sizer = new wxBoxSizer(wxVERTICAL);
    output_sizer->Add(options_row, 0, wxLEFT, FromDIP(5));
    output_sizer->Add(generate_row, 0, wxEXPAND, 0);
    output_sizer->Add(m_output_lists, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(5));
    output_sizer->Add(paper_row, 0, 0, 0);
    output_sizer->Add(sheets_row, 0, 0, 0);
    // With proportion 1 the text area takes the height that the rows above leave.
    output_sizer->Add(m_output_text, 1, wxEXPAND | wxALL, FromDIP(5));
    SetSizer(output_sizer);

    // Only the choices are bound here. A button press is a command event, which travels up through
    // the parent windows until a handler takes it.
    for (wxRadioBox* option :
         {m_page_layout, m_color_text, m_writing_space, m_font_size, m_obscure})
        option->Bind(wxEVT_RADIOBOX, &OutputPage::OnOption, this);
    m_pdf_paper->Bind(wxEVT_CHOICE, &OutputPage::OnOption, this);
    m_sheet_code->Bind(wxEVT_CHECKBOX, &OutputPage::OnOption, this);
}

// Saves the whole set of choices, whichever one changed. Skip lets the event go on to other
// handlers.
void OutputPage::OnOption(wxCommandEvent& event) {
    save_output_settings(ChosenOutput());
    event.Skip();
}

void OutputPage::SayListsToWrite(const wxString& text) {
    m_output_lists->SetLabel(text);
    // Wrap puts line breaks into the label itself, so each call starts from the fresh text set
    // above. The 10 taken off are the sizer's border of 5 on the left and 5 on the right.
    m_output_lists->Wrap(GetClientSize().x - FromDIP(10));
    // The wrapped text may have more or fewer lines than before, so the rows below it have to
    // move.
    Layout();
}

void OutputPage::ShowWritten(const wxString& path) {
    m_output_path->SetValue(path);
    m_open_document->Enable();
    m_open_document->SetToolTip("Open the document just written in " + document_program(path));
}

// Goes by the path alone and does not look into the file; whatever is not PDF counts as a word
// processor's.
wxString document_program(const wxString& path) {
    return format_for_path(path_bytes(path)) == DocumentFormat::Pdf ? "a PDF viewer"
                                                                    : "a word processor";
}

// The Output page's choices as the core names them: the window reads and
// sets the positions of its radio boxes here (the settings keep the same
// positions, settings_ui.cpp). Every yes/no box has "Yes" first.

namespace {

// Position 0 is "Yes". A box with nothing selected reports -1 and so counts as "No".
bool says_yes(const wxRadioBox* box) {
    return box->GetSelection() == 0;
}

int yes_no_position(bool yes) {
    return yes ? 0 : 1;
}

} // namespace

RememberedOutput OutputPage::ChosenOutput() const {
    RememberedOutput output;
    OutputOptions& o = output.options;
    o.layout = m_page_layout->GetSelection() == 1 ? PageLayout::Landscape : PageLayout::Portrait;
    const int font_place = m_font_size->GetSelection();
    // With no valid selection the font size stays as OutputOptions starts it, and the table is not
    // read out of range.
    if (font_place >= 0 && font_place < kFontSizeCount)
        o.font_size = kFontSizeChoices[font_place].size;
    o.coloured = says_yes(m_color_text);
    o.writing_space = says_yes(m_writing_space);
    o.obscured = says_yes(m_obscure);
    output.paper = static_cast<PaperChoice>(m_pdf_paper->GetSelection());
    // The choice and the paper it leads to are both kept: the first to show the control again, the
    // second for the document.
    o.paper = paper_for_choice(output.paper);
    o.sheet_code = m_sheet_code->GetValue();
    return output;
}

// Setting these controls from code sends no command events, so OnOption does not run and nothing
// is saved. The paper control is set from output.paper, the choice itself, not from the paper
// derived from it.
void OutputPage::ShowOutput(const RememberedOutput& output) {
    const OutputOptions& o = output.options;
    m_page_layout->SetSelection(o.layout == PageLayout::Landscape ? 1 : 0);
    m_font_size->SetSelection(font_size_place(o.font_size));
    m_color_text->SetSelection(yes_no_position(o.coloured));
    m_writing_space->SetSelection(yes_no_position(o.writing_space));
    m_obscure->SetSelection(yes_no_position(o.obscured));
    m_pdf_paper->SetSelection(static_cast<int>(output.paper));
    m_sheet_code->SetValue(o.sheet_code);
}
