// A project opened as desktops open files: named on the command line (as the
// menu entry and "Open with" start the program), dropped on the window, or
// picked from the recent projects kept between runs. Each goes the way Load
// goes, refusals included.

#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include "app/my_app.h"
#include "app/my_frame.h"
#include "app/settings_ui.h"
#include "app/window_ids.h"
#include "gui_test.h"
#include "output_test.h"

using gui_test::ExpectMessageBox;
using gui_test::Str;
using namespace output_test;

namespace {

const std::string kHeader =
    "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n";

// A project file of one SRS list `id` under the Project ID `project`.
std::string project_file(const std::string& project, const std::string& id) {
    return kHeader + project + ",-1," + id + ",SRS,100,5,Yes,,,\r\n";
}

ListDefinition srs_row(const std::string& id) {
    return {id, "SRS", "100", "5", "Yes", "", "", ""};
}

wxArrayString Args(std::initializer_list<std::string> args) {
    wxArrayString array;
    for (const std::string& arg : args)
        array.push_back(wxString::FromUTF8(arg));
    return array;
}

bool TitleIs(MyFrame* frame, const std::string& title) {
    return gui_test::WaitFor([&] { return Str(frame->GetTitle()) == title; }, 3000);
}

// Lets the calls the window queued for later (CallAfter) run.
void Settle() {
    gui_test::WaitFor([] { return false; }, 200);
}

// Loads `path` through "Load Project".
void load(MyFrame* frame, PathAnswers& answers, const std::string& path) {
    answers.paths = {path};
    gui_test::Click(window_controls::Controls(frame).load_project);
}

// Closes `frame` as the user does.
void close_window(MyFrame* frame) {
    wxWeakRef<wxWindow> alive(frame);
    if (wxTheApp->GetTopWindow() == frame)
        wxTheApp->SetTopWindow(nullptr);
    frame->Close(true);
    gui_test::WaitFor([&] { return !alive; });
}

// The current folder, for the length of a test.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : m_old(wxGetCwd()) {
        EXPECT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(folder)));
    }
    ~InFolder() { wxSetWorkingDirectory(m_old); }

private:
    wxString m_old;
};

class OpenFiles : public gui_test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        answer_paths(frame, answers);
    }
    TempDir dir;
    PathAnswers answers;
};

// "marlowen P.csv": the file named after the program loads once the window
// is up, its path taken from the folder the program was started in.
TEST_F(OpenFiles, a_project_named_on_the_command_line_loads_at_start) {
    write_file(dir.file("P.csv"), project_file("P1", "A"));
    {
        InFolder here(dir.file(""));
        open_start_arguments(frame, Args({"marlowen", "P.csv"}), wxString());
        Settle();
    }
    EXPECT_EQ(table_rows(frame), std::vector<ListDefinition>{srs_row("A")});
    EXPECT_EQ(Str(ui.project_id->GetValue()), "P1");
    EXPECT_TRUE(TitleIs(frame, "Marlowen - P.csv"));
    // Saved again, it goes back where it came from.
    answers.paths = {""};
    gui_test::Click(ui.save_project);
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(Str(answers.questions[0].default_dir) + "/", dir.file(""));
    EXPECT_EQ(Str(answers.questions[0].default_name), "P.csv");
}

TEST_F(OpenFiles, without_an_argument_the_window_starts_empty) {
    open_start_arguments(frame, Args({"marlowen"}), wxString());
    Settle();
    EXPECT_EQ(ui.table->GetNumberRows(), 0);
    EXPECT_EQ(Str(frame->GetTitle()), "Marlowen");
}

// A file that is no project, or is not there, gets Load's own refusal, and
// the table and fields keep what they held.
TEST_F(OpenFiles, a_file_that_is_not_a_project_is_refused_as_load_refuses_it) {
    add_srs_row(frame, "old", "10", "2", true);
    ui.project_id->SetValue("Keep");
    const std::string words = dir.file("notes.csv");
    write_file(words, "just some words\r\nand more\r\n");
    const std::string missing = dir.file("missing.csv");
    wxTEST_DIALOG(
        {
            open_start_arguments(frame, Args({"marlowen", words, missing}), wxString());
            Settle();
        },
        ExpectMessageWith({words + " is not a project file: "}, "Error!"),
        ExpectMessageBox("Failed to open file\ncannot read project file " + missing +
                             ": No such file or directory",
                         "Error!", wxICON_INFORMATION, wxOK));
    EXPECT_EQ(table_rows(frame), (std::vector<ListDefinition>{{"old", "SRS", "10", "2", "Yes"}}));
    EXPECT_EQ(Str(ui.project_id->GetValue()), "Keep");
    EXPECT_TRUE(TitleIs(frame, "Marlowen *"));
}

