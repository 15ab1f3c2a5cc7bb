#include "app/my_text_ctrl.h"

wxBEGIN_EVENT_TABLE(MyTextCtrl, wxTextCtrl)
    EVT_SET_FOCUS(MyTextCtrl::OnSetFocus)
    EVT_KILL_FOCUS(MyTextCtrl::OnKillFocus)
wxEND_EVENT_TABLE()

MyTextCtrl::MyTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                       const wxSize& size, long style, const wxValidator& validator)
    : wxTextCtrl(parent, id, value, pos, size, style, validator) {}

bool MyTextCtrl::AcceptsFocusFromKeyboard() const {
    return IsEditable() && wxTextCtrl::AcceptsFocusFromKeyboard();
}

void MyTextCtrl::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
}

void MyTextCtrl::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
}
