// Save Project and Load Project through the window.

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <wx/grid.h>
#include <wx/log.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "gui_test.h"
#include "output_test.h"

using gui_test::CancelProgress;
using gui_test::ExpectMessageBox;
using gui_test::Str;
using namespace output_test;

namespace {

// Ten columns: the project's two fields, then the eight that make up a table row, so a data line
// carries the project ID and seed as well as its list. It ends in CRLF because tests append data
// lines straight to it.
const char kCommaHeader[] =
    "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n";
// The same ten columns for the .txt form, which differs from the .csv form in the separator alone.
const char kTabHeader[] =
    "ProjectID\tSeed\tListID\tListType\tN\tFreq/KZ\tFreqCard\tSumKPI\tMaxKPI\tn3P\r\n";

// Collects what goes to the toolkit's log while it lives.
class LogCapture : public wxLog {
public:
    // SetActiveTarget returns the target it replaces, so one call both installs this object and
    // yields the target to put back later.
    LogCapture() : m_old(wxLog::SetActiveTarget(this)) {}
    // Puts the earlier target back before this object is gone, so later log calls do not reach a
    // destroyed target.
    ~LogCapture() override { wxLog::SetActiveTarget(m_old); }
    std::vector<std::string> messages;

protected:
    // Overridden at the record stage, before the toolkit adds a time stamp or a level prefix, so
    // tests can compare the bare message text. The level is dropped: a warning and an error are
    // collected alike.
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
        messages.push_back(message.utf8_string());
    }

private:
    wxLog* m_old;
};

// Works the window through its own Save and Load buttons, with the file dialogs answered from
// `answers` and the files kept in `dir`. A test sets the paths, clicks, and then compares the
// table, the two project fields and the bytes on disk.
class ProjectFiles : public gui_test::MainWindowTest {
public:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Done once for each window. The paths are filled in later, so `answers` has to remain
        // this same object: tests change its contents and never swap it for another.
        answer_paths(frame, answers);
    }
    // The path must be in place before the click, because the dialog is asked for while the click
    // is handled. An answer is used up when a dialog takes it, which lets tests check afterwards
    // that the dialog came.
    void save(const std::string& path) {
        answers.paths = {path};
        gui_test::Click(ui.save_project);
    }
    // Shows no concern for message boxes: a caller whose load raises one has to wrap the call in
    // wxTEST_DIALOG.
    void load(const std::string& path) {
        answers.paths = {path};
        gui_test::Click(ui.load_project);
    }
    // The two example rows: an SRS row and a 3P row derived from KPI figures.
    void add_example_rows() {
        ui.project_id->SetValue("P1");
        ui.seed->SetValue("-1");
        add_srs_row(frame, "A", "100", "5", true);
        // KZ is not typed for this row, as the window works it out from the figures. With a sum of
        // 1000 and an n3P of 30 the saved line holds 33, the whole part of 1000 / 30 = 33.3.
        ui.three_p_list_id->SetValue("B");
        ui.three_p_n->SetValue("200");
        ui.three_p_sum_kpi->SetValue("1000");
        ui.three_p_max_kpi->SetValue("50");
        ui.three_p_n3p->SetValue("30");
        gui_test::Click(ui.three_p_add);
    }

    // A fixture object is made for each test, so the folder starts empty and a test may compare
    // its whole listing.
    TempDir dir;
    PathAnswers answers;
};

