#pragma once

#include <wx/textctrl.h>

// The text control of the three "  3-P" fields that the value mode switches.
// It behaves like a plain wxTextCtrl, except that Tab passes it by while it
// is inactive (read-only): the keyboard visits only the fields the chosen
// value mode asks the user to fill. Its focus handlers let the events go on.
class MyTextCtrl : public wxTextCtrl {
public:
    MyTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
               const wxSize& size, long style, const wxValidator& validator);

    bool AcceptsFocusFromKeyboard() const override;

    // Puts the field into its active (editable, black on white) or inactive
    // (read-only, dark grey on grey) state. The text is left alone, and an
    // inactive field still takes the focus.
    void SetActive(bool active);

    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
