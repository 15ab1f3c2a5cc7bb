#pragma once

#include <wx/wx.h>

#include <initializer_list>

class MyTextCtrl;

// How the window's pages make their controls, so that every page's fields,
// labels and option boxes look and size alike.

const wxSize kEntryFieldMinSize(120, 20);
// The figures a field shows whole at any font size.
const int kFieldFigures = 14;
// Between two labels of a grid row, which otherwise meet when the fonts are
// scaled up and the labels, not the fields, set the width of the cells.
const int kLabelGap = 5;
// The pages whose uniform grids and option boxes were laid out at Windows'
// 8 pt font keep to it.
const int kPageFontPointsMax = 8;
// Where a label sits in its cell: at the bottom, so it hugs its field below.
const int kLabelFlags = wxALIGN_BOTTOM | wxALIGN_CENTER_HORIZONTAL;
// The same in a grid of the entry pages, kept kLabelGap from its neighbours.
const int kGridLabelFlags = kLabelFlags | wxLEFT | wxRIGHT;

wxTextCtrl* NewEntryField(wxWindow* page, wxWindowID id, const wxValidator& filter);
MyTextCtrl* NewSwitchableField(wxWindow* page, wxWindowID id, const wxValidator& filter);
wxRadioBox* NewRadioBox(wxWindow* page, wxWindowID id, const wxString& title,
                        const wxArrayString& choices, int major_dimension);
wxArrayString Choices(std::initializer_list<const char*> texts);
wxStaticText* NewLabel(wxWindow* page, const wxString& text);

// A minimum size in pixels at 96 dpi, yet high enough for a line of the
// control's text when the fonts are scaled up without the pixels (GTK),
// and, for a field, wide enough for as many figures as it shows at the
// usual font size (a project ID of a dozen or so characters).
void SetTextMinSize(wxWindow* control, const wxSize& size, int figures = 0);

// Children created afterwards inherit the font.
void CapFontSize(wxWindow* page, int points);

// A page of the notebook: it takes the keyboard's Tab between its controls
// and draws no frame of its own.
const long kPageStyle = wxTAB_TRAVERSAL | wxNO_BORDER;
