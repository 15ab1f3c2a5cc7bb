#include <memory>

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/progdlg.h>

#include "app/lists_page.h"
#include "app/my_frame.h"
#include "app/path_text_ui.h"
#include "app/project_grid_table_ui.h"
#include "app/settings_ui.h"
#include "common/safe_write.h"
#include "project/project_file.h"
#include "sampling/parse_list.h"

namespace {

const char kProjectWildcard[] = "CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt";

// Beyond this many rows a load takes long enough to want a progress bar and
// a way out.
constexpr size_t kProgressRows = 100000;

} // namespace

void MyFrame::OnSaveProject(wxCommandEvent&) {
    SaveProject();
}

bool MyFrame::SaveProject() {
    CommitCellEdit();
    PathQuestion question;
    question.message = "Save File Dialog";
    question.wildcard = kProjectWildcard;
    question.save = true;
    // The project's own file and folder, or its ID in the folder last used.
    question.folder_key = "SaveProject";
    if (m_project_path.empty()) {
        question.default_name = m_project_id->GetValue();
    } else {
        question.default_dir = wxFileName(m_project_path).GetPath();
        question.default_name = wxFileName(m_project_path).GetFullName();
    }
    const wxString path = AskPath(question);
    if (path.empty())
        return false;
    const std::optional<ProjectFileForm> form = project_form_for_path(path.utf8_string());
    if (!form) {
        wxLogMessage("No file type selected");
        return false;
    }

    std::string error;
    const SafeWriteResult result = write_file_safely(
        path_bytes(path),
        [this, form](std::ostream& out) { return m_project.write_file(out, *form); }, error);
    if (result != SafeWriteResult::Written) {
        wxMessageBox("The project was not saved.\n" + path_text(error), "Error!",
                     wxOK | wxICON_ERROR, this);
        return false;
    }
    m_project.mark_saved();
    m_project_path = path;
    NoteRecentProject(path);
    return true;
}

void MyFrame::OnLoadProject(wxCommandEvent&) {
    CommitCellEdit();
    PathQuestion question;
    question.message = "Load List File Dialog";
    question.wildcard = kProjectWildcard;
    question.folder_key = "LoadProject";
    const wxString path = AskPath(question);
    if (path.empty())
        return;
    LoadProjectFrom(path);
}

void MyFrame::LoadProjectFrom(const wxString& path) {
    LoadedProject loaded = load_project_file(path_bytes(path));
    if (loaded.open_error) {
        // The reason names the file and why, so a mistyped name is not taken
        // for a missing permission.
        wxMessageBox("Failed to open file\n" + wxString::FromUTF8(loaded.refusal), "Error!",
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (!loaded.refusal.empty()) {
        wxMessageBox(wxString::FromUTF8(loaded.refusal), "Error!", wxOK | wxICON_ERROR, this);
        return;
    }
    // The table holds only lists that can be written: a file with one that
    // cannot is not loaded at all, so no row is lost or half taken.
    const std::string unwritable = loaded_project_problem(loaded, path_bytes(path));
    if (!unwritable.empty()) {
        wxMessageBox(wxString::FromUTF8(unwritable) +
                         "\n\nNothing was loaded: mend that line of the file and load it again.",
                     "Error!", wxOK | wxICON_ERROR, this);
        return;
    }

    const int rows_before = ListCount();
    const size_t rows_loaded = loaded.rows.size();
    std::unique_ptr<wxProgressDialog> progress;
    ProjectModel::LoadProgress report;
    if (loaded.rows.size() > kProgressRows)
        report = [&](size_t done, size_t total) {
            if (!progress)
                progress = std::make_unique<wxProgressDialog>(
                    "Load Project", wxString::Format("Reading %zu rows from\n%s", total, path),
                    1000, this,
                    wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
            return progress->Update(static_cast<int>(done * 999 / total));
        };
    wxGridUpdateLocker batch(m_table);
    if (!m_table_rows->AppendLoaded(std::move(loaded), report))
        return;
    NoteRecentProject(path);
    // The fields show what the project now holds; the project has it already.
    m_project_id->ChangeValue(wxString::FromUTF8(m_project.project_id()));
    m_seed->ChangeValue(wxString::FromUTF8(m_project.seed()));
    if (rows_before == 0) {
        // The table is now that file's project.
        m_project_path = path;
        return;
    }
    // Rows from two files are in neither: the title names no file, and the
    // project counts as unsaved. The fields took the file's values, which
    // now head the pages of the rows already there too: say so.
    m_project_path.clear();
    wxMessageBox(
        wxString::Format("%zu row(s) from %s were added after the %d row(s) already in the "
                         "table.\n\nThe Project ID now reads \"%s\" and the seed \"%s\", as "
                         "that file gives them; every list written from this table carries them. "
                         "Save the project to keep the whole table in one file.",
                         rows_loaded, wxFileName(path).GetFullName(), rows_before,
                         m_project_id->GetValue(), m_seed->GetValue()),
        "Message", wxOK | wxICON_INFORMATION, this);
}

void MyFrame::AnswerPathsWith(PathAnswerer answerer) {
    m_answer_path = std::move(answerer);
}

wxString MyFrame::AskPath(const PathQuestion& question) {
    PathQuestion asked = question;
    if (!asked.folder_key.empty() && asked.default_dir.empty())
        asked.default_dir = load_folder(asked.folder_key);
    const wxString path = ask_path(this, asked, m_answer_path);
    if (!path.empty() && !asked.folder_key.empty())
        save_folder(asked.folder_key, wxFileName(path).GetPath());
    return path;
}

void MyFrame::NoteRecentProject(const wxString& path) {
    m_recent.AddFileToHistory(path);
    save_recent_projects(m_recent);
    ShowRecentProjects();
}

void MyFrame::ShowRecentProjects() {
    m_lists_page->RecentProjectsButton()->Enable(m_recent.GetCount() > 0);
}
