/*
 * Saves the window's project to a file the user picks, and loads one into the window. Saving
 * gathers the table and the Project ID and seed fields into one text and writes that; loading
 * parses the whole file first, then appends its rows below those in the table and replaces the two
 * fields when the file gave them. Both end at m_unsaved: a completed save clears it, and a
 * completed load leaves it set only if unsaved rows were there before.
 */
#include <memory>

#include <wx/grid.h>
#include <wx/log.h>
#include <wx/progdlg.h>

#include "app/my_frame.h"
#include "app/path_text_ui.h"
#include "common/safe_write.h"
#include "project/list_table_ui.h"
#include "project/project_file.h"

namespace {

const char kProjectWildcard[] = "CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt";

// Beyond this many rows a load takes long enough to want a progress bar and
// a way out.
constexpr size_t kProgressRows = 100000;
constexpr size_t kRowsPerUpdate = 4096;

} // namespace

void MyFrame::OnSaveProject(wxCommandEvent&) {
    SaveProject();
}

// Returns true only once the file is written; a cancelled dialog, a path that names neither form
// or a failed write returns false and leaves m_unsaved as it was.
bool MyFrame::SaveProject() {
    PathQuestion question;
    question.message = "Save File Dialog";
    question.wildcard = kProjectWildcard;
    question.save = true;
    const wxString path = AskPath(question);
    if (path.empty())
        return false;
    const std::optional<ProjectFileForm> form = project_form_for_path(path.utf8_string());
    if (!form) {
        wxLogMessage("No file type selected");
        return false;
    }

    Project project;
    project.project_id = m_project_id->GetValue().utf8_string();
    project.seed = m_seed->GetValue().utf8_string();
    project.rows.reserve(static_cast<size_t>(ListCount()));
    for (int row = 0; row < ListCount(); ++row)
        project.rows.push_back(table_row(*m_table, row));

    const std::string text = project_file_text(project, *form);
    std::string error;
    const SafeWriteResult result = write_file_safely(
        path_bytes(path),
        [&text](std::ostream& out) {
            return bool(out.write(text.data(), std::streamsize(text.size())));
        },
        error);
    if (result != SafeWriteResult::Written) {
        wxMessageBox("The project was not saved.\n" + path_text(error), "Error!",
                     wxOK | wxICON_ERROR, this);
        return false;
    }
    m_unsaved = false;
    return true;
}

void MyFrame::OnLoadProject(wxCommandEvent&) {
    PathQuestion question;
    question.message = "Load List File Dialog";
    question.wildcard = kProjectWildcard;
    const wxString path = AskPath(question);
    if (path.empty())
        return;
    const LoadedProject loaded = load_project_file(path_bytes(path));
    // A file that could not be opened has a refusal text as well, so this test must come first to
    // give it its own heading.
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

    // Rows already in the table that were never saved stay unsaved.
    const bool unsaved_before = m_unsaved && ListCount() > 0;
    if (!loaded.rows.empty()) {
        wxGridUpdateLocker batch(m_table);
        const int first = ListCount();
        std::unique_ptr<wxProgressDialog> progress;
        if (loaded.rows.size() > kProgressRows)
            progress = std::make_unique<wxProgressDialog>(
                "Load Project",
                wxString::Format("Reading %zu rows from\n%s", loaded.rows.size(), path), 1000, this,
                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
        m_table->AppendRows(static_cast<int>(loaded.rows.size()));
        for (size_t i = 0; i < loaded.rows.size(); ++i) {
            // Rows 0, 4096, 8192 and so on update the dialog, and Update returns false once the
            // user aborts. The value stays below the maximum of 1000, at which the dialog would
            // hide itself: row 102400 of 204800 gives 499.
            if (progress && i % kRowsPerUpdate == 0 &&
                !progress->Update(static_cast<int>(i * 999 / loaded.rows.size()))) {
                // A load stopped halfway would leave rows the user cannot
                // tell from the file's: none is kept.
                m_table->DeleteRows(first, ListCount() - first);
                // Leaves before the Project ID and seed are set, so an aborted load does not
                // change those fields either.
                return;
            }
            set_table_row(*m_table, first + static_cast<int>(i), loaded.rows.cells(i));
        }
    }
    if (loaded.project_id)
        m_project_id->SetValue(wxString::FromUTF8(*loaded.project_id));
    if (loaded.seed)
        m_seed->SetValue(wxString::FromUTF8(*loaded.seed));
    // Set last, after the table and fields have changed, to the value worked out before the rows
    // were added; a load into an empty table therefore ends with nothing unsaved.
    m_unsaved = unsaved_before;
}
