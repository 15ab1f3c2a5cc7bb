#pragma once

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

// A resizable dialog that shows a report: a table of figures in a
// fixed-pitch font, its columns kept (scrolled sideways when the screen is
// narrower than the table), and below it the notes (totals, warnings,
// differences), which wrap to the dialog's width, so that no sentence runs
// beyond what the dialog shows. A button copies the whole report.
class ReportDialog : public wxDialog {
public:
    // `headline`'s lines (a sentence, a path) wrap too; `table` may be empty.
    ReportDialog(wxWindow* parent, const wxString& title, const wxString& headline,
                 const wxString& table, const wxString& notes);

    // The table, then the notes, as the report reads in a terminal.
    wxString GetReport() const;
    // The headline as given, before it is broken to the dialog's width.
    const wxString& GetHeadline() const { return m_headline; }
    // Puts the report on the clipboard; false when the clipboard is busy.
    bool CopyReport();

private:
    void OnCopy(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    // Breaks the headline to the width it has, at blanks where a line has
    // them and anywhere in a word (a long path) wider than that.
    void WrapHeadline();

    wxString m_headline;
    wxString m_report; // the table, then the notes, each line ended
    wxStaticText* m_heading = nullptr;
    wxTextCtrl* m_table = nullptr; // null without a table
    wxTextCtrl* m_notes = nullptr;
    int m_wrapped_at = -1;
};

// `text` with every word wider than `width` pixels, as `window` draws it,
// broken into pieces that fit.
wxString break_long_words(wxWindow* window, const wxString& text, int width);

// A report's text box with scrollbars that stay on screen while the text
// is wider or longer than the box, where the platform would otherwise show
// thin ones only while the pointer moves over it, and with a small margin
// inside its frame.
void prepare_report_box(wxTextCtrl* text);
