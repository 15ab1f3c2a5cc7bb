/*
 * Drives the main window from inside the running wx event loop, either with simulated pointer and
 * key input or with events built by hand. Simulated input comes back later through the event
 * queue, so those helpers poll with WaitFor; a hand-built event has been handled by the time its
 * helper returns. The fixture makes a window, looks up its controls, and destroys the window after
 * the test. The message box and progress dialog classes act on dialogs while the code that opened
 * them is still running.
 */
#include "gui_test.h"

#include <algorithm>
#include <cstring>

#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/my_frame.h"

namespace gui_test {

namespace {

void ProcessPending() {
    // Yield(true): a nested call (from inside a modal loop) is harmless.
    wxTheApp->Yield(true);
    // Keeps the polling loop from using a whole core while it waits for the display to answer.
    wxMilliSleep(2);
}

} // namespace

// The condition is tested before any event is processed, so one that already holds costs nothing.
// It is asked twice in a row at the timeout, so it should have no side effects. The clock is read
// only between rounds: a slow handler can overrun the limit.
bool WaitFor(const std::function<bool()>& done, int timeout_ms) {
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeout_ms)
            return done();
        ProcessPending();
    }
    return true;
}

MyFrame* NewMainWindow() {
    MyFrame* frame = new MyFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_FRAME_STYLE);
    wxTheApp->SetTopWindow(frame);
    frame->Show(true);
    frame->Raise();
    // EXPECT, not ASSERT: GoogleTest's ASSERT macros need a void function, and the caller must
    // still get the frame to destroy it.
    EXPECT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }))
        << "the main window never appeared";
    // Without a window manager the keyboard follows the pointer: keep the
    // pointer over the new window. A window manager may move a window after
    // it shows: if the pointer has not got there, aim again at where the
    // window is now, on the screen.
    wxUIActionSimulator sim;
    wxRect rect;
    wxPoint over;
    bool arrived = false;
    for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
        rect = frame->GetScreenRect();
        const wxRect screen = wxGetClientDisplayRect();
        // The middle of the top edge, 8 pixels down: a window at (100, 50) and 800 wide gives
        // (500, 58).
        over = wxPoint(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + 8);
        // The pointer cannot leave the screen, so an unclamped target outside it would never
        // compare equal below.
        over.x = std::clamp(over.x, screen.GetLeft(), screen.GetRight());
        over.y = std::clamp(over.y, screen.GetTop(), screen.GetBottom());
        sim.MouseMove(over);
        arrived = WaitFor([&] { return wxGetMousePosition() == over; }, 2000);
    }
    EXPECT_TRUE(arrived) << "the pointer is at " << wxGetMousePosition().x << ","
                         << wxGetMousePosition().y << ", not over the window at " << rect.x << ","
                         << rect.y << " (" << rect.width << "x" << rect.height << ")";
    return frame;
}

void DestroyWindow(wxWindow* window) {
    if (wxTheApp->GetTopWindow() == window)
        wxTheApp->SetTopWindow(nullptr);
    // A top-level window's Destroy only queues the deletion for idle time. The weak reference
    // turns null once the object is gone, so the wait never touches a dead pointer.
    wxWeakRef<wxWindow> alive(window);
    window->Destroy();
    WaitFor([&] { return !alive; });
}

bool FocusOn(wxWindow* window) {
    window->SetFocus();
    return WaitFor([window] { return wxWindow::FindFocus() == window; });
}

bool TypeInto(wxTextCtrl* field, const char* text) {
    if (!FocusOn(field))
        return false;
    field->SetInsertionPointEnd();
    // Every key comes up again, whether the field's filter took its
    // character or not: count them.
    size_t released = 0;
    // Kept in a variable because Unbind must be given the same functor object that Bind got. Skip
    // lets the field's own handling of the key go on.
    auto count = [&released](wxKeyEvent& event) {
        ++released;
        event.Skip();
    };
    field->Bind(wxEVT_KEY_UP, count);
    wxUIActionSimulator sim;
    const bool sent = sim.Text(text);
    // strlen counts bytes, so the text should be plain ASCII: "120" waits for three releases, and
    // an empty text for none.
    const bool arrived = WaitFor([&] { return released >= std::strlen(text); });
    // The handler refers to a local counter, so it must be gone before this function returns, also
    // after a timeout.
    field->Unbind(wxEVT_KEY_UP, count);
    return sent && arrived;
}

