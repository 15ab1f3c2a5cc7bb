// The habits of a desktop program: the title names the project file and
// marks unsaved changes, Enter adds the list, the keyboard reaches every
// button and command, a word says which row a list became, and the choices
// of one run come back in the next.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "app/my_frame.h"
#include "app/printout_ui.h"
#include "app/settings_ui.h"
#include "documents/pdf_document.h"
#include "gui_test.h"
#include "open_preview.h"
#include "output_test.h"

using gui_test::ExpectMessageBox;
using gui_test::Str;
using namespace output_test;

namespace {

bool TitleIs(MyFrame* frame, const std::string& title) {
    return gui_test::WaitFor([&] { return Str(frame->GetTitle()) == title; }, 3000);
}

wxWindow* Window(wxWindow* root, int id) {
    return window_controls::Find<wxWindow>(root, id);
}

class WindowHabits : public gui_test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        answer_paths(frame, answers);
    }
    TempDir dir;
    PathAnswers answers;
};

TEST_F(WindowHabits, the_title_follows_add_edit_save_and_load) {
    EXPECT_TRUE(TitleIs(frame, "Marlowen"));
    add_srs_row(frame, "A", "100", "5", true);
    EXPECT_TRUE(TitleIs(frame, "Marlowen *"));

    // The first save offers the project ID; later ones the project's file.
    ui.project_id->SetValue("P1");
    const std::string path = dir.file("P1.csv");
    answers.paths = {path};
    gui_test::Click(ui.save_project);
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(Str(answers.questions[0].default_name), "P1");
    EXPECT_TRUE(TitleIs(frame, "Marlowen - P1.csv"));

    ui.seed->SetValue("77");
    EXPECT_TRUE(TitleIs(frame, "Marlowen - P1.csv *"));
    answers.paths = {path};
    gui_test::Click(ui.save_project);
    ASSERT_EQ(answers.questions.size(), 2u);
    EXPECT_EQ(Str(answers.questions[1].default_name), "P1.csv");
    EXPECT_EQ(Str(answers.questions[1].default_dir) + "/", dir.file(""));
    EXPECT_TRUE(TitleIs(frame, "Marlowen - P1.csv"));

    // Loaded into an empty table, the file is the project; appended to rows
    // already there, the table is in no one file: the title names none and
    // marks the project unsaved, and the note says how many rows came and
    // which Project ID and seed the fields took.
    MyFrame* second = gui_test::NewMainWindow();
    PathAnswers second_answers;
    answer_paths(second, second_answers);
    const window_controls::Controls second_ui(second);
    second_answers.paths = {path};
    gui_test::Click(second_ui.load_project);
    EXPECT_EQ(second_ui.table->GetNumberRows(), 1);
    EXPECT_TRUE(TitleIs(second, "Marlowen - P1.csv"));
    second_answers.paths = {path};
    second_ui.project_id->SetValue("Other");
    wxTEST_DIALOG(gui_test::Click(second_ui.load_project),
                  ExpectMessageBox("1 row(s) from P1.csv were added after the 1 row(s) already in "
                                   "the table.\n\nThe Project ID now reads \"P1\" and the seed "
                                   "\"77\", as that file gives them; every list written from this "
                                   "table carries them. Save the project to keep the whole table "
                                   "in one file.",
                                   "Message", wxICON_INFORMATION, wxOK));
    EXPECT_EQ(second_ui.table->GetNumberRows(), 2);
    EXPECT_EQ(Str(second_ui.project_id->GetValue()), "P1");
    EXPECT_TRUE(TitleIs(second, "Marlowen *"));
    gui_test::DestroyWindow(second);
}