// A drop goes the way Load goes: into an empty table the file is the
// project; onto rows already there it is appended and the note says so,
// nothing of the table lost.
TEST_F(OpenFiles, a_project_dropped_on_the_window_loads_as_load_loads_it) {
    write_file(dir.file("P.csv"), project_file("P1", "A"));
    write_file(dir.file("Q.csv"), project_file("Q1", "B"));
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(target, nullptr) << "the window takes no dropped files";
    EXPECT_TRUE(target->OnDropFiles(10, 10, Args({dir.file("P.csv")})));
    EXPECT_TRUE(gui_test::WaitFor([&] { return ui.table->GetNumberRows() == 1; }));
    EXPECT_TRUE(TitleIs(frame, "Marlowen - P.csv"));

    wxTEST_DIALOG(
        {
            target->OnDropFiles(10, 10, Args({dir.file("Q.csv")}));
            Settle();
        },
        ExpectMessageBox("1 row(s) from Q.csv were added after the 1 row(s) already in the "
                         "table.\n\nThe Project ID now reads \"Q1\" and the seed \"-1\", as that "
                         "file gives them; every list written from this table carries them. Save "
                         "the project to keep the whole table in one file.",
                         "Message", wxICON_INFORMATION, wxOK));
    EXPECT_EQ(table_rows(frame), (std::vector<ListDefinition>{srs_row("A"), srs_row("B")}));
    EXPECT_TRUE(TitleIs(frame, "Marlowen *"));

    // A dropped file that is no project is refused as Load refuses it.
    const std::string words = dir.file("notes.txt");
    write_file(words, "just some words\n");
    wxTEST_DIALOG(
        {
            target->OnDropFiles(10, 10, Args({words}));
            Settle();
        },
        ExpectMessageWith({words + " is not a project file: "}, "Error!"));
    EXPECT_EQ(ui.table->GetNumberRows(), 2);
}

// The recent projects live in the settings store, as a run with one has it.
class RecentProjects : public ::testing::Test {
protected:
    void SetUp() override {
        EXPECT_EQ(Str(use_settings_file(wxString::FromUTF8(dir.file("settings.conf")))), "");
    }
    void TearDown() override { delete wxConfigBase::Set(nullptr); }
    TempDir dir;
};

TEST_F(RecentProjects, the_last_five_come_back_in_the_next_run_and_one_gone_is_dropped) {
    MyFrame* frame = gui_test::NewMainWindow();
    {
        const window_controls::Controls ui(frame);
        EXPECT_FALSE(window_controls::Find<wxButton>(frame, ID_RECENT_PROJECTS)->IsEnabled())
            << "nothing to offer on a first start";
        PathAnswers answers;
        answer_paths(frame, answers);
        // Six files loaded, the first of them twice, then the table saved
        // as a seventh: the newest five are kept, each once.
        for (const char* name : {"1.csv", "2.csv", "3.csv", "4.csv", "5.csv", "6.csv"}) {
            write_file(dir.file(name), project_file("P", name));
            if (ui.table->GetNumberRows() == 0) {
                load(frame, answers, dir.file(name));
            } else {
                wxTEST_DIALOG(load(frame, answers, dir.file(name)),
                              ExpectMessageWith({" row(s) from " + std::string(name)}));
            }
        }
        wxTEST_DIALOG(load(frame, answers, dir.file("3.csv")),
                      ExpectMessageWith({" row(s) from 3.csv"}));
        answers.paths = {dir.file("all.csv")};
        gui_test::Click(ui.save_project);
        EXPECT_TRUE(window_controls::Find<wxButton>(frame, ID_RECENT_PROJECTS)->IsEnabled());
    }
    close_window(frame);
    EXPECT_EQ(load_recent_projects(),
              (std::vector<wxString>{dir.file("all.csv"), dir.file("3.csv"), dir.file("6.csv"),
                                     dir.file("5.csv"), dir.file("4.csv")}));

    // The next run reads the store afresh.
    delete wxConfigBase::Set(nullptr);
    EXPECT_EQ(Str(use_settings_file(wxString::FromUTF8(dir.file("settings.conf")))), "");
    MyFrame* next = gui_test::NewMainWindow();
    const window_controls::Controls ui(next);
    EXPECT_TRUE(window_controls::Find<wxButton>(next, ID_RECENT_PROJECTS)->IsEnabled());
    // The second of them: 3.csv, loaded as Load loads it.
    gui_test::MenuCommand(next, wxID_FILE2);
    EXPECT_EQ(table_rows(next), std::vector<ListDefinition>{srs_row("3.csv")});
    EXPECT_TRUE(TitleIs(next, "Marlowen - 3.csv"));
    EXPECT_EQ(load_recent_projects()[0], dir.file("3.csv"));

    // A file gone since is refused, naming it, and taken off the list;
    // the table keeps what it holds.
    ASSERT_EQ(::unlink(dir.file("6.csv").c_str()), 0);
    wxTEST_DIALOG(gui_test::MenuCommand(next, wxID_FILE3),
                  ExpectMessageBox("The project file\n" + dir.file("6.csv") +
                                       "\nis no longer there, so it was not loaded. It is taken "
                                       "off the recent projects.",
                                   "Error!", wxICON_INFORMATION, wxOK));
    EXPECT_EQ(load_recent_projects(),
              (std::vector<wxString>{dir.file("3.csv"), dir.file("all.csv"), dir.file("5.csv"),
                                     dir.file("4.csv")}));
    EXPECT_EQ(table_rows(next), std::vector<ListDefinition>{srs_row("3.csv")});
    gui_test::DestroyWindow(next);
}

} // namespace