// Comparing bytes pins the format itself. Loading the file into a second window then shows that
// nothing was lost, which a comparison with the same window could not.
TEST_F(ProjectFiles, saves_both_forms_byte_for_byte_and_loads_them_back_whole) {
    add_example_rows();
    // Text the filters would never let through must survive as well.
    add_srs_row(frame, "C", "10", "2", false);
    // Set in the cell directly, past the input fields. The comma and the quotes force the field to
    // be quoted with its inner quotes doubled, and the last letter takes two bytes in UTF-8.
    ui.table->SetCellValue(2, COL_LIST_ID, wxString::FromUTF8("Unit 7, \"north\" \xC3\xA9"));

    struct Case {
        const char* name;
        const char* header;
        std::string lines;
    };
    // Unused columns stay as empty fields, so each line keeps ten: the SRS rows leave the three
    // KPI columns empty and the 3P row leaves FreqCard empty. The tab form quotes the third ID
    // too, though it holds no tab.
    const Case cases[] = {
        {"p.csv", kCommaHeader,
         "P1,-1,A,SRS,100,5,Yes,,,\r\nP1,-1,B,3P,200,33,,1000,50,30\r\n"
         "P1,-1,\"Unit 7, \"\"north\"\" \xC3\xA9\",SRS,10,2,No,,,\r\n"},
        {"p.txt", kTabHeader,
         "P1\t-1\tA\tSRS\t100\t5\tYes\t\t\t\r\nP1\t-1\tB\t3P\t200\t33\t\t1000\t50\t30\r\n"
         "P1\t-1\t\"Unit 7, \"\"north\"\" \xC3\xA9\"\tSRS\t10\t2\tNo\t\t\t\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        save(path);
        EXPECT_EQ(read_file(path), c.header + c.lines);

        // A new window has an empty table, so its rows after the load can come from the file alone
        // and must equal the first window's in full.
        MyFrame* loaded = gui_test::NewMainWindow();
        const window_controls::Controls loaded_ui(loaded);
        // The second window needs its own hook, but shares the one `answers`, so the dialogs of
        // both windows are recorded in one sequence.
        answer_paths(loaded, answers);
        answers.paths = {path};
        gui_test::Click(loaded_ui.load_project);
        EXPECT_EQ(table_rows(loaded), table_rows(frame));
        EXPECT_EQ(Str(loaded_ui.project_id->GetValue()), "P1");
        EXPECT_EQ(Str(loaded_ui.seed->GetValue()), "-1");
        gui_test::DestroyWindow(loaded);
    }
    // Two rounds of one save and one load. Any extra or missing dialog, or one in the wrong order,
    // shows up here.
    EXPECT_EQ(answers.asked,
              (std::vector<std::string>{"Save File Dialog", "Load List File Dialog",
                                        "Save File Dialog", "Load List File Dialog"}));
}

TEST_F(ProjectFiles, loading_appends_after_existing_rows_and_takes_the_last_fields) {
    add_srs_row(frame, "old1", "1", "1", true);
    add_srs_row(frame, "old2", "2", "2", true);
    // Selected before the load so that the last check can tell whether loading disturbed the
    // selection.
    ui.table->SelectRow(1);
    const std::string path = dir.file("three.csv");
    // These lines end in a bare LF and the last has no line end at all, so the reader must accept
    // both besides the CRLF that a save writes. Each line names another project and seed, to show
    // which one wins.
    write_file(path, std::string(kCommaHeader) + "X1,11,new1,SRS,10,2,Yes,,,\n"
                                                 "X2,22,new2,3P,20,5,,100,9,20\n"
                                                 "X3,33,new3,SRS,30,3,No,,,");
    // This notice belongs to loading onto rows that are already there. It spells out that the two
    // project fields now come from the file and apply to the old rows too.
    wxTEST_DIALOG(load(path), ExpectMessageBox("3 row(s) from three.csv were added after the 2 "
                                               "row(s) already in the table.\n\nThe Project ID "
                                               "now reads \"X3\" and the seed \"33\", as that "
                                               "file gives them; every list written from this "
                                               "table carries them. Save the project to keep the "
                                               "whole table in one file.",
                                               "Message", wxICON_INFORMATION, wxOK));
    const std::vector<ListDefinition> rows = table_rows(frame);
    ASSERT_EQ(rows.size(), 5u);
    const char* ids[] = {"old1", "old2", "new1", "new2", "new3"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rows[i][COL_LIST_ID], ids[i]);
    // The empty FreqCard must stay in its place: were it dropped, 100, 9 and 20 would each move
    // one column to the left.
    EXPECT_EQ(rows[3], (ListDefinition{"new2", "3P", "20", "5", "", "100", "9", "20"}));
    EXPECT_EQ(Str(ui.project_id->GetValue()), "X3");
    EXPECT_EQ(Str(ui.seed->GetValue()), "33");
    // Still the one row picked before the load: the three new rows were not selected along with
    // it.
    EXPECT_EQ(ui.table->GetSelectedRows().size(), 1u);
}

// With no data line there is no last project ID or seed to take over, so the typed ones must not
// be blanked.
TEST_F(ProjectFiles, a_header_only_file_changes_nothing) {
    ui.project_id->SetValue("Keep");
    ui.seed->SetValue("77");
    const std::string path = dir.file("empty.csv");
    write_file(path, kCommaHeader);
    load(path);
    EXPECT_EQ(ui.table->GetNumberRows(), 0);
    EXPECT_EQ(Str(ui.project_id->GetValue()), "Keep");
    EXPECT_EQ(Str(ui.seed->GetValue()), "77");
}

TEST_F(ProjectFiles, reads_code_page_1252_files_and_reports_a_file_it_cannot_open) {
    const std::string path = dir.file("old.csv");
    // Each accented letter is a single byte here, which is not valid UTF-8, so the file has to be
    // read as code page 1252. The byte FC in the list ID then comes back from the table as the
    // UTF-8 pair C3 BC.
    write_file(path, std::string(kCommaHeader) + "Sal\xe9,5,Gr\xfcn,SRS,10,2,Yes,,,\r\n");
    load(path);
    ASSERT_EQ(ui.table->GetNumberRows(), 1);
    EXPECT_EQ(table_rows(frame)[0][COL_LIST_ID], "Gr\xC3\xBCn");
    EXPECT_EQ(Str(ui.project_id->GetValue()), "Sal\xC3\xA9");

    answers.paths = {dir.file("missing.csv")};
    wxTEST_DIALOG(gui_test::Click(ui.load_project),
                  ExpectMessageBox("Failed to open file\ncannot read project file " +
                                       dir.file("missing.csv") + ": No such file or directory",
                                   "Error!", wxICON_INFORMATION, wxOK));
    // The row of the first load is still there: a failed open does not clear the table.
    EXPECT_EQ(ui.table->GetNumberRows(), 1);
}

TEST_F(ProjectFiles, a_file_that_is_not_a_project_is_refused_naming_it_and_changes_nothing) {
    add_srs_row(frame, "old1", "1", "1", true);
    ui.project_id->SetValue("Keep");
    ui.seed->SetValue("77");
    const std::string program = dir.file("program.csv");
    // The length is given because the text holds two NUL bytes, at the first of which a plain C
    // string would end. The literal is split after \x7f because E is a hex digit and would be read
    // as part of the escape.
    write_file(program, std::string("\x7f"
                                    "ELF\x02\x01\x01\0\0,\r\n,,\r\n",
                                    16));
    // Plain text without a single comma, the opposite of the binary file above, which does hold
    // commas and line ends.
    const std::string words = dir.file("notes.csv");
    write_file(words, "just some words\r\nand more\r\n");
    for (const std::string& path : {program, words}) {
        answers.paths = {path};
        // Only the path and the start of the sentence are checked, since the reason after the
        // colon may differ between the two files.
        wxTEST_DIALOG(gui_test::Click(ui.load_project),
                      ExpectMessageWith({path + " is not a project file: "}, "Error!"));
    }
    EXPECT_EQ(ui.table->GetNumberRows(), 1);
    EXPECT_EQ(Str(ui.project_id->GetValue()), "Keep");
    EXPECT_EQ(Str(ui.seed->GetValue()), "77");
}

// A file holding a list the output run would refuse is not loaded at all:
// the table, its rows and the two fields stay as they were, and the message
// names the file, the line and the list.
TEST_F(ProjectFiles, a_file_with_a_list_that_could_not_be_written_is_not_loaded) {
    add_srs_row(frame, "old1", "1", "1", true);
    ui.project_id->SetValue("Keep");
    ui.seed->SetValue("77");
    struct Case {
        const char* name;
        std::string lines;
        std::string message;
    };
    const Case cases[] = {
        {"3P without a largest KPI", "P1,5,A,SRS,100,5,Yes,,,\r\nP1,5,B,3P,100,33,,1000,,30\r\n",
         ", line 3 (list \"B\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 "
         "(it is empty): only numbers up to the largest KPI can take a tree."},
        {"3P given KZ with a largest KPI of 0",
         "P1,5,B,3P,100,33,,,0,\r\nP1,5,A,SRS,100,5,Yes,,,\r\n",
         ", line 2 (list \"B\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 "
         "(it reads as 0): only numbers up to the largest KPI can take a tree."},
        {"N of 0 after a blank line", "\r\nP1,5,Z,SRS,0,5,Yes,,,\r\n",
         ", line 3 (list \"Z\"): the number of entries (N) must be at least 1 (it reads as 0)."},
        {"no list ID", "P1,5,,SRS,10,5,Yes,,,\r\n",
         ", line 2 (no list ID): the list has no ID, and its ID heads every page of it."},
        {"an unknown list type",
         "P,12,Fine,SRS,10,2,Yes,,,\r\nP,12,Odd one,Systematic,10,2,Yes,,,\r\n",
         ", line 3 (list \"Odd one\"): the list type \"Systematic\" is neither SRS nor 3P, so the "
         "list cannot be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.csv");
        write_file(path, kCommaHeader + c.lines);
        answers.paths = {path};
        // The whole message is compared, so the path, line, list and reason must all be right for
        // each case.
        wxTEST_DIALOG(gui_test::Click(ui.load_project),
                      ExpectMessageBox(path + c.message +
                                           "\n\nNothing was loaded: mend that line of the file "
                                           "and load it again.",
                                       "Error!", wxICON_ERROR, wxOK));
        EXPECT_EQ(ui.table->GetNumberRows(), 1);
        // The empty check keeps a failed case from indexing into no rows; it then reports a
        // mismatch and the loop goes on.
        EXPECT_EQ(table_rows(frame).empty() ? "" : table_rows(frame)[0][COL_LIST_ID], "old1");
        EXPECT_EQ(Str(ui.project_id->GetValue()), "Keep");
        EXPECT_EQ(Str(ui.seed->GetValue()), "77");
    }
}

// The load names what the path is instead of a project, without waiting
// on a FIFO or reading a device without end, and changes nothing.
TEST_F(ProjectFiles, a_fifo_device_folder_or_semicolon_export_is_refused_at_once) {
    add_srs_row(frame, "old1", "1", "1", true);
    ui.seed->SetValue("77");
    const std::string fifo = dir.file("fifo.csv");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // rather than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string export_csv = dir.file("export.csv");
    // The sum is written 6000,5 with a decimal comma, so the data line does contain a comma. The
    // file must still be recognised as separated by semicolons.
    write_file(export_csv, "ProjectID;Seed;ListID;ListType;N;Freq/KZ;FreqCard;SumKPI;MaxKPI;n3P\r\n"
                           "P1;5;B;3P;200;33;;6000,5;50;30\r\n");
    // The folder's name ends in .csv as a project's would, so its kind has to be the reason for
    // the refusal, not its name.
    const std::string folder = dir.file("folder.csv");
    std::filesystem::create_directory(folder);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {fifo, "cannot read project file " + fifo + ": it is a FIFO (named pipe), not a file."},
        {"/dev/zero", "cannot read project file /dev/zero: it is a device, not a file."},
        {folder, "cannot read project file " + folder + ": it is a folder, not a file."},
        {export_csv, export_csv + " is not a project file: its fields are separated by "
                                  "semicolons (;), not commas."},
    };
    for (const Case& c : cases) {
        answers.paths = {c.path};
        wxTEST_DIALOG(gui_test::Click(ui.load_project),
                      ExpectMessageBox(c.message, "Error!", wxICON_ERROR, wxOK));
    }
    EXPECT_EQ(ui.table->GetNumberRows(), 1);
    EXPECT_EQ(Str(ui.seed->GetValue()), "77");
}

