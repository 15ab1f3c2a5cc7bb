#include <wx/grid.h>
#include <wx/log.h>

#include "app/ask_path_ui.h"
#include "app/my_frame.h"
#include "common/safe_write.h"
#include "project/project_file.h"

namespace {

const char kProjectWildcard[] = "CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt";

} // namespace

void MyFrame::OnSaveProject(wxCommandEvent&) {
    PathQuestion question;
    question.message = "Save File Dialog";
    question.wildcard = kProjectWildcard;
    question.save = true;
    const wxString path = ask_path(*this, question);
    if (path.empty())
        return;
    const std::optional<ProjectFileForm> form = project_form_for_path(path.utf8_string());
    if (!form) {
        wxLogMessage("No file type selected");
        return;
    }

    Project project;
    project.project_id = m_project_id->GetValue().utf8_string();
    project.seed = m_seed->GetValue().utf8_string();
    project.rows.resize(static_cast<size_t>(m_list_count));
    for (int row = 0; row < m_list_count; ++row)
        for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
            project.rows[row][col] = m_table->GetCellValue(row, col).utf8_string();

    const std::string text = project_file_text(project, *form);
    std::string error;
    const SafeWriteResult result = write_file_safely(
        std::string(path.fn_str()),
        [&text](std::ostream& out) {
            return bool(out.write(text.data(), std::streamsize(text.size())));
        },
        error);
    if (result != SafeWriteResult::Written)
        wxMessageBox("The project was not saved.\n" + wxString(error.c_str(), *wxConvFileName),
                     "Error!", wxOK | wxICON_ERROR, this);
}

void MyFrame::OnLoadProject(wxCommandEvent&) {
    PathQuestion question;
    question.message = "Load List File Dialog";
    question.wildcard = kProjectWildcard;
    const wxString path = ask_path(*this, question);
    if (path.empty())
        return;
    const LoadedProject loaded = load_project_file(std::string(path.fn_str()));
    if (loaded.open_error) {
        wxMessageBox("Failed to open file", "Error!", wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (!loaded.refusal.empty()) {
        wxMessageBox(wxString::FromUTF8(loaded.refusal), "Error!", wxOK | wxICON_ERROR, this);
        return;
    }

    if (!loaded.rows.empty()) {
        wxGridUpdateLocker batch(m_table);
        const int first = m_table->GetNumberRows();
        m_table->AppendRows(static_cast<int>(loaded.rows.size()));
        for (size_t i = 0; i < loaded.rows.size(); ++i) {
            const ListDefinition cells = loaded.rows.cells(i);
            for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
                m_table->SetCellValue(first + static_cast<int>(i), col,
                                      wxString::FromUTF8(cells[col]));
        }
        m_list_count = m_table->GetNumberRows();
    }
    if (loaded.project_id)
        m_project_id->SetValue(wxString::FromUTF8(*loaded.project_id));
    if (loaded.seed)
        m_seed->SetValue(wxString::FromUTF8(*loaded.seed));
}
