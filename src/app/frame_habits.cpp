// What a desktop program is expected to do besides its work: a title that
// names the project and marks unsaved changes, and Enter on a list page
// adds the list.

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/my_frame.h"
#include "app/output_page.h"
#include "app/project_title.h"
#include "app/settings_ui.h"
#include "app/srs_page.h"
#include "app/three_p_page.h"

void MyFrame::OnIdle(wxIdleEvent& event) {
    // Every change of the project passes through the event loop, so the
    // title catches up with it here, whichever handler made it.
    const wxString title = project_title(m_project_path, m_project.unsaved());
    if (GetTitle() != title)
        SetTitle(title);
    event.Skip();
}

// Whether `window` is the project table or one of its parts.
bool MyFrame::InTable(const wxWindow* window) const {
    for (; window; window = window->GetParent())
        if (window == m_table)
            return true;
    return false;
}

void MyFrame::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Ctrl+PgUp and Ctrl+PgDn, Ctrl+Shift+Tab and Ctrl+Tab turn the pages
    // wherever the cursor is: the table would move its cursor, the strip
    // above lies outside the notebook that otherwise sees them, and both
    // toolkits take Ctrl+Tab in a field for a plain Tab to the next field.
    const int modifiers = event.GetModifiers();
    if ((key == WXK_PAGEUP || key == WXK_PAGEDOWN) && modifiers == wxMOD_CONTROL) {
        m_notebook->AdvanceSelection(key == WXK_PAGEDOWN);
        return;
    }
    if (key == WXK_TAB &&
        (modifiers == wxMOD_CONTROL || modifiers == (wxMOD_CONTROL | wxMOD_SHIFT))) {
        m_notebook->AdvanceSelection(modifiers == wxMOD_CONTROL);
        return;
    }
    if (key == WXK_TAB && !event.ControlDown() && !event.AltDown() &&
        InTable(wxWindow::FindFocus()) && !m_table->IsCellEditControlShown()) {
        // The table moves between its cells with Tab; from its last cell
        // (or an empty table, which has none) Tab goes on to the buttons
        // under it, as it does everywhere else.
        const bool forward = !event.ShiftDown();
        const int column = m_table->GetGridCursorCol();
        const bool at_end = ListCount() == 0 || column < 0 ||
                            (forward ? column >= m_table->GetNumberCols() - 1 : column <= 0);
        if (at_end && m_table->Navigate(forward ? wxNavigationKeyEvent::IsForward
                                                : wxNavigationKeyEvent::IsBackward))
            return;
    }
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    // Enter in an entry field of a list page presses that page's add
    // button, as a dialog's default button would be pressed.
    const wxWindow* focus = wxWindow::FindFocus();
    wxButton* add = nullptr;
    if (focus && dynamic_cast<const wxTextCtrl*>(focus)) {
        if (focus->GetParent() == m_srs_page)
            add = m_srs_page->AddButton();
        else if (focus->GetParent() == m_three_p_page)
            add = m_three_p_page->AddButton();
    }
    if (!add) {
        event.Skip();
        return;
    }
    wxCommandEvent press(wxEVT_BUTTON, add->GetId());
    press.SetEventObject(add);
    add->ProcessWindowEvent(press);
}

void MyFrame::RestoreSettings() {
    m_output_page->ShowOutput(load_output_settings());
    // Set now, where no window manager moves the window, and again once it
    // shows (PlaceFirstWindow): a window manager frames the first window at
    // a size of its own, which the toolkit then takes.
    if (load_window_place(m_kept_place))
        SetSize(m_kept_place);
    else
        m_kept_place = wxRect();
    m_awaits_first_place = true;
}