TEST_F(WindowHabits, enter_in_a_list_field_adds_the_list_and_the_page_names_its_row) {
    const wxPoint add_at = ui.srs_add->GetPosition();
    const wxPoint reset_at = ui.srs_reset->GetPosition();
    ASSERT_TRUE(gui_test::TypeInto(ui.srs_list_id, "A1"));
    ASSERT_TRUE(gui_test::TypeInto(ui.srs_n, "40"));
    ASSERT_TRUE(gui_test::TypeInto(ui.srs_frequency, "5"));
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(gui_test::WaitFor([&] { return ui.table->GetNumberRows() == 1; }));
    EXPECT_EQ(Str(ui.table->GetCellValue(0, 0)), "A1");
    EXPECT_EQ(Str(ui.table->GetCellValue(0, 2)), "40");
    const wxStaticText* note = nullptr;
    for (wxWindow* child : ui.srs_page->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            if (text->GetLabel().StartsWith("List "))
                note = text;
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(Str(note->GetLabel()), "List \"A1\" was added as row 1.");
    ui.srs_page->Layout();
    EXPECT_EQ(ui.srs_add->GetPosition(), add_at);
    EXPECT_EQ(ui.srs_reset->GetPosition(), reset_at);

    ui.notebook->SetSelection(1);
    gui_test::Choose(ui.value_mode, 0);
    ASSERT_TRUE(gui_test::TypeInto(ui.three_p_list_id, "B"));
    ASSERT_TRUE(gui_test::TypeInto(ui.three_p_n, "30"));
    ASSERT_TRUE(gui_test::TypeInto(ui.three_p_max_kpi, "20"));
    ASSERT_TRUE(gui_test::TypeInto(ui.three_p_kz, "12"));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(gui_test::WaitFor([&] { return ui.table->GetNumberRows() == 2; }));
    EXPECT_EQ(Str(ui.table->GetCellValue(1, 1)), "3P");
    EXPECT_EQ(Str(ui.table->GetCellValue(1, 3)), "12");

    // Enter elsewhere adds nothing.
    ASSERT_TRUE(gui_test::FocusOn(ui.project_id));
    sim.Char(WXK_RETURN);
    gui_test::WaitFor([] { return false; }, 200);
    EXPECT_EQ(ui.table->GetNumberRows(), 2);
}

TEST_F(WindowHabits, adding_a_list_id_the_table_holds_asks_first) {
    add_srs_row(frame, "A", "10", "5", true);
    add_srs_row(frame, "B", "10", "5", true);
    const char* question = "Row 1 already holds a list with the ID \"A\".\nAdd this list as well?";
    wxTEST_DIALOG(add_srs_row(frame, "A", "20", "5", true),
                  ExpectMessageBox(question, "Confirm", wxICON_QUESTION, wxNO));
    EXPECT_EQ(ui.table->GetNumberRows(), 2);
    wxTEST_DIALOG(add_three_p_row_kz(frame, "A", "20", "40", "12"),
                  ExpectMessageBox(question, "Confirm", wxICON_QUESTION, wxYES));
    ASSERT_EQ(ui.table->GetNumberRows(), 3);
    EXPECT_EQ(Str(ui.table->GetCellValue(2, 1)), "3P");
}

TEST_F(WindowHabits, ctrl_s_ctrl_o_and_ctrl_g_press_save_load_and_generate) {
    ui.project_id->SetValue("K");
    ui.seed->SetValue("12");
    add_srs_row(frame, "A", "30", "5", true);
    ui.table->SelectRow(0);
    ASSERT_TRUE(gui_test::FocusOn(ui.srs_n));
    wxUIActionSimulator sim;
    answers.paths = {dir.file("K.csv")};
    sim.Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::WaitFor([&] { return answers.paths.empty(); }));
    EXPECT_EQ(read_file(dir.file("K.csv")).substr(0, 9), "ProjectID");

    answers.paths = {dir.file("K.rtf")};
    sim.Char('g', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::WaitFor([&] { return answers.paths.empty(); }));
    EXPECT_EQ(Str(ui.output_path->GetValue()), dir.file("K.rtf"));
    EXPECT_TRUE(Window(frame, ID_OPEN_DOCUMENT)->IsEnabled());

    answers.paths = {dir.file("K.csv")};
    wxTEST_DIALOG(
        {
            sim.Char('o', wxMOD_CONTROL);
            gui_test::WaitFor([&] { return ui.table->GetNumberRows() == 2; });
        },
        ExpectMessageWith({"1 row(s) from K.csv"}));
    EXPECT_EQ(ui.table->GetNumberRows(), 2);
}