bool ClickRadioItem(wxRadioBox* box, int n) {
    // The toolkit knows where each item lies; find the middle of item n.
    const wxRect rect = box->GetScreenRect();
    long x_sum = 0, y_sum = 0, points = 0;
    // Samples every second pixel and averages the hits: columns 10, 12 and 14 sum to 36, and 36 /
    // 3 aims at 12.
    for (int y = rect.GetTop(); y <= rect.GetBottom(); y += 2)
        for (int x = rect.GetLeft(); x <= rect.GetRight(); x += 2)
            if (box->GetItemFromPoint(wxPoint(x, y)) == n) {
                x_sum += x;
                y_sum += y;
                ++points;
            }
    // No point belongs to item n, for example when the index is out of range; returning here also
    // avoids dividing by zero.
    if (points == 0)
        return false;
    int events = 0;
    auto count = [&events](wxCommandEvent& event) {
        ++events;
        event.Skip();
    };
    box->Bind(wxEVT_RADIOBOX, count);
    wxUIActionSimulator sim;
    sim.MouseMove(static_cast<int>(x_sum / points), static_cast<int>(y_sum / points));
    sim.MouseClick();
    const bool reported = WaitFor([&events] { return events > 0; });
    box->Unbind(wxEVT_RADIOBOX, count);
    return reported;
}

// Runs the handlers synchronously, on the button first and then up its parents. The pointer and
// the focus stay where they are, and whether the button is enabled is not checked.
void Click(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void Choose(wxRadioBox* box, int n) {
    if (box->GetSelection() == n)
        return;
    // Set before the event goes out, so that a handler reading the box and one reading the event
    // see the same item.
    box->SetSelection(n);
    wxCommandEvent chosen(wxEVT_RADIOBOX, box->GetId());
    chosen.SetEventObject(box);
    chosen.SetInt(n);
    chosen.SetString(box->GetString(n));
    box->ProcessWindowEvent(chosen);
}

void MenuCommand(wxFrame* frame, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
}

std::string Str(const wxString& text) {
    return text.utf8_string();
}

ExpectMessageBox::ExpectMessageBox(const wxString& message, const wxString& caption, long icon,
                                   int answer)
    : m_message(message), m_caption(caption), m_icon(icon), m_answer(answer) {}

// The checks do not stop the function, so a box with the wrong text still gets its answer and the
// run goes on. The answer is translated from a wxYES-style flag to the wxID_ value a modal dialog
// returns; wxOK and any unlisted value give wxID_OK.
int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const {
    EXPECT_EQ(Str(m_message), Str(dialog->GetMessage()));
    EXPECT_EQ(Str(m_caption), Str(dialog->GetTitle()));
    // The style also carries the button flags; the mask leaves the icon alone, so wxYES_NO |
    // wxICON_QUESTION compares as wxICON_QUESTION.
    const long icons = wxICON_EXCLAMATION | wxICON_HAND | wxICON_QUESTION | wxICON_INFORMATION;
    EXPECT_EQ(m_icon, dialog->GetMessageDialogStyle() & icons) << "icon of " << Str(m_message);
    switch (m_answer) {
    case wxYES:
        return wxID_YES;
    case wxNO:
        return wxID_NO;
    case wxCANCEL:
        return wxID_CANCEL;
    default:
        return wxID_OK;
    }
}

wxString ExpectMessageBox::GetDefaultDescription() const {
    return "message box \"" + m_message + "\"";
}

void MainWindowTest::SetUp() {
    frame = NewMainWindow();
    ui = window_controls::Controls(frame);
}

// A test that destroys the window itself must set frame to null, or it would be destroyed again
// here.
void MainWindowTest::TearDown() {
    if (frame)
        DestroyWindow(frame);
}

CancelProgress::CancelProgress() {
    wxEvtHandler::AddFilter(this);
}

CancelProgress::~CancelProgress() {
    wxEvtHandler::RemoveFilter(this);
}

int CancelProgress::FilterEvent(wxEvent& event) {
    auto* dialog = dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject());
    if (dialog && !cancelled && dialog->IsShown()) {
        // Set before the event is sent: handling it may bring more of the dialog's events through
        // this filter before ProcessEvent returns.
        cancelled = true;
        seen_title = dialog->GetTitle();
        // As the Cancel button would, while the work is still going on.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        dialog->GetEventHandler()->ProcessEvent(cancel);
    }
    // Lets the event that was seen go on to its normal handlers.
    return Event_Skip;
}

} // namespace gui_test
