#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>

class MyFrame;

class MyApp : public wxApp {
public:
    bool OnInit() override;
    // A handler that throws must not take the unsaved project down with it.
    bool OnExceptionInMainLoop() override;
};

wxDECLARE_APP(MyApp);

// What the window does once it is up: shows the note about the settings
// (when there is one), then loads the project files named after the program
// on the command line (`arguments`, the program's own path first), as Load
// loads them: "marlowen project.csv", as the desktop's menu entry and "Open
// with" start it.
void open_start_arguments(MyFrame* frame, const wxArrayString& arguments,
                          const wxString& settings_note);
