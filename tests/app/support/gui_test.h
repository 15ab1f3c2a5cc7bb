#pragma once

// Shared helpers of the GUI tests. Every test runs inside the real wx event
// loop of a GUI application started under a virtual display; wx assertions
// and unexpected modal dialogs become test failures.

#include <functional>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/wx.h>

#include "window_controls.h"

class MyFrame;

namespace gui_test {

// Processes events until `done` holds; false when `timeout_ms` runs out first.
bool WaitFor(const std::function<bool()>& done, int timeout_ms = 5000);

// A main window built as the application builds it, shown, raised and
// focused, ready for simulated input.
MyFrame* NewMainWindow();

// Destroys a window and lets the toolkit finish with it.
void DestroyWindow(wxWindow* window);

// Gives `window` the keyboard focus and waits until it has it.
bool FocusOn(wxWindow* window);

// Types `text` at the end of `field` with real key events and waits until
// the field has handled all of them.
bool TypeInto(wxTextCtrl* field, const char* text);

// A click on `button`, as the button itself reports it.
void Click(wxButton* button);

// The user's choice of item `n`: on GTK a selection set by the program sends
// no event, so the event the toolkit sends for a click follows it, and only
// when the selection changes (as for a click).
void Choose(wxRadioBox* box, int n);

// A real mouse click on item `n` of `box`; true once the box has reported
// the click (GTK reports a click on the item already chosen too).
bool ClickRadioItem(wxRadioBox* box, int n);

// A command of the frame's own menus, as the toolkit delivers it.
void MenuCommand(wxFrame* frame, int id);

// The same text as a std::string, for readable failure messages.
std::string Str(const wxString& text);

// Expects one message box with exactly this text, caption and icon, and
// answers it with `answer` (wxOK, wxYES, wxNO, wxCANCEL).
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    ExpectMessageBox(const wxString& message, const wxString& caption, long icon, int answer);

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;
    wxString GetDefaultDescription() const override;

private:
    wxString m_message;
    wxString m_caption;
    long m_icon;
    int m_answer;
};

// Presses Cancel on the first progress dialog as soon as it shows, while the
// work still goes on.
class CancelProgress : public wxEventFilter {
public:
    CancelProgress();
    ~CancelProgress() override;
    int FilterEvent(wxEvent& event) override;
    bool cancelled = false;
    wxString seen_title;
};

// A test fixture owning one fresh main window.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    MyFrame* frame = nullptr;
    window_controls::Controls ui; // the frame's controls, found by window id
};

} // namespace gui_test
