/*
 * Handles the frame's help command: looks up the help file, makes a controller for it and shows
 * the contents, or says in a message over the frame what went wrong.
 */
#include <wx/filename.h>

#include "app/my_frame.h"
#include "app/program_directory_ui.h"

#ifdef __WXMSW__
#include <wx/msw/helpchm.h>
#else
#include "app/my_help_controller_ui.h"
#endif

void HelpControllerDeleter::operator()(HelpController* help) const {
    delete help;
}

void MyFrame::OnHelp(wxCommandEvent&) {
    const wxString path = help_file_path();
    if (path.empty()) {
        wxMessageBox("The help file was not found. Marlowen looked for it here:\n" +
                         wxJoin(help_file_places(), '\n', '\0'),
                     "Message", wxOK | wxICON_INFORMATION, this);
        return;
    }
    // The new controller is built before reset deletes the previous one; if loading then fails,
    // the new one stays held.
    m_help.reset(new HelpController);
    m_help->Initialize(path);
    if (!m_help->LoadFile("")) {
        wxMessageBox("The help file could not be read:\n" + path, "Message",
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    m_help->DisplayContents();
}
