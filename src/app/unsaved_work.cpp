#include <wx/grid.h>

#include "app/my_frame.h"
#include "app/window_ids.h"

// The project is the only data this program holds: a window closed with
// typed lists that are in no file would lose them for good.
void MyFrame::OnClose(wxCloseEvent& event) {
    CommitCellEdit();
    if (event.CanVeto() && m_project.has_unsaved_lists()) {
        const int answer = wxMessageBox("Save the current project before closing?", "Confirm",
                                        wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
        if (answer == wxCANCEL || (answer == wxYES && !SaveProject())) {
            event.Veto();
            return;
        }
    }
    event.Skip(); // the default handler destroys the window
}

void MyFrame::OnProjectEdited(wxCommandEvent& event) {
    const std::string text = event.GetString().utf8_string();
    if (event.GetId() == ID_SEED)
        m_project.set_seed(text);
    else
        m_project.set_project_id(text);
    event.Skip();
}
