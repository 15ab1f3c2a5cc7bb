#pragma once

#include <wx/app.h>

class MyApp : public wxApp {
public:
    bool OnInit() override;
    // A handler that throws must not take the unsaved project down with it.
    bool OnExceptionInMainLoop() override;
};

wxDECLARE_APP(MyApp);
