/*
 * Makes the centred entry fields, radio boxes and labels of the pages and sets their minimum sizes
 * and fonts. The parent page owns and deletes the controls made here, so callers don't free them.
 * SetTextMinSize measures with the font a control has at that moment, so CapFontSize belongs
 * before the controls are made.
 */
#include "app/page_controls.h"

#include <algorithm>

#include "app/my_text_ctrl.h"

namespace {

// What a field's frame and padding take besides its figures.
const int kFieldFrameWidth = 18;

} // namespace

wxTextCtrl* NewEntryField(wxWindow* page, wxWindowID id, const wxValidator& filter) {
    return new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE,
                          filter);
}

MyTextCtrl* NewSwitchableField(wxWindow* page, wxWindowID id, const wxValidator& filter) {
    return new MyTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE,
                          filter);
}

wxRadioBox* NewRadioBox(wxWindow* page, wxWindowID id, const wxString& title,
                        const wxArrayString& choices, int major_dimension) {
    // wxRA_SPECIFY_ROWS makes major_dimension a count of rows.
    return new wxRadioBox(page, id, title, wxDefaultPosition, wxDefaultSize, choices,
                          major_dimension, wxRA_SPECIFY_ROWS);
}

wxArrayString Choices(std::initializer_list<const char*> texts) {
    wxArrayString choices;
    for (const char* text : texts)
        choices.Add(text);
    return choices;
}

wxStaticText* NewLabel(wxWindow* page, const wxString& text) {
    // Two-line labels centre their lines; one-line labels are plain.
    const long style = text.Contains("\n") ? wxALIGN_CENTRE : 0;
    return new wxStaticText(page, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style);
}

void SetTextMinSize(wxWindow* control, const wxSize& size, int figures) {
    wxSize min = control->FromDIP(size);
    // At 96 dpi, text 24 pixels high raises a height of 20 to 26.
    min.y = std::max(min.y, control->GetCharHeight() + control->FromDIP(2));
    // At 96 dpi, 14 figures of 8 pixels need 112 + 18 = 130, which replaces a width of 120; with 0
    // figures the width stays as given.
    if (figures > 0)
        min.x = std::max(min.x, control->GetTextExtent(wxString('0', figures)).x +
                                    control->FromDIP(kFieldFrameWidth));
    control->SetMinSize(min);
}

void CapFontSize(wxWindow* page, int points) {
    wxFont font = page->GetFont();
    if (font.GetPointSize() > points) {
        font.SetPointSize(points);
        page->SetFont(font);
    }
}
