#pragma once

#include <wx/textctrl.h>

// The text control of the three "  3-P" fields that the value mode switches.
// It behaves like a plain wxTextCtrl; its focus handlers let the events go on.
class MyTextCtrl : public wxTextCtrl {
public:
    MyTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
               const wxSize& size, long style, const wxValidator& validator);

    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