TEST_F(WindowHabits, tab_reaches_every_button_of_the_list_and_output_pages) {
    const auto reached = [&](wxWindow* start, int presses) {
        std::vector<wxWindow*> seen;
        EXPECT_TRUE(gui_test::FocusOn(start));
        wxUIActionSimulator sim;
        for (int i = 0; i < presses; ++i) {
            wxWindow* before = wxWindow::FindFocus();
            sim.Char(WXK_TAB);
            gui_test::WaitFor([&] { return wxWindow::FindFocus() != before; }, 500);
            seen.push_back(wxWindow::FindFocus());
        }
        return seen;
    };
    const auto holds = [](const std::vector<wxWindow*>& seen, wxWindow* window) {
        return std::find(seen.begin(), seen.end(), window) != seen.end();
    };
    std::vector<wxWindow*> seen = reached(ui.srs_list_id, 8);
    EXPECT_TRUE(holds(seen, ui.srs_add));
    EXPECT_TRUE(holds(seen, ui.srs_reset));
    ui.notebook->SetSelection(2);
    seen = reached(ui.table, 3);
    EXPECT_TRUE(holds(seen, ui.load_project));
    EXPECT_TRUE(holds(seen, ui.save_project));
    ui.notebook->SetSelection(3);
    seen = reached(ui.font_size, 10);
    EXPECT_TRUE(holds(seen, ui.generate_output));
    EXPECT_TRUE(holds(seen, ui.print));
}

// A configuration file of the test's own, as the program's would be.
class RememberedSettings : public ::testing::Test {
protected:
    void SetUp() override { use_file(); }
    void TearDown() override { delete wxConfigBase::Set(nullptr); }
    void use_file() {
        delete wxConfigBase::Set(new wxFileConfig("Marlowen", wxEmptyString,
                                                  dir.file("marlowen.conf"), wxEmptyString,
                                                  wxCONFIG_USE_LOCAL_FILE));
    }
    TempDir dir;
};

TEST_F(RememberedSettings, a_first_start_has_the_defaults) {
    MyFrame* frame = gui_test::NewMainWindow();
    const window_controls::Controls ui(frame);
    EXPECT_EQ(ui.page_layout->GetSelection(), 0);
    EXPECT_EQ(ui.color_text->GetSelection(), 0);
    EXPECT_EQ(ui.writing_space->GetSelection(), 0);
    EXPECT_EQ(ui.font_size->GetSelection(), 1);
    EXPECT_EQ(ui.obscure->GetSelection(), 0);
    EXPECT_EQ(dynamic_cast<wxChoice*>(Window(frame, ID_PDF_PAPER))->GetSelection(), 0);
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(Window(frame, ID_SHEET_CODE))->GetValue());
    EXPECT_EQ(frame->GetSize(), frame->FromDIP(wxSize(465, 387)));
    EXPECT_EQ(Str(frame->GetTitle()), "Marlowen");
    gui_test::DestroyWindow(frame);
}

