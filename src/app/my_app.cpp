/*
 * Starts the program and handles exceptions that escape its event handlers. OnInit prepares the
 * settings, creates and shows the frame, then passes the command line to open_start_arguments,
 * which leaves the settings note and the project files to an action run once the frame is placed.
 */
#include "app/my_app.h"

#include <exception>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "app/my_frame.h"
#include "app/program_directory_ui.h"
#include "app/program_icon.h"
#include "app/settings_ui.h"

bool MyApp::OnInit() {
    // Called before the frame is made, because the frame's constructor already restores settings.
    const wxString settings_note = use_application_settings();
    MyFrame* frame = new MyFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_FRAME_STYLE);
    set_program_icon(*frame);
    SetTopWindow(frame);
    frame->Show(true);
    set_program_directory(argv[0]);
    open_start_arguments(frame, argv.GetArguments(), settings_note);
    return true;
}

void open_start_arguments(MyFrame* frame, const wxArrayString& arguments,
                          const wxString& settings_note) {
    wxArrayString files;
    for (size_t i = 1; i < arguments.size(); ++i)
        files.push_back(arguments[i]);
    if (settings_note.empty() && files.empty())
        return;
    // The note and files are captured by copy, since the action may run after this function has
    // returned.
    frame->WhenPlaced([frame, settings_note, files] {
        if (!settings_note.empty())
            wxMessageBox(settings_note, "Message", wxOK | wxICON_WARNING, frame);
        if (!files.empty())
            frame->OpenProjectFiles(files);
    });
}

bool MyApp::OnExceptionInMainLoop() {
    wxString what = "unknown error";
    try {
        // Rethrows the exception being handled so its type can be told apart; one not derived from
        // std::exception keeps the text "unknown error".
        throw;
    } catch (const std::exception& e) {
        what = wxString::FromUTF8(e.what());
    } catch (...) {
    }
    wxMessageBox("The last action could not be completed:\n" + what, "Message",
                 wxOK | wxICON_ERROR | wxCENTRE);
    return true;
}
