// The file dialogs of Save Project, Load Project and Generate Output!: the
// toolkit's dialog as it is built, and what follows it (the filter's
// extension, the overwrite question, back to the dialog).

#include <filesystem>
#include <optional>

#include <wx/filedlg.h>
#include <wx/grid.h>

#include "app/ask_path_ui.h"
#include "app/my_frame.h"
#include "gui_test.h"
#include "output_test.h"

using gui_test::ExpectMessageBox;
using gui_test::Str;
using namespace output_test;

namespace {

// Each filter is a description and a pattern, and a filter index counts these pairs from 0: here 0
// is CSV and 1 is text, below 0 is RTF, 1 DOC and 2 PDF.
const char kProjectFilters[] = "CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt";
const char kOutputFilters[] =
    "RTF files (*.rtf)|*.rtf|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf";

// What the toolkit's file dialog held when it was shown.
struct DialogSeen {
    // The starting values differ from what a shown dialog is expected to hold: no parent, and
    // filter -1 where the first filter is 0.
    bool shown = false;
    std::string message, wildcard, filename, directory;
    long style = 0;
    wxWindow* parent = nullptr;
    int filter = -1;
};

// Looks at the file dialog and cancels it (a hooked GTK file dialog has no
// path to give anyway).
class InspectFileDialog : public wxExpectModalBase<wxFileDialog, InspectFileDialog> {
public:
    // The caller's `seen` must outlive the dialog call, as the results are written straight into
    // it.
    explicit InspectFileDialog(DialogSeen& seen) : m_seen(&seen) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        m_seen->shown = true;
        m_seen->message = Str(dialog->GetMessage());
        m_seen->wildcard = Str(dialog->GetWildcard());
        m_seen->filename = Str(dialog->GetFilename());
        m_seen->directory = Str(dialog->GetDirectory());
        // The window style also carries bits that have nothing to do with files, so only the three
        // compared by the tests are kept.
        m_seen->style = dialog->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        m_seen->parent = dialog->GetParent();
        m_seen->filter = dialog->GetFilterIndex();
        return wxID_CANCEL;
    }

private:
    // A pointer, because OnInvoked is const and still has to fill in what it saw.
    DialogSeen* m_seen;
};

// The placeholder takes the full path of the existing file, with the extension already added.
const wxString kOverwrite = "File '%s' already exists, do you really want to overwrite it?";

using FileDialogs = gui_test::MainWindowTest;

TEST_F(FileDialogs, each_button_shows_the_toolkits_dialog_as_built) {
    struct Case {
        const char* name;
        const char* project_id;
        wxButton* button;
        const char* message;
        const char* wildcard;
        const char* filename;
        long style;
    };
    // The dialog's own prompt covers only a name typed with its extension; one reached through an
    // added extension is asked about later, in complete_path.
    const long save = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const Case cases[] = {
        {"save project", "Sale 7", ui.save_project, "Save File Dialog", kProjectFilters, "", save},
        {"load project", "Sale 7", ui.load_project, "Load List File Dialog", kProjectFilters, "",
         wxFD_OPEN},
        {"output, named after the project", "Sale 7", ui.generate_output, "Save File Dialog",
         kOutputFilters, "Sale 7", save},
        {"output without a project ID", "", ui.generate_output, "Save File Dialog", kOutputFilters,
         "", save},
    };
    // One selected list gives the output button something to write, so that the file dialog is the
    // one dialog each click has to bring up.
    add_srs_row(frame, "A", "10", "2", true);
    ui.table->SelectRow(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh for each case, since the output dialog suggests the project ID as file name
        // while the project dialogs suggest none.
        ui.project_id->SetValue(c.project_id);
        DialogSeen seen;
        wxTEST_DIALOG(gui_test::Click(c.button), InspectFileDialog(seen));
        // Stops here if no dialog came up, as the checks below would only compare starting values.
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.message, c.message);
        EXPECT_EQ(seen.wildcard, c.wildcard);
        EXPECT_EQ(seen.filename, c.filename);
        EXPECT_EQ(seen.style, c.style);
        EXPECT_EQ(seen.parent, frame);
        EXPECT_EQ(seen.filter, 0);
    }
    // A cancelled dialog changes nothing.
    EXPECT_EQ(Str(ui.output_path->GetValue()), "");
    // Load Project was among the cancelled dialogs, and the row added above is still there.
    EXPECT_EQ(ui.table->GetNumberRows(), 1);
}