TEST_F(RememberedSettings, options_paper_folders_and_place_come_back_in_the_next_run) {
    MyFrame* frame = gui_test::NewMainWindow();
    {
        const window_controls::Controls ui(frame);
        gui_test::Choose(ui.page_layout, 1);
        gui_test::Choose(ui.color_text, 1);
        gui_test::Choose(ui.writing_space, 1);
        gui_test::Choose(ui.font_size, 2);
        gui_test::Choose(ui.obscure, 1);
        auto* paper = dynamic_cast<wxChoice*>(Window(frame, ID_PDF_PAPER));
        paper->SetSelection(2);
        wxCommandEvent chosen(wxEVT_CHOICE, ID_PDF_PAPER);
        chosen.SetInt(2);
        chosen.SetEventObject(paper);
        paper->ProcessWindowEvent(chosen);
        auto* code = dynamic_cast<wxCheckBox*>(Window(frame, ID_SHEET_CODE));
        code->SetValue(false);
        wxCommandEvent toggled(wxEVT_CHECKBOX, ID_SHEET_CODE);
        toggled.SetInt(0);
        toggled.SetEventObject(code);
        code->ProcessWindowEvent(toggled);

        PathAnswers answers;
        answer_paths(frame, answers);
        add_srs_row(frame, "A", "10", "5", true);
        ui.project_id->SetValue("P");
        answers.paths = {dir.file("P.csv")};
        gui_test::Click(ui.save_project);
        frame->SetSize(frame->FromDIP(wxSize(600, 500)));
        frame->Move(40, 30);
        gui_test::WaitFor([&] { return frame->GetPosition() == wxPoint(40, 30); });
    }
    const wxRect place = frame->GetRect();
    wxWeakRef<wxWindow> alive(frame);
    wxTheApp->SetTopWindow(nullptr);
    frame->Close(true);
    gui_test::WaitFor([&] { return !alive; });

    // The next run reads the file afresh.
    use_file();
    MyFrame* next = gui_test::NewMainWindow();
    const window_controls::Controls ui(next);
    EXPECT_EQ(ui.page_layout->GetSelection(), 1);
    EXPECT_EQ(ui.color_text->GetSelection(), 1);
    EXPECT_EQ(ui.writing_space->GetSelection(), 1);
    EXPECT_EQ(ui.font_size->GetSelection(), 2);
    EXPECT_EQ(ui.obscure->GetSelection(), 1);
    EXPECT_EQ(dynamic_cast<wxChoice*>(Window(next, ID_PDF_PAPER))->GetSelection(), 2);
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(Window(next, ID_SHEET_CODE))->GetValue());
    EXPECT_EQ(next->GetSize(), place.GetSize());
    EXPECT_EQ(next->GetPosition(), place.GetPosition());
    PathAnswers answers;
    answer_paths(next, answers);
    answers.paths = {"", ""};
    gui_test::Click(ui.save_project);
    gui_test::Click(ui.load_project);
    ASSERT_EQ(answers.questions.size(), 2u);
    // Each dialog its own folder: this run's loads have none yet.
    EXPECT_EQ(Str(answers.questions[1].default_dir), "");
    EXPECT_EQ(Str(answers.questions[0].default_dir) + "/", dir.file(""));
    gui_test::DestroyWindow(next);

    // A place on no screen attached now comes back centred on the main one.
    wxConfigBase::Get(false)->Write("/Window/X", 90000);
    MyFrame* moved = gui_test::NewMainWindow();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(screen.Contains(moved->GetPosition()));
    gui_test::DestroyWindow(moved);
}

const std::string kNotKept = "\nIt is left as it is, and the settings (options, folders, the "
                             "window's place, the recent projects) are not kept this run.";

// The warnings logged while it lives.
class LoggedWarnings : public wxLog {
public:
    LoggedWarnings() : m_old(wxLog::SetActiveTarget(this)) {}
    ~LoggedWarnings() override { wxLog::SetActiveTarget(m_old); }
    std::vector<std::string> warnings;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        if (level == wxLOG_Warning)
            warnings.push_back(Str(text));
    }

private:
    wxLog* m_old;
};

// Closes `frame` as the user does, so that it keeps its place.
void close_window(MyFrame* frame) {
    wxWeakRef<wxWindow> alive(frame);
    if (wxTheApp->GetTopWindow() == frame)
        wxTheApp->SetTopWindow(nullptr);
    frame->Close(true);
    gui_test::WaitFor([&] { return !alive; });
}

