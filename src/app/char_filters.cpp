#include "app/char_filters.h"

#include <wx/modalhook.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

const char kWholeNumberHintName[] = "whole number hint";

namespace {

wxArrayString included_chars(const wxString& chars) {
    wxArrayString includes;
    for (wxUniChar c : chars)
        includes.Add(wxString(c));
    return includes;
}

wxTextValidator make_filter(const wxString& chars) {
    wxTextValidator filter(wxFILTER_INCLUDE_CHAR_LIST);
    filter.SetIncludes(included_chars(chars));
    return filter;
}

const char kNumberChars[] = "0123456789-";

class WholeNumberHint;
// The hint on screen, if any: a popup stays above every window, a message
// box included, so it must go before one opens.
WholeNumberHint* g_shown_hint = nullptr;

// Shown under its field without taking the focus, so typing goes on; it
// goes away by itself, when the pointer comes onto it, when the field loses
// the focus (a click on "Add List to Project", whose refusal would open
// under it) and when a dialog opens.
class WholeNumberHint : public wxPopupWindow {
public:
    explicit WholeNumberHint(wxWindow* field)
        : wxPopupWindow(field, wxBORDER_SIMPLE), m_timer(this) {
        field->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            Hide();
            event.Skip();
        });
        SetName(kWholeNumberHintName);
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
        m_text = new wxStaticText(this, wxID_ANY, wxString());
        m_text->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_text, 0, wxALL, FromDIP(4));
        SetSizer(sizer);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Hide(); });
        // It lies over the controls under the field ("Add List to Project"
        // among them): the pointer coming onto it sends it away, so that a
        // click meant for what it covers reaches that.
        for (wxWindow* part : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_text)}) {
            part->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) { Hide(); });
            part->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Hide(); });
        }
    }
    ~WholeNumberHint() override {
        if (g_shown_hint == this)
            g_shown_hint = nullptr;
    }

    bool Show(bool show = true) override {
        if (show)
            g_shown_hint = this;
        else if (g_shown_hint == this)
            g_shown_hint = nullptr;
        return wxPopupWindow::Show(show);
    }

    void ShowFor(wxWindow* field, wxUniChar swallowed) {
        m_text->SetLabel(wxString::Format("Only whole numbers can be entered here:\n"
                                          "\"%s\" was not taken; type digits and \"-\" only.",
                                          wxString(swallowed)));
        GetSizer()->Fit(this);
        Position(field->ClientToScreen(wxPoint(0, 0)), wxSize(0, field->GetSize().y));
        Show();
        m_timer.StartOnce(5000);
    }

private:
    wxStaticText* m_text;
    wxTimer m_timer;
};

// Puts the hint away before any dialog shows, so that it covers no message.
class HintBeforeDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override {
        if (g_shown_hint)
            g_shown_hint->Hide();
        return wxID_NONE;
    }
};

} // namespace

wxBEGIN_EVENT_TABLE(NumberFilter, wxTextValidator)
    EVT_CHAR(NumberFilter::OnChar)
wxEND_EVENT_TABLE()

NumberFilter::NumberFilter() : wxTextValidator(wxFILTER_INCLUDE_CHAR_LIST) {
    SetIncludes(included_chars(kNumberChars));
    static HintBeforeDialogs hook;
    static const bool registered = (hook.Register(), true);
    (void)registered;
}

NumberFilter::NumberFilter(const NumberFilter& other) : wxTextValidator(other) {}

void NumberFilter::OnChar(wxKeyEvent& event) {
    wxTextValidator::OnChar(event);
    wxWindow* field = GetWindow();
    if (event.GetSkipped() || !field)
        return;
    auto* hint =
        static_cast<WholeNumberHint*>(wxWindow::FindWindowByName(kWholeNumberHintName, field));
    if (!hint)
        hint = new WholeNumberHint(field);
    hint->ShowFor(field, event.GetUnicodeKey());
}

wxTextValidator make_id_filter() {
    return make_filter("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ- ._");
}

NumberFilter make_number_filter() {
    return NumberFilter();
}
