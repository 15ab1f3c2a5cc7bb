#include "app/report_dialog_ui.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

ReportDialog::ReportDialog(wxWindow* parent, const wxString& title, const wxString& headline,
                           const wxString& report)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_report = new wxTextCtrl(this, wxID_ANY, report, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    m_report->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    wxButton* copy = new wxButton(this, wxID_COPY, "&Copy");
    wxButton* close = new wxButton(this, wxID_OK, "Close");
    close->SetDefault();
    copy->Bind(wxEVT_BUTTON, &ReportDialog::OnCopy, this);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(copy, 0, wxALL, FromDIP(5));
    buttons->Add(close, 0, wxALL, FromDIP(5));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, headline), 0, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(m_report, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(3));
    SetSizer(sizer);
    SetSize(FromDIP(wxSize(720, 400)));
    CentreOnParent();
}

wxString ReportDialog::GetReport() const {
    return m_report->GetValue();
}

bool ReportDialog::CopyReport() {
    wxClipboardLocker locker;
    if (!locker)
        return false;
    return wxTheClipboard->SetData(new wxTextDataObject(m_report->GetValue()));
}

void ReportDialog::OnCopy(wxCommandEvent&) {
    CopyReport();
}