// The settings store writes only a file of its own: anything else is left
// byte for byte, nothing is kept, and the note names the file and why.
TEST_F(RememberedSettings, a_file_that_is_not_marlowens_settings_is_left_alone_and_named) {
    struct Case {
        const char* name;
        bool folder;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"project.csv", false,
         "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n"
         "P1,-1,A,SRS,100,5,Yes,,,\r\n",
         "does not read as Marlowen's settings."},
        {"notes.conf", false, "[Output]\nPageLayout=1\nsome notes of the user's\n",
         "does not read as Marlowen's settings."},
        {"notes.txt", false, "Password=hunter2\nName=value\n",
         "does not read as Marlowen's settings."},
        {"empty.csv", false, "", "does not read as Marlowen's settings."},
        {"others.conf", false, "[Window]\nX=10\nColour=red\n",
         "does not read as Marlowen's settings."},
        {"huge.conf", false, "[Output]\n" + std::string(200 * 1024, '#') + "\n",
         "is far larger than Marlowen's settings are."},
        {"a folder", true, "", "is a folder, not a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (c.folder) {
            EXPECT_TRUE(wxFileName::Mkdir(path));
        } else {
            write_file(path, c.bytes);
        }
        const wxString note = use_settings_file(wxString::FromUTF8(path));
        EXPECT_EQ(Str(note), "The settings file " + path + " " + c.why + kNotKept);
        EXPECT_EQ(wxConfigBase::Get(false), nullptr);
        // A run that changes what would be kept, and closes.
        MyFrame* frame = gui_test::NewMainWindow();
        gui_test::Choose(window_controls::Controls(frame).page_layout, 1);
        close_window(frame);
        if (!c.folder) {
            EXPECT_EQ(read_file(path), c.bytes) << "the file was changed";
        }
    }
}

TEST_F(RememberedSettings,
       marlowens_own_file_is_taken_and_a_window_larger_than_the_screens_is_cut) {
    delete wxConfigBase::Set(nullptr);
    const std::string path = dir.file("own.conf");
    write_file(path, "[Output]\nPageLayout=1\n[Window]\nX=10\nY=10\nWidth=99999\n"
                     "Height=99999\n");
    EXPECT_EQ(Str(use_settings_file(wxString::FromUTF8(path))), "");
    ASSERT_NE(wxConfigBase::Get(false), nullptr);
    MyFrame* frame = gui_test::NewMainWindow();
    EXPECT_EQ(window_controls::Controls(frame).page_layout->GetSelection(), 1);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_LE(frame->GetSize().x, screen.width);
    EXPECT_LE(frame->GetSize().y, screen.height);
    // That file, written by a version before the mark, is taken over: it
    // carries the mark from its next write on, and keeps what it held.
    gui_test::Choose(window_controls::Controls(frame).font_size, 2);
    const std::string written = read_file(path);
    EXPECT_EQ(written.substr(0, written.find('\n') + 1), "MarlowenSettings=1\n") << written;
    EXPECT_NE(written.find("\n[Output]\nPageLayout=1\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nFontSize=2\n"), std::string::npos) << written;
    gui_test::DestroyWindow(frame);
}

// A file the store made carries its mark at its head, and is taken again
// at the next start.
TEST_F(RememberedSettings, a_file_the_store_made_carries_its_mark_and_is_taken_again) {
    delete wxConfigBase::Set(nullptr);
    const std::string path = dir.file("new.conf");
    EXPECT_EQ(Str(use_settings_file(wxString::FromUTF8(path))), "");
    EXPECT_FALSE(wxFileExists(path)) << "made at the first change, not at the start";
    MyFrame* frame = gui_test::NewMainWindow();
    gui_test::Choose(window_controls::Controls(frame).page_layout, 1);
    close_window(frame);
    const std::string written = read_file(path);
    EXPECT_EQ(written.substr(0, written.find('\n') + 1), "MarlowenSettings=1\n") << written;
    EXPECT_EQ(Str(use_settings_file(wxString::FromUTF8(path))), "");
    MyFrame* next = gui_test::NewMainWindow();
    EXPECT_EQ(window_controls::Controls(next).page_layout->GetSelection(), 1);
    gui_test::DestroyWindow(next);
}