TEST_F(FileDialogs, the_dialog_shown_again_offers_the_typed_name_folder_and_filter) {
    TempDir dir;
    PathQuestion question;
    question.message = "Save File Dialog";
    question.wildcard = kOutputFilters;
    question.save = true;
    // The answer's full path is split for the next dialog: the folder goes to its directory, "P1"
    // to its file name, and filter 1 (DOC) stays chosen.
    const PathQuestion again = ask_again(question, PathAnswer{wxString(dir.file("P1")), 1});
    DialogSeen seen;
    PathAnswer answer;
    wxTEST_DIALOG(answer = show_file_dialog(frame, again), InspectFileDialog(seen));
    EXPECT_EQ(seen.filename, "P1");
    // dir.file("") ends in a slash and the dialog's directory does not, hence the one added.
    EXPECT_EQ(seen.directory + "/", dir.file(""));
    EXPECT_EQ(seen.filter, 1);
    EXPECT_EQ(seen.message, "Save File Dialog");
    // The inspector cancels the dialog, which comes back as an empty path.
    EXPECT_TRUE(answer.path.empty());
}

// The name as typed in the dialog and the filter chosen there give the
// path used; an existing file reached only through the added extension is
// asked about first.
TEST_F(FileDialogs, a_typed_name_gets_the_filters_extension_and_an_overwrite_question) {
    struct Case {
        const char* name;
        const char* wildcard;
        bool save;
        const char* typed; // in the test's folder; "" = cancelled
        int filter;
        const char* existing;            // a file already there
        int answer;                      // to the overwrite question; 0: none asked
        // Two outcomes without a file are kept apart: nothing means the user said No and the
        // dialog is due again, while "" means the dialog was cancelled and the action ends.
        std::optional<std::string> used; // nothing: back to the dialog
    };
    const Case cases[] = {
        {"project, CSV filter", kProjectFilters, true, "proj", 0, "", 0, "proj.csv"},
        {"project, text filter", kProjectFilters, true, "proj", 1, "", 0, "proj.txt"},
        {"own extension kept", kProjectFilters, true, "proj.txt", 0, "", 0, "proj.txt"},
        {"output, RTF filter", kOutputFilters, true, "P1", 0, "", 0, "P1.rtf"},
        {"output, DOC filter", kOutputFilters, true, "P1", 1, "", 0, "P1.doc"},
        {"output, PDF filter", kOutputFilters, true, "P1", 2, "", 0, "P1.pdf"},
        {"a dot in a folder name is no extension", kOutputFilters, true, "v1.2/P1", 0, "", 0,
         "v1.2/P1.rtf"},
        {"existing with the added extension, yes", kOutputFilters, true, "P1", 0, "P1.rtf", wxYES,
         "P1.rtf"},
        {"existing with the added extension, no", kOutputFilters, true, "P1", 0, "P1.rtf", wxNO,
         std::nullopt},
        {"existing project file, no", kProjectFilters, true, "proj", 0, "proj.csv", wxNO,
         std::nullopt},
        {"the other filter's file is no reason to ask", kProjectFilters, true, "proj", 1,
         "proj.csv", 0, "proj.txt"},
        {"typed with its extension: the dialog asked", kOutputFilters, true, "P1.rtf", 0, "P1.rtf",
         0, "P1.rtf"},
        {"opening adds nothing", kProjectFilters, false, "proj", 0, "proj.csv", 0, "proj"},
        {"cancelled", kOutputFilters, true, "", 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Needed by the case "v1.2/P1": its only dot is in the folder's name, so the file still
        // gets ".rtf".
        std::filesystem::create_directories(dir.file("v1.2"));
        if (*c.existing)
            write_file(dir.file(c.existing), "earlier");
        PathQuestion question;
        question.message = "Save File Dialog";
        question.wildcard = c.wildcard;
        question.save = c.save;
        const PathAnswer answer{*c.typed ? wxString(dir.file(c.typed)) : wxString(), c.filter};
        std::optional<wxString> used;
        // Cases with answer 0 run without an expected message box, since complete_path should
        // settle the path without asking.
        if (c.answer == 0) {
            used = complete_path(frame, question, answer);
        } else {
            const wxString asked = wxString::Format(kOverwrite, dir.file(c.existing));
            wxTEST_DIALOG(used = complete_path(frame, question, answer),
                          ExpectMessageBox(asked, "Confirm", wxICON_QUESTION, c.answer));
        }
        // Must hold before the lines below, which read c.used whenever `used` has a value.
        ASSERT_EQ(used.has_value(), c.used.has_value());
        if (used) {
            // A cancelled answer is compared with "" itself, because dir.file("") would give the
            // folder's path.
            EXPECT_EQ(Str(*used), c.used->empty() ? "" : dir.file(*c.used));
        }
        if (*c.existing) {
            // Holds even after Yes: complete_path only settles which path to use and leaves the
            // writing to its caller.
            EXPECT_EQ(read_file(dir.file(c.existing)), "earlier");
        }
    }
}

// "No" to the overwrite question returns to the dialog, with the name as
// typed; the earlier file stays until the user agrees to replace it.
TEST_F(FileDialogs, no_to_the_overwrite_question_returns_to_the_dialog) {
    TempDir dir;
    PathAnswers answers;
    // Installed once for all cases; assigning a new PathAnswers to `answers` below refills the
    // same queue.
    answer_paths(frame, answers);
    ui.project_id->SetValue("P1");
    add_srs_row(frame, "A", "10", "2", true);
    ui.table->SelectRow(0);
    struct Case {
        const char* name;
        wxButton* button;
        const char* existing;
    };
    const Case cases[] = {
        {"save project", ui.save_project, "proj.csv"},
        {"generate output", ui.generate_output, "P1.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string existing = dir.file(c.existing);
        const std::string ext = existing.substr(existing.rfind('.'));
        // For "P1.rtf" the typed path ends in "P1", so the existing file is met only once the
        // extension has been added.
        const std::string typed = existing.substr(0, existing.size() - ext.size());
        write_file(existing, "earlier");
        // Answers No, and serves both clicks below that must leave the earlier file alone.
        const ExpectMessageBox question(wxString::Format(kOverwrite, existing), "Confirm",
                                        wxICON_QUESTION, wxNO);

        // No, then the dialog again, cancelled there.
        answers = PathAnswers{{typed, ""}, {}, {}, {}};
        // The queue holds the typed path for the first dialog and "" for the second, which cancels
        // it.
        wxTEST_DIALOG(gui_test::Click(c.button), question);
        // One question from the click and one after No; the lines below index the second.
        ASSERT_EQ(answers.questions.size(), 2u);
        // Cutting off the folder leaves the name as typed, "proj" or "P1", without the extension
        // that was added for the check.
        EXPECT_EQ(Str(answers.questions[1].default_name), typed.substr(dir.file("").size()));
        EXPECT_EQ(Str(answers.questions[1].default_dir) + "/", dir.file(""));
        EXPECT_EQ(read_file(existing), "earlier");

        // No, then another name.
        const std::string other = dir.file("other" + ext);
        // The second path has its extension and names no existing file, so a single overwrite
        // question is expected for the whole click.
        answers = PathAnswers{{typed, other}, {}, {}, {}};
        wxTEST_DIALOG(gui_test::Click(c.button), question);
        EXPECT_EQ(read_file(existing), "earlier");
        // A missing file would read as "", so this shows that the output went to the other name.
        EXPECT_NE(read_file(other), "");

        // Yes replaces it.
        answers = PathAnswers{{typed}, {}, {}, {}};
        wxTEST_DIALOG(gui_test::Click(c.button),
                      ExpectMessageBox(wxString::Format(kOverwrite, existing), "Confirm",
                                       wxICON_QUESTION, wxYES));
        EXPECT_NE(read_file(existing), "earlier");
        // Yes goes straight on to writing, without a second dialog.
        EXPECT_EQ(answers.questions.size(), 1u);
    }
}

} // namespace
