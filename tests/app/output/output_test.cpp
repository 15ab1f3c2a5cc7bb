/*
 * Works the main window through its own controls for the tests of this folder and answers the
 * dialogs it raises. Rows are typed into the entry fields and read back from the table, and files
 * are handled as raw bytes. File dialogs are replaced by a queue of prepared answers, which the
 * test owns and can refill between clicks.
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
    const window_controls::Controls ui(frame);
    ui.srs_list_id->SetValue(id);
    ui.srs_n->SetValue(n);
    ui.srs_frequency->SetValue(freq);
    gui_test::Choose(ui.srs_block_sampling, block ? 0 : 1);
    gui_test::Click(ui.srs_add);
}

void add_three_p_row_kz(MyFrame* frame, const char* id, const char* n, const char* kz,
                        const char* max_kpi) {
    const window_controls::Controls ui(frame);
    gui_test::Choose(ui.value_mode, 0);
    ui.three_p_list_id->SetValue(id);
    ui.three_p_n->SetValue(n);
    ui.three_p_kz->SetValue(kz);
    ui.three_p_max_kpi->SetValue(max_kpi);
    gui_test::Click(ui.three_p_add);
}

std::vector<ListDefinition> table_rows(MyFrame* frame) {
    const window_controls::Controls ui(frame);
    std::vector<ListDefinition> rows;
    for (int row = 0; row < ui.table->GetNumberRows(); ++row)
        rows.push_back(window_controls::table_row(*ui.table, row));
    return rows;
}

void answer_paths(MyFrame* frame, PathAnswers& answers) {
    // The callback keeps a reference, so `answers` must outlive every dialog the frame asks for.
    // Assigning a new PathAnswers to it restarts the queue and the records without installing the
    // callback again.
    frame->AnswerPathsWith([&answers](const PathQuestion& question) {
        answers.asked.push_back(question.message.utf8_string());
        answers.questions.push_back(question);
        // A question with no answer left fails the test, yet gets an empty path, which counts as
        // cancelled.
        if (answers.paths.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << question.message.utf8_string();
            return PathAnswer();
        }
        PathAnswer answer{wxString::FromUTF8(answers.paths.front()), 0};
        answers.paths.erase(answers.paths.begin());
        // Filters run out independently of paths: two paths with filters {2} are answered with
        // filter 2, then 0.
        if (!answers.filters.empty()) {
            answer.filter_index = answers.filters.front();
            answers.filters.erase(answers.filters.begin());
        }
        return answer;
    });
}

ExpectMessageWith::ExpectMessageWith(std::vector<std::string> parts, std::string caption)
    : m_parts(std::move(parts)), m_caption(std::move(caption)) {}

int ExpectMessageWith::OnInvoked(wxMessageDialog* dialog) const {
    const std::string message = dialog->GetMessage().utf8_string();
    // EXPECT keeps going, so each missing part is reported and the box is still closed with OK.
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