// A relative MARLOWEN_SETTINGS names a file in the working folder, where it
// is judged and where it is written: never a file of that name in the home
// folder (notes of Name=value lines, say), which stays byte for byte.
TEST_F(RememberedSettings, a_relative_settings_file_is_the_working_folders_not_the_homes) {
    delete wxConfigBase::Set(nullptr);
    TempDir home, work;
    const std::string notes = "Password=hunter2\nPin=1234\n";
    write_file(home.file("notes.txt"), notes);
    wxString saved_home;
    const bool had_home = wxGetEnv("HOME", &saved_home);
    const wxString saved_folder = wxGetCwd();
    wxSetEnv("HOME", wxString::FromUTF8(home.path().string()));
    wxSetWorkingDirectory(wxString::FromUTF8(work.path().string()));
    EXPECT_EQ(Str(use_settings_file("notes.txt")), "");
    MyFrame* frame = gui_test::NewMainWindow();
    gui_test::Choose(window_controls::Controls(frame).page_layout, 1);
    close_window(frame);
    delete wxConfigBase::Set(nullptr);
    wxSetWorkingDirectory(saved_folder);
    if (had_home)
        wxSetEnv("HOME", saved_home);
    else
        wxUnsetEnv("HOME");
    EXPECT_EQ(read_file(home.file("notes.txt")), notes);
    const std::string written = read_file(work.file("notes.txt"));
    EXPECT_EQ(written.substr(0, written.find('\n') + 1), "MarlowenSettings=1\n") << written;
}

// The file is judged again when the store writes: another file put in its
// place while the window runs (a project saved over it, say) is left as it
// is, that is said once, and nothing is written to it at close either.
TEST_F(RememberedSettings,
       a_file_put_in_place_of_the_settings_while_the_window_runs_is_left_alone) {
    delete wxConfigBase::Set(nullptr);
    const std::string path = dir.file("settings.conf");
    EXPECT_EQ(Str(use_settings_file(wxString::FromUTF8(path))), "");
    MyFrame* frame = gui_test::NewMainWindow();
    const window_controls::Controls ui(frame);
    gui_test::Choose(ui.page_layout, 1);
    ASSERT_TRUE(wxFileExists(path));
    const std::string project = "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,"
                                "n3P\r\nP1,-1,A,SRS,100,5,Yes,,,\r\n";
    write_file(path, project);
    {
        LoggedWarnings logged;
        gui_test::Choose(ui.font_size, 2);
        close_window(frame);
        EXPECT_EQ(logged.warnings,
                  std::vector<std::string>{"The settings file " + path +
                                           " does not read as Marlowen's settings." + kNotKept});
    }
    EXPECT_EQ(read_file(path), project) << "the file was changed";
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
}

} // namespace

// The keyboard as a user first meets it: the cursor waits in "Project ID",
// Ctrl+PgUp and Ctrl+PgDn turn the pages wherever the cursor is (in the
// table too), and Enter never starts printing.
TEST_F(WindowHabits, focus_starts_in_the_project_id_and_ctrl_page_keys_turn_pages_from_anywhere) {
    EXPECT_TRUE(gui_test::WaitFor([&] { return wxWindow::FindFocus() == ui.project_id; }))
        << "the cursor does not start in \"Project ID\"";

    add_srs_row(frame, "A", "10", "5", true);
    struct Case {
        const char* from;
        wxWindow* focus;
        int page;
        int key;
        int expected_page;
    };
    const Case cases[] = {
        {"the table, forward", ui.table, 2, WXK_PAGEDOWN, 3},
        {"the table, back", ui.table, 2, WXK_PAGEUP, 1},
        {"Project ID", ui.project_id, 0, WXK_PAGEDOWN, 1},
        {"an SRS field", ui.srs_n, 0, WXK_PAGEDOWN, 1},
    };
    wxUIActionSimulator sim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ui.notebook->SetSelection(c.page);
        c.focus->SetFocus();
        // The table gives the focus on to the window of its cells.
        if (!gui_test::WaitFor([&] {
                const wxWindow* focus = wxWindow::FindFocus();
                return focus && (focus == c.focus || focus->GetParent() == c.focus);
            })) {
            ADD_FAILURE() << "no focus";
            continue;
        }
        sim.Char(c.key, wxMOD_CONTROL);
        EXPECT_TRUE(gui_test::WaitFor([&] {
            return ui.notebook->GetSelection() == c.expected_page;
        })) << "on page "
            << ui.notebook->GetSelection();
    }
}

