#pragma once

#include <wx/string.h>

class MyFrame;

// What a file dialog asks: its message, its filter list (first entry
// preselected), the name it offers, and whether it saves or opens.
struct PathQuestion {
    wxString message;
    wxString wildcard;
    wxString default_name;
    bool save = false;
};

// Asks the user for a file path with a wxFileDialog parented on the frame, or
// through the frame's m_ask_path when set (tests answer there, since a hooked
// GTK file dialog reports no path). Empty when the user cancels. A saved name
// typed without an extension gets the one of the selected filter.
wxString ask_path(MyFrame& frame, const PathQuestion& question);