TEST_F(ProjectFiles, a_path_with_neither_extension_writes_nothing) {
    add_example_rows();
    // This refusal goes to the toolkit's log and not to a message box, so it is collected here and
    // compared below.
    LogCapture log;
    // A name typed without any extension gets the filter's (see
    // test_file_dialogs); these came with one of their own.
    for (const char* name : {"p.CSV", "p.dat"})
        save(dir.file(name));
    // One message for each name. That p.CSV is among them shows that the extension is matched with
    // regard to case.
    EXPECT_EQ(log.messages, std::vector<std::string>(2, "No file type selected"));
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(ProjectFiles, a_save_that_cannot_write_leaves_the_old_file_as_it_was) {
    const std::string path = dir.file("keep.csv");
    const std::string old_bytes = std::string(kCommaHeader) + "Old,1,A,SRS,10,2,Yes,,,\r\n";
    write_file(path, old_bytes);
    // The fixed part of the name alone is 34 characters, so 200 rows give over 6800 bytes, far
    // beyond the limit set below. The save is sure to break off partway.
    for (int i = 0; i < 200; ++i)
        add_srs_row(frame, ("A long list name to fill the file " + std::to_string(i)).c_str(),
                    "1000", "10", true);

    // The disk "fills up" after 1000 bytes of the new file.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit;
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    rlimit limit = old_limit;
    // By default a write beyond this limit ends the process with SIGXFSZ. With the signal ignored
    // as above, the write fails with an error instead, which the save can report.
    limit.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    answers.paths = {path};
    wxTEST_DIALOG(gui_test::Click(ui.save_project),
                  ExpectMessageWith({"not saved", path}, "Error!"));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    // Limit and signal handling belong to the whole process, so both are put back before the
    // checks. The limit goes first: until it is lifted, a large write must not meet the default
    // signal.
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(read_file(path), old_bytes);
    // No partly written file is left beside the old one either.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.csv"});
}

TEST_F(ProjectFiles, a_long_load_shows_progress_and_cancel_adds_no_rows) {
    add_srs_row(frame, "Mine", "10", "2", true);
    ui.project_id->SetValue("Keep");
    std::string text = kCommaHeader;
    // Long enough that the progress dialog appears before the load is done; a short file would
    // leave nothing to cancel.
    for (int i = 0; i < 150000; ++i)
        text += "Other,12,L,SRS,10,2,Yes,,,\r\n";
    const std::string path = dir.file("big.csv");
    write_file(path, text);
    // Must exist before the load starts, because the dialog comes and goes within that one call.
    CancelProgress canceller;
    load(path);
    EXPECT_TRUE(canceller.cancelled);
    EXPECT_EQ(Str(canceller.seen_title), "Load Project");
    EXPECT_EQ(table_rows(frame),
              (std::vector<ListDefinition>{{"Mine", "SRS", "10", "2", "Yes", "", "", ""}}));
    EXPECT_EQ(Str(ui.project_id->GetValue()), "Keep");
    // The seed a new window starts with, not the 12 from the file: a cancelled load leaves the
    // project fields alone as well as the rows.
    EXPECT_EQ(Str(ui.seed->GetValue()), "-1");
}

// Closing the window with lists that are in no file asks first.
class CloseQuestion : public ProjectFiles {
public:
    // A fresh window, with the rows and files of `setup`.
    void fresh(const std::function<void()>& setup) {
        // `frame` is null when the previous case closed its window, and then there is nothing to
        // destroy.
        if (frame)
            gui_test::DestroyWindow(frame);
        frame = gui_test::NewMainWindow();
        // The controls belong to one window, so they are looked up again; the old ones went with
        // the old window.
        ui = window_controls::Controls(frame);
        answer_paths(frame, answers);
        setup();
        // Forgets the paths and dialogs of the setup's own saves and loads, so a test sees just
        // what happens afterwards. The object is assigned to, not replaced, so the window's hook
        // still reads it.
        answers = PathAnswers();
    }
    // The window's close box (or a forced close); true when the window went.
    bool close(bool force = false) {
        // An accepted close does not destroy the window at once: the toolkit does that later, from
        // its event loop. The weak reference turns null at that moment, which is what the wait
        // below looks for.
        wxWeakRef<wxFrame> window(frame);
        if (!frame->Close(force))
            return false;
        // Cleared as soon as the close is accepted, so that fresh() does not destroy the window a
        // second time. After a refusal `frame` stays valid and the test can go on using it.
        frame = nullptr;
        return gui_test::WaitFor([&] { return !window; });
    }
    void add_rows() {
        add_srs_row(frame, "A", "10", "2", true);
        add_srs_row(frame, "B", "20", "4", false);
    }
    // What the cell's open editor holds ("" when none is open).
    std::string editor_text(int row, int col) {
        if (!ui.table->IsCellEditControlShown())
            return "";
        // GetCellEditor hands out a counted reference, so each call needs the DecRef below or the
        // editor leaks.
        wxGridCellEditor* editor = ui.table->GetCellEditor(row, col);
        const std::string text = Str(static_cast<wxTextCtrl*>(editor->GetControl())->GetValue());
        editor->DecRef();
        return text;
    }
    // Types into a cell as the user does, without Enter: the editor stays open.
    void type_into_cell(int row, int col, const char* first, const char* rest) {
        // The table must be on screen before its cells can be clicked. Failed assertions here
        // leave just this helper, so the calling test carries on and reports its own failures.
        ui.notebook->SetSelection(2);
        ASSERT_TRUE(gui_test::WaitFor([&] { return ui.table->IsShownOnScreen(); }));
        // A click on the cell, where the user would click. A window manager
        // may still move the window, or the page lay out its table, after
        // it shows: a click that did not reach the cell is aimed again at
        // where the cell is now, as a user would click again.
        wxUIActionSimulator sim;
        // The cursor alone is not enough: without the focus on the table, the typed keys would go
        // to another control.
        const auto at_cell = [&] {
            return ui.table->GetGridCursorRow() == row && ui.table->GetGridCursorCol() == col &&
                   wxWindow::FindFocus() == ui.table;
        };
        bool arrived = false;
        for (int attempt = 0; attempt < 2 && !arrived; ++attempt) {
            // The rectangle is worked out anew for each attempt, as the layout may have changed.
            // CellToRect ignores scrolling, so the position is first converted to the visible one
            // and then to screen coordinates, aiming at the middle of the cell.
            wxRect cell = ui.table->CellToRect(row, col);
            cell.SetPosition(ui.table->CalcScrolledPosition(cell.GetPosition()));
            const wxPoint at = ui.table->GetGridWindow()->ClientToScreen(wxPoint(
                cell.GetLeft() + cell.GetWidth() / 2, cell.GetTop() + cell.GetHeight() / 2));
            sim.MouseMove(at);
            // The pointer moves asynchronously; a click sent too soon could land where it was
            // before.
            ASSERT_TRUE(gui_test::WaitFor([&] { return wxGetMousePosition() == at; }));
            sim.MouseClick();
            arrived = gui_test::WaitFor(at_cell);
        }
        const wxWindow* focus = wxWindow::FindFocus();
        ASSERT_TRUE(arrived) << "after two clicks the cell cursor is at row "
                             << ui.table->GetGridCursorRow() << ", column "
                             << ui.table->GetGridCursorCol() << ", not " << row << ", " << col
                             << "; the focus is "
                             << (focus == ui.table ? std::string("on the table")
                                 : focus           ? Str(focus->GetClassInfo()->GetClassName())
                                                   : std::string("nowhere"));
        // The first key opens the editor; the others go to it once it has
        // the focus.
        sim.Text(first);
        // Typing the rest before the editor is ready could lose characters. The check also shows
        // that the first key replaced the cell's old text instead of adding to it.
        ASSERT_TRUE(gui_test::WaitFor([&] { return editor_text(row, col) == first; }));
        sim.Text(rest);
        // For example "9" and then "99" must leave 999 in the editor, still not stored in the
        // cell.
        const std::string all = std::string(first) + rest;
        ASSERT_TRUE(gui_test::WaitFor([&] { return editor_text(row, col) == all; }));
    }
};

const wxString kCloseQuestion = "Save the current project before closing?";

// The cases separate three things: whether the question comes, whether the window goes, and
// whether the file gets written. Answering Yes does not settle the last two, since the save that
// follows may be cancelled or refused.
TEST_F(CloseQuestion, is_asked_only_for_lists_in_no_file_and_honours_the_answer) {
    struct Case {
        const char* name;
        std::function<void(CloseQuestion&)> setup;
        bool force;
        int answer; // 0: no question
        std::vector<std::string> save_dialog;
        bool closes;
        bool saved; // the project file was written at close
    };
    const auto add = [](CloseQuestion& t) { t.add_rows(); };
    // A setup that ends with everything in a file; other cases build on it by making one change
    // afterwards.
    const auto saved = [](CloseQuestion& t) {
        t.add_rows();
        t.save(t.dir.file("done.csv"));
    };
    const auto loaded = [](CloseQuestion& t) {
        write_file(t.dir.file("in.csv"), std::string(kCommaHeader) + "P,1,A,SRS,10,2,Yes,,,\r\n");
        t.load(t.dir.file("in.csv"));
    };
    const std::string target = dir.file("closing.csv");
    // In the save dialog's column, an empty list means that no save dialog is expected, and an
    // empty string is a dialog that the user cancels. Both ways of not saving after Yes must keep
    // the window open.
    const Case cases[] = {
        {"never saved, Cancel keeps the window", add, false, wxCANCEL, {}, false, false},
        {"never saved, No closes", add, false, wxNO, {}, true, false},
        {"never saved, Yes saves and closes", add, false, wxYES, {target}, true, true},
        {"Yes, then the save dialog cancelled", add, false, wxYES, {""}, false, false},
        {"Yes, then a name of neither form", add, false, wxYES, {dir.file("x.dat")}, false, false},
        {"saved, nothing changed since", saved, false, 0, {}, true, false},
        {"loaded, nothing changed since", loaded, false, 0, {}, true, false},
        {"a row added after the save",
         [&](CloseQuestion& t) {
             saved(t);
             add_srs_row(t.frame, "C", "5", "1", true);
         },
         false,
         wxCANCEL,
         {},
         false,
         false},
        {"the seed changed after the load",
         [&](CloseQuestion& t) {
             loaded(t);
             t.ui.seed->SetValue("77");
         },
         false,
         wxCANCEL,
         {},
         false,
         false},
        {"a cell edited after the save",
         [&](CloseQuestion& t) {
             saved(t);
             // Editing works on the cell under the grid cursor of the visible table, so the page
             // and the cursor are set before the editor is opened.
             t.ui.notebook->SetSelection(2);
             t.ui.table->SetGridCursor(0, 2);
             t.ui.table->EnableCellEditControl();
             // As the user types into the cell.
             wxGridCellEditor* editor = t.ui.table->GetCellEditor(0, 2);
             static_cast<wxTextCtrl*>(editor->GetControl())->SetValue("99");
             editor->DecRef();
             // Stores the editor's text in the table, and only then is the editor closed. The case
             // is about a finished edit; unfinished ones have a test of their own.
             t.ui.table->SaveEditControlValue();
             t.ui.table->DisableCellEditControl();
             // Makes sure the cell really changed from 10 to 99, or the question at close would
             // prove nothing about edits.
             ASSERT_EQ(Str(t.ui.table->GetCellValue(0, 2)), "99");
         },
         false,
         wxCANCEL,
         {},
         false,
         false},
        {"unsaved rows loaded onto stay unsaved",
         [&](CloseQuestion& t) {
             t.add_rows();
             // The load finds rows in the table and so raises its notice, which has to be answered
             // here. The loaded file does not make the two older rows saved.
             wxTEST_DIALOG(loaded(t), ExpectMessageWith({"were added after the 2 row(s)"}));
         },
         false,
         wxCANCEL,
         {},
         false,
         false},
        {"an empty table with a project ID typed",
         [](CloseQuestion& t) { t.ui.project_id->SetValue("Sale 9"); },
         false,
         0,
         {},
         true,
         false},
        {"all rows deleted",
         [](CloseQuestion& t) {
             t.add_rows();
             // With no rows left there is no list to lose, so no question is due even though the
             // table was changed.
             t.ui.table->DeleteRows(0, 2);
         },
         false,
         0,
         {},
         true,
         false},
        {"a forced close cannot be refused", add, true, 0, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by an earlier case would make the existence check below pass or fail for the
        // wrong reason.
        std::remove(target.c_str());
        fresh([&] { c.setup(*this); });
        // Set after fresh(), which clears the answers at its end.
        answers.paths = c.save_dialog;
        bool closed = false;
        LogCapture log; // a save refused for its name says so here
        if (c.answer == 0) {
            closed = close(c.force);
        } else {
            wxTEST_DIALOG(closed = close(c.force),
                          ExpectMessageBox(kCloseQuestion, "Confirm", wxICON_QUESTION, c.answer));
        }
        EXPECT_EQ(closed, c.closes);
        // Only the name x.dat is refused through the log; every other case must log nothing.
        EXPECT_EQ(log.messages.size(),
                  c.save_dialog == std::vector<std::string>{dir.file("x.dat")} ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(target), c.saved);
        EXPECT_TRUE(answers.paths.empty()) << "the save dialog was not asked";
        if (c.saved) {
            // No project ID was typed and the seed was left alone, so each line starts with an
            // empty field and -1.
            EXPECT_EQ(read_file(target), std::string(kCommaHeader) +
                                             ",-1,A,SRS,10,2,Yes,,,\r\n,-1,B,SRS,20,4,No,,,\r\n");
        }
    }
}

// A cell still being typed into, with no Enter pressed, is part of the
// project for whatever reads it: the close question, Save Project, Load
// Project and Generate Output!.
TEST_F(CloseQuestion, an_unfinished_cell_edit_counts_as_made) {
    const std::string saved = dir.file("saved.csv");
    const std::string other = dir.file("other.csv");
    write_file(other, std::string(kCommaHeader) + "P,1,C,SRS,30,3,Yes,,,\r\n");
    const std::string document = dir.file("lists.rtf");
    // Answers Cancel, so the window survives and can be checked further. `closed` starts as true,
    // the opposite of what is expected, so a close that never ran would fail as well.
    const auto asked_at_close = [](CloseQuestion& t) {
        bool closed = true;
        wxTEST_DIALOG(closed = t.close(),
                      ExpectMessageBox(kCloseQuestion, "Confirm", wxICON_QUESTION, wxCANCEL));
        EXPECT_FALSE(closed);
    };
    struct Case {
        const char* name;
        std::function<void(CloseQuestion&)> read;
        std::function<void(CloseQuestion&)> check;
        bool asks_at_close; // afterwards
    };
    // Only Save Project puts the edit into a file, so it is the one case after which closing asks
    // nothing. Loading another file and writing a document leave the edited row unsaved.
    const Case cases[] = {
        {"the close question", asked_at_close, [](CloseQuestion&) {}, true},
        {"Save Project", [&](CloseQuestion& t) { t.save(saved); },
         [&](CloseQuestion&) {
             EXPECT_EQ(read_file(saved), std::string(kCommaHeader) +
                                             ",-1,A,SRS,999,2,Yes,,,\r\n,-1,B,SRS,20,4,No,,,\r\n");
         },
         false},
        {"Load Project",
         [&](CloseQuestion& t) {
             wxTEST_DIALOG(t.load(other), ExpectMessageWith({"1 row(s) from other.csv"}));
         },
         [](CloseQuestion& t) {
             ASSERT_EQ(table_rows(t.frame).size(), 3u);
             EXPECT_EQ(table_rows(t.frame)[2][COL_LIST_ID], "C");
         },
         true},
        {"Generate Output!",
         [&](CloseQuestion& t) {
             t.ui.table->SelectRow(0);
             t.answers.paths = {document};
             gui_test::Click(t.ui.generate_output);
         },
         [&](CloseQuestion&) {
             // The list's summary counts its 999 entries.
             EXPECT_NE(read_file(document).find(" out of 999, "), std::string::npos);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are saved first, so the unfinished edit is the only unsaved change and the only
        // thing that can cause a question.
        fresh([this] {
            add_rows();
            save(dir.file("done.csv"));
        });
        type_into_cell(0, COL_N, "9", "99");
        c.read(*this);
        // If the window closed against expectation, the controls used below are gone, so the case
        // ends here.
        if (!frame) {
            ADD_FAILURE() << "the window closed";
            continue;
        }
        // Whatever read the project must have closed the editor and moved its text into the cell,
        // not merely looked at it.
        EXPECT_EQ(editor_text(0, COL_N), "") << "the editor is still open";
        EXPECT_EQ(Str(ui.table->GetCellValue(0, COL_N)), "999");
        c.check(*this);
        if (c.asks_at_close)
            asked_at_close(*this);
        else
            EXPECT_TRUE(close());
    }
}

TEST_F(CloseQuestion, a_save_that_fails_at_close_keeps_the_window) {
    fresh([this] { add_rows(); });
    // The folder does not exist, so the file cannot be created, although its extension is a valid
    // one.
    answers.paths = {dir.file("no such folder/p.csv")};
    bool closed = true;
    // The two boxes are expected in this order: the question, answered with Yes, and then the
    // error from the save it started.
    wxTEST_DIALOG(closed = close(),
                  ExpectMessageBox(kCloseQuestion, "Confirm", wxICON_QUESTION, wxYES),
                  ExpectMessageWith({"not saved", "no such folder"}, "Error!"));
    EXPECT_FALSE(closed);
    // The rows are still in the window, so the user can save them elsewhere.
    EXPECT_EQ(ui.table->GetNumberRows(), 2);
}

} // namespace
