#pragma once

#include <wx/valtext.h>

// Character filters of the entry fields. They act on typed characters only:
// anything else is swallowed with a beep, control keys pass.

// Digits, ASCII letters, "-", " ", "." and "_": project and list IDs.
wxTextValidator make_id_filter();

// The window name of the hint the number filter shows at its field.
extern const char kWholeNumberHintName[];

// Digits and "-": every numeric field. A minus is accepted anywhere. A
// swallowed character also shows a hint under the field that only whole
// numbers can be entered: the beep alone is easy to miss, and "6000.5"
// typed would silently become 60005.
class NumberFilter : public wxTextValidator {
public:
    NumberFilter();
    NumberFilter(const NumberFilter& other);
    wxObject* Clone() const override { return new NumberFilter(*this); }

    void OnChar(wxKeyEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

NumberFilter make_number_filter();
