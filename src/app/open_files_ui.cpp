// The ways a project file comes in besides "Load Project": named on the
// command line, dropped on the window, or picked from the recent projects.
// Each goes the way Load goes once it has its path.

#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "app/lists_page.h"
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
    load_recent_projects(m_recent);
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

void MyFrame::OnRecentProjects(wxCommandEvent&) {
    // The whole path of each file, as ever; the history's own menu would
    // number them and shorten paths that share a folder.
    wxMenu menu;
    for (size_t i = 0; i < m_recent.GetCount(); ++i)
        menu.Append(m_recent.GetBaseId() + static_cast<int>(i),
                    menu_label(m_recent.GetHistoryFile(i)));
    const wxRect button = m_lists_page->RecentProjectsButton()->GetScreenRect();
    PopupMenu(&menu, ScreenToClient(button.GetBottomLeft()));
}

void MyFrame::OnRecentProject(wxCommandEvent& event) {
    const size_t index = static_cast<size_t>(event.GetId() - m_recent.GetBaseId());
    if (index >= m_recent.GetCount())
        return;
    const wxString path = m_recent.GetHistoryFile(index);
    CommitCellEdit();
    if (!wxFileName::FileExists(path)) {
        m_recent.RemoveFileFromHistory(index);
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