// Ctrl+P, Enter for "Use all list(s)...?", and another Enter: the preview
// opens, and nothing is printed (the print dialog, which would be the only
// way to print, is not even asked for).
TEST_F(WindowHabits, enter_in_the_preview_does_not_print) {
    add_srs_row(frame, "A", "130", "5", true);
    ASSERT_TRUE(gui_test::FocusOn(ui.srs_list_id));
    DocumentPreviewFrame* preview = preview_all_lists_by_ctrl_p();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(gui_test::WaitFor([&] { return preview->IsShownOnScreen(); }));
    gui_test::WaitFor([] { return false; }, 300);
    wxUIActionSimulator sim;
    // Not on the Print button, where Enter would press it.
    const wxWindow* focus = wxWindow::FindFocus();
    EXPECT_FALSE(focus && focus->GetId() == wxID_PREVIEW_PRINT) << "the Print button has the focus";
    bool print_pressed = false;
    preview->Bind(
        wxEVT_BUTTON, [&](wxCommandEvent&) { print_pressed = true; }, wxID_PREVIEW_PRINT);
    // Enter where the preview put the focus, then on the page itself, which
    // would take Enter for Print (an unexpected print dialog fails the test).
    for (bool on_page : {false, true}) {
        if (on_page)
            gui_test::FocusOn(preview->preview()->GetCanvas());
        sim.Char(WXK_RETURN);
        sim.Char(WXK_NUMPAD_ENTER);
        gui_test::WaitFor([] { return false; }, 300);
    }
    EXPECT_FALSE(print_pressed);
    preview->Close(true);
    gui_test::WaitFor([] { return open_preview() == nullptr; });
}

// "Open" with no program for the document: the user is told so, with the
// file and the kind of program that opens it (a word processor for the
// RTF, a PDF viewer for the PDF), rather than a line in a log nobody sees.
// The button's tip names the same kind.
TEST_F(WindowHabits, open_without_a_program_for_the_document_says_so) {
    add_srs_row(frame, "A", "30", "5", true);
    // A desktop that knows no program for the file: its opener fails.
    const std::string bin = dir.file("bin");
    ASSERT_TRUE(wxFileName::Mkdir(bin));
    write_file(bin + "/xdg-open", "#!/bin/sh\nexit 3\n");
    ASSERT_TRUE(
        wxFileName(bin + "/xdg-open").SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_EXECUTE));
    wxString path;
    wxGetEnv("PATH", &path);
    wxSetEnv("PATH", wxString::FromUTF8(bin) + ":" + path);
    wxButton* open = dynamic_cast<wxButton*>(Window(frame, ID_OPEN_DOCUMENT));
    ASSERT_NE(open, nullptr);
    struct Case {
        const char* name;
        const char* program;
    };
    const Case cases[] = {
        {"K.rtf", "a word processor"}, {"K.doc", "a word processor"}, {"K.pdf", "a PDF viewer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.table->SelectRow(0);
        answers.paths = {dir.file(c.name)};
        gui_test::Click(ui.generate_output);
        EXPECT_TRUE(open->IsEnabled());
        EXPECT_EQ(Str(open->GetToolTipText()),
                  std::string("Open the document just written in ") + c.program);
        const std::string ext = std::string(c.name).substr(2);
        wxTEST_DIALOG(
            {
                gui_test::Click(open);
                // The message comes once the opener has ended.
                gui_test::WaitFor([] { return false; }, 1500);
            },
            ExpectMessageBox("No program on this computer opened\n" + dir.file(c.name) +
                                 "\n\nInstall a program for " + Str(wxString(ext).Upper()) +
                                 " documents (" + c.program +
                                 "), or open the file from one that is installed.",
                             "Message", wxICON_INFORMATION, wxOK));
    }
    wxSetEnv("PATH", path);
}
