#pragma once

// Helpers shared by the tests of this folder.

#include <filesystem>
#include <string>
#include <vector>

#include "app/ask_path_ui.h"
#include "gui_test.h"
#include "project/list_definition.h"
#include "temp_folder.h"

namespace output_test {

// A fresh empty folder for one window test's files, removed afterwards.
struct TempDir : TempFolder {
    TempDir() : TempFolder("gui") {}
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// Appends a row to the frame's project table through its own add buttons.
void add_srs_row(MyFrame* frame, const char* id, const char* n, const char* freq, bool block);
void add_three_p_row_kz(MyFrame* frame, const char* id, const char* n, const char* kz,
                        const char* max_kpi);

std::vector<ListDefinition> table_rows(MyFrame* frame);

// Answers the next file dialogs of the frame with these paths in order ("" =
// cancel), with the filters given (the first filter when none is left);
// records the questions asked.
struct PathAnswers {
    std::vector<std::string> paths;
    std::vector<int> filters;
    std::vector<std::string> asked; // the dialogs' messages
    std::vector<PathQuestion> questions;
};
void answer_paths(MyFrame* frame, PathAnswers& answers);

// Expects one message box whose text holds every one of `parts`.
class ExpectMessageWith : public wxExpectModalBase<wxMessageDialog, ExpectMessageWith> {
public:
    explicit ExpectMessageWith(std::vector<std::string> parts, std::string caption = "Message");

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;
    wxString GetDefaultDescription() const override;

private:
    std::vector<std::string> m_parts;
    std::string m_caption;
};

} // namespace output_test