// GTK maps a process's first window before it has its size, so the window
// manager places what it takes for a tiny window: its corner lands in the
// screen's middle and, on a small screen with large fonts, the buttons below
// the screen's edge; a place set before it shows is lost. Once it shows, it
// goes to the place kept from the last run, or with none it is centred at
// its size.
namespace {

// Milliseconds a window manager takes to move a window to its place.
constexpr int kPlacedSettles = 300;
// Milliseconds within which a window manager on a busy machine may still
// move the window away from its kept place.
constexpr int kKeptPlaceSettles = 3000;

} // namespace

void MyFrame::PlaceFirstWindow() {
    if (!IsShownOnScreen())
        return;
    if (!m_awaits_first_place) {
        // The window manager may answer the first frame's size and place
        // after the kept ones were set (late on a busy machine), and the
        // toolkit takes that answer: the kept place is set again while the
        // window settles.
        wxSize kept = m_kept_place.GetSize();
        kept.IncTo(GetMinSize()); // what the window can take at this font size
        if (!m_kept_place.IsEmpty() && wxGetUTCTimeMillis() < m_settled_by &&
            (GetSize() != kept || GetPosition() != m_kept_place.GetPosition()))
            SetSize(m_kept_place);
        return;
    }
    const wxSize size = GetSize();
    const wxSize least = GetMinSize();
    if (size.x < least.x || size.y < least.y)
        return;
    m_awaits_first_place = false;
    if (m_kept_place.IsEmpty()) {
        CentreOnScreen();
    } else {
        m_settled_by = wxGetUTCTimeMillis() + kKeptPlaceSettles;
        SetSize(m_kept_place);
    }
    // The window manager moves the window a moment later; a dialog shown
    // before then is centred on where the window was.
    if (!m_when_placed.empty()) {
        m_placed_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            std::vector<std::function<void()>> actions;
            actions.swap(m_when_placed);
            for (std::function<void()>& action : actions)
                action();
        });
        m_placed_timer.StartOnce(kPlacedSettles);
    }
}

void MyFrame::WhenPlaced(std::function<void()> action) {
    if (m_awaits_first_place && IsShown())
        m_when_placed.push_back(std::move(action));
    else
        CallAfter(std::move(action));
}

void MyFrame::OnCloseKeepPlace(wxCloseEvent& event) {
    if (!IsIconized() && !IsMaximized() && !IsFullScreen())
        save_window_place(GetRect());
    event.Skip();
}

namespace {

void tell_not_opened(wxWindow* parent, const wxString& path) {
    wxMessageBox("No program on this computer opened\n" + path + "\n\nInstall a program for " +
                     wxFileName(path).GetExt().Upper() + " documents (" + document_program(path) +
                     "), or open the file from one that is installed.",
                 "Message", wxOK | wxICON_INFORMATION, parent);
}

#ifndef __WXMSW__
// xdg-open, which finds the desktop's program for a file, says only when it
// ends whether it found one; the toolkit's launcher leaves that to the log.
class OpenWatch : public wxProcess {
public:
    OpenWatch(wxWindow* parent, const wxString& path) : m_parent(parent), m_path(path) {}
    void OnTerminate(int, int status) override {
        if (status != 0 && m_parent) {
            wxWeakRef<wxWindow> parent = m_parent;
            const wxString path = m_path;
            wxTheApp->CallAfter([parent, path] {
                if (parent)
                    tell_not_opened(parent, path);
            });
        }
        delete this;
    }

private:
    wxWeakRef<wxWindow> m_parent;
    wxString m_path;
};
#endif

} // namespace

void MyFrame::OnOpenDocument(wxCommandEvent&) {
    if (m_written_path.empty())
        return;
#ifdef __WXMSW__
    if (!wxLaunchDefaultApplication(m_written_path))
        tell_not_opened(this, m_written_path);
#else
    auto* watch = new OpenWatch(this, m_written_path);
    const wxCharBuffer path = m_written_path.utf8_str();
    const char* argv[] = {"xdg-open", path.data(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE, watch) <= 0) {
        delete watch;
        tell_not_opened(this, m_written_path);
    }
#endif
}
