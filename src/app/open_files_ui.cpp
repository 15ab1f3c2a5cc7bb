// The ways a project file comes in besides "Load Project": named on the
// command line, dropped on the window, or picked from the recent projects.
// Each goes the way Load goes once it has its path.

#include <algorithm>
#include <cstddef>

#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "app/my_frame.h"
#include "app/settings_ui.h"

namespace {

// Files dragged from a file manager onto any part of the window that takes
// no drop of its own (the table, the pages, the labels).
class ProjectDropTarget : public wxFileDropTarget {
public:
    explicit ProjectDropTarget(MyFrame* frame) : m_frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) override {
        // The file manager waits for the drop to end; the questions and
        // messages of the load come after that.
        wxWeakRef<MyFrame> frame = m_frame;
        m_frame->CallAfter([frame, paths] {
            if (frame)
                frame->OpenProjectFiles(paths);
        });
        return true;
    }

private:
    MyFrame* m_frame;
};

// A menu item shows "&" as a mnemonic sign unless it is doubled.
wxString menu_label(const wxString& path) {
    wxString label = path;
    label.Replace("&", "&&");
    return label;
}

} // namespace

void MyFrame::SetUpOpeningFiles() {
    SetDropTarget(new ProjectDropTarget(this));
    m_recent = load_recent_projects();
    ShowRecentProjects();
}

void MyFrame::OpenProjectFiles(const wxArrayString& paths) {
    CommitCellEdit();
    for (const wxString& path : paths) {
        wxFileName name(path);
        name.MakeAbsolute();
        LoadProjectFrom(name.GetFullPath());
    }
}

void MyFrame::NoteRecentProject(const wxString& path) {
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > kRecentProjects)
        m_recent.resize(kRecentProjects);
    save_recent_projects(m_recent);
    ShowRecentProjects();
}

void MyFrame::ShowRecentProjects() {
    m_recent_projects->Enable(!m_recent.empty());
}

void MyFrame::OnRecentProjects(wxCommandEvent&) {
    wxMenu menu;
    for (size_t i = 0; i < m_recent.size(); ++i)
        menu.Append(wxID_FILE1 + static_cast<int>(i), menu_label(m_recent[i]));
    const wxRect button = m_recent_projects->GetScreenRect();
    PopupMenu(&menu, ScreenToClient(button.GetBottomLeft()));
}

void MyFrame::OnRecentProject(wxCommandEvent& event) {
    const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (index >= m_recent.size())
        return;
    const wxString path = m_recent[index];
    CommitCellEdit();
    if (!wxFileName::FileExists(path)) {
        m_recent.erase(m_recent.begin() + static_cast<std::ptrdiff_t>(index));
        save_recent_projects(m_recent);
        ShowRecentProjects();
        wxMessageBox("The project file\n" + path +
                         "\nis no longer there, so it was not loaded. It is taken off the "
                         "recent projects.",
                     "Error!", wxOK | wxICON_INFORMATION, this);
        return;
    }
    LoadProjectFrom(path);
}
