#pragma once

#include <wx/string.h>

// The main window's title: "Marlowen" first (scripts find the window by
// it), then the project file's name when there is one, then " *" while the
// project holds changes that are in no file.
wxString project_title(const wxString& project_path, bool unsaved);
