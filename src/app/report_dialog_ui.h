#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

// A resizable dialog that shows a report in a fixed-pitch font, so its table
// stays aligned, with a button that copies the report to the clipboard.
class ReportDialog : public wxDialog {
public:
    ReportDialog(wxWindow* parent, const wxString& title, const wxString& headline,
                 const wxString& report);

    wxString GetReport() const;
    // Puts the report on the clipboard; false when the clipboard is busy.
    bool CopyReport();

private:
    void OnCopy(wxCommandEvent& event);

    wxTextCtrl* m_report = nullptr;
};
