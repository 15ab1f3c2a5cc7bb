#include "app/my_app.h"

#include <exception>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "app/my_frame.h"
#include "app/program_directory_ui.h"
#include "app/program_icon.h"
#include "app/settings_ui.h"

bool MyApp::OnInit() {
    const wxString settings_note = use_application_settings();
    MyFrame* frame = new MyFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_FRAME_STYLE);
    set_program_icon(*frame);
    SetTopWindow(frame);
    frame->Show(true);
    set_program_directory(argv[0]);
    if (!settings_note.empty())
        frame->CallAfter([frame, settings_note] {
            wxMessageBox(settings_note, "Message", wxOK | wxICON_WARNING, frame);
        });
    return true;
}

bool MyApp::OnExceptionInMainLoop() {
    wxString what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = wxString::FromUTF8(e.what());
    } catch (...) {
    }
    wxMessageBox("The last action could not be completed:\n" + what, "Message",
                 wxOK | wxICON_ERROR | wxCENTRE);
    return true;
}
