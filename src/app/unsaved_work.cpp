#include <wx/grid.h>

#include "app/my_frame.h"

// The project is the only data this program holds: a window closed with
// typed lists that are in no file would lose them for good.
void MyFrame::OnClose(wxCloseEvent& event) {
    if (event.CanVeto() && m_unsaved && ListCount() > 0) {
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
    m_unsaved = true;
    event.Skip();
}

void MyFrame::OnCellEdited(wxGridEvent& event) {
    m_unsaved = true;
    event.Skip();
}
