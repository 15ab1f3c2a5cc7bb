#include "app/report_dialog_ui.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/tokenzr.h>

#include <algorithm>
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
    wxStaticText* heading = new wxStaticText(this, wxID_ANY, headline);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(heading, 0, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(m_report, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(3));
    SetSizer(sizer);

    // As wide as the longest line of the report (a warning, a difference)
    // and of the headline, so that none is cut, as far as the screen allows;
    // beyond that the report scrolls and the headline wraps.
    const int margins = FromDIP(16) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) +
                        FromDIP(16); // the report's own frame and padding
    int widest = 0;
    {
        wxClientDC dc(m_report);
        dc.SetFont(m_report->GetFont());
        for (const wxString& line : wxSplit(report, '\n', '\0'))
            widest = std::max(widest, dc.GetTextExtent(line).x);
        dc.SetFont(heading->GetFont());
        for (const wxString& line : wxSplit(headline, '\n', '\0'))
            widest = std::max(widest, dc.GetTextExtent(line).x);
    }
    const int display = wxDisplay::GetFromWindow(parent ? parent : this);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    wxSize size = FromDIP(wxSize(720, 400));
    size.x = std::min(std::max(size.x, widest + margins), screen.width * 9 / 10);
    size.y = std::min(size.y, screen.height * 9 / 10);
    heading->Wrap(size.x - FromDIP(16));
    SetSize(size);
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
