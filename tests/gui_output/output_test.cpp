/*
 * Lets window tests work on real files and on the main window's own controls. A temporary folder
 * holds a test's files, the row helpers type into the fields and click Add as a user would, and
 * the table can be read back as list definitions. File questions are answered from a queue of
 * prepared paths instead of a dialog.
 */
#include "output_test.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <wx/grid.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"

namespace fs = std::filesystem;

namespace output_test {

// Process ID and counter together keep folders apart, between test programs running at once and
// within one. A folder left by an earlier process with the same ID is emptied first.
TempDir::TempDir() {
    static int count = 0;
    m_path = fs::temp_directory_path() /
             ("marlowen_gui_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

TempDir::~TempDir() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so tests can compare only a sorted list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void add_srs_row(MyFrame* frame, const char* id, const char* n, const char* freq, bool block) {
    frame->m_srs_list_id->SetValue(id);
    frame->m_srs_n->SetValue(n);
    frame->m_srs_frequency->SetValue(freq);
    gui_test::Choose(frame->m_srs_block_sampling, block ? 0 : 1);
    gui_test::Click(frame->m_srs_add);
}

void add_3p_row_kz(MyFrame* frame, const char* id, const char* n, const char* kz,
                   const char* max_kpi) {
    gui_test::Choose(frame->m_value_mode, 0);
    frame->m_3p_list_id->SetValue(id);
    frame->m_3p_n->SetValue(n);
    frame->m_3p_kz->SetValue(kz);
    frame->m_3p_max_kpi->SetValue(max_kpi);
    gui_test::Click(frame->m_3p_add);
}

std::vector<ListDefinition> table_rows(MyFrame* frame) {
    std::vector<ListDefinition> rows(static_cast<size_t>(frame->m_table->GetNumberRows()));
    for (size_t row = 0; row < rows.size(); ++row)
        for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
            rows[row][col] = frame->m_table->GetCellValue(static_cast<int>(row), col).utf8_string();
    return rows;
}

// The frame keeps a reference to `answers`, so it must outlive every question asked; a test may
// refill it between clicks. An empty path counts as a cancelled dialog, also when the queue has
// run out.
void answer_paths(MyFrame* frame, PathAnswers& answers) {
    frame->m_ask_path = [&answers](const PathQuestion& question) {
        answers.asked.push_back(question.message.utf8_string());
        if (answers.paths.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << question.message.utf8_string();
            return wxString();
        }
        const wxString path = wxString::FromUTF8(answers.paths.front());
        answers.paths.erase(answers.paths.begin());
        return path;
    };
}

ExpectMessageWith::ExpectMessageWith(std::vector<std::string> parts, std::string caption)
    : m_parts(std::move(parts)), m_caption(std::move(caption)) {}

int ExpectMessageWith::OnInvoked(wxMessageDialog* dialog) const {
    const std::string message = dialog->GetMessage().utf8_string();
    for (const std::string& part : m_parts)
        EXPECT_NE(message.find(part), std::string::npos)
            << "\"" << part << "\" missing from the message: " << message;
    EXPECT_EQ(m_caption, dialog->GetTitle().utf8_string());
    return wxID_OK;
}

wxString ExpectMessageWith::GetDefaultDescription() const {
    return "message box with \"" + wxString::FromUTF8(m_parts.empty() ? "" : m_parts[0]) + "\"";
}

} // namespace output_test
