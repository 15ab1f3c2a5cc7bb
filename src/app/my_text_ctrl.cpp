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

void MyTextCtrl::SetActive(bool active) {
    SetEditable(active);
    // Inactive is grey on grey, yet dark enough to read the derived KZ.
    SetForegroundColour(active ? wxColour(0, 0, 0) : wxColour(80, 80, 80));
    SetBackgroundColour(active ? wxColour(255, 255, 255) : wxColour(224, 223, 227));
    Refresh();
    // Tab passes an inactive field by, but GTK keeps its own round of the
    // fields, made when the order last changed: a move to the place the
    // field holds has it made again.
    if (wxWindow* before = GetPrevSibling())
        MoveAfterInTabOrder(before);
}

void MyTextCtrl::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
}

void MyTextCtrl::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
}
