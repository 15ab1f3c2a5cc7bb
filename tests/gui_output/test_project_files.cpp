// Save Project and Load Project through the window.

#include <sys/resource.h>

#include <csignal>

#include <wx/grid.h>
#include <wx/log.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "gui_test.h"
#include "output_test.h"

using gui_test::ExpectMessageBox;
using gui_test::Str;
using namespace output_test;

namespace {

// Both forms begin with such a line, ended by CR LF. The first two columns repeat the project ID
// and the seed on each line; the other eight are the cells of a table row in order, so a row
// compared below as a ListDefinition has eight values.
const char kCommaHeader[] =
    "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n";
const char kTabHeader[] =
    "ProjectID\tSeed\tListID\tListType\tN\tFreq/KZ\tFreqCard\tSumKPI\tMaxKPI\tn3P\r\n";

// Collects what goes to the toolkit's log while it lives.
class LogCapture : public wxLog {
public:
    // SetActiveTarget hands back the target it replaces. The destructor reinstates that one, so
    // wxLog is not left with a pointer to a destroyed capture.
    LogCapture() : m_old(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_old); }
    std::vector<std::string> messages;

protected:
    // Overridden at this level to keep the bare text, before wxLog would add a time stamp or a
    // level prefix, so that tests can compare whole messages.
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
        messages.push_back(message.utf8_string());
    }

private:
    wxLog* m_old;
};

class ProjectFiles : public gui_test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        answer_paths(frame, answers);
    }
    void save(const std::string& path) {
        // Replaces the prepared answers instead of adding to them, and does so before the click,
        // because the click is what asks for the path.
        answers.paths = {path};
        gui_test::Click(frame->m_save_project);
    }
    void load(const std::string& path) {
        answers.paths = {path};
        gui_test::Click(frame->m_load_project);
    }
    // The two example rows: an SRS row and a 3P row derived from KPI figures.
    void add_example_rows() {
        frame->m_project_id->SetValue("P1");
        frame->m_seed->SetValue("-1");
        add_srs_row(frame, "A", "100", "5", true);
        frame->m_3p_list_id->SetValue("B");
        frame->m_3p_n->SetValue("200");
        // Sum KPI and n3P give the KZ of this row: 1000 / 30 is 33.3, which is saved as 33 in the
        // Freq/KZ column.
        frame->m_3p_sum_kpi->SetValue("1000");
        frame->m_3p_max_kpi->SetValue("50");
        frame->m_3p_n3p->SetValue("30");
        gui_test::Click(frame->m_3p_add);
    }

    TempDir dir;
    PathAnswers answers;
};

TEST_F(ProjectFiles, saves_both_forms_byte_for_byte_and_loads_them_back_whole) {
    add_example_rows();
    // Text the filters would never let through must survive as well.
    add_srs_row(frame, "C", "10", "2", false);
    frame->m_table->SetCellValue(2, COL_LIST_ID, wxString::FromUTF8("Unit 7, \"north\" \xC3\xA9"));

    struct Case {
        const char* name;
        const char* header;
        std::string lines;
    };
    // An SRS row leaves the three KPI columns empty and a 3P row leaves FreqCard empty, but the
    // separators stay, so each line has ten fields. The third ID shows the quoting: the whole
    // field goes in quotes and each inner quote is doubled, in the tab form too.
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

        // A second window does the loading, so its rows can be compared with those still in the
        // first. Both windows share one answers object, which therefore records their dialogs in
        // order.
        MyFrame* loaded = gui_test::NewMainWindow();
        answer_paths(loaded, answers);
        answers.paths = {path};
        gui_test::Click(loaded->m_load_project);
        EXPECT_EQ(table_rows(loaded), table_rows(frame));
        EXPECT_EQ(loaded->m_list_count, 3);
        EXPECT_EQ(Str(loaded->m_project_id->GetValue()), "P1");
        EXPECT_EQ(Str(loaded->m_seed->GetValue()), "-1");
        gui_test::DestroyWindow(loaded);
    }
    EXPECT_EQ(answers.asked,
              (std::vector<std::string>{"Save File Dialog", "Load List File Dialog",
                                        "Save File Dialog", "Load List File Dialog"}));
}

TEST_F(ProjectFiles, loading_appends_after_existing_rows_and_takes_the_last_fields) {
    add_srs_row(frame, "old1", "1", "1", true);
    add_srs_row(frame, "old2", "2", "2", true);
    frame->m_table->SelectRow(1);
    const std::string path = dir.file("three.csv");
    // These rows end in a bare LF, and the last has no line end at all; all three must still load.
    // Each carries its own project ID and seed, so the fields show which row won: X3 and 33, from
    // the last.
    write_file(path, std::string(kCommaHeader) + "X1,11,new1,SRS,10,2,Yes,,,\n"
                                                 "X2,22,new2,3P,20,5,,100,9,20\n"
                                                 "X3,33,new3,SRS,30,3,No,,,");
    load(path);
    const std::vector<ListDefinition> rows = table_rows(frame);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(frame->m_list_count, 5);
    const char* ids[] = {"old1", "old2", "new1", "new2", "new3"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rows[i][COL_LIST_ID], ids[i]);
    EXPECT_EQ(rows[3], (ListDefinition{"new2", "3P", "20", "5", "", "100", "9", "20"}));
    EXPECT_EQ(Str(frame->m_project_id->GetValue()), "X3");
    EXPECT_EQ(Str(frame->m_seed->GetValue()), "33");
    EXPECT_EQ(frame->m_table->GetSelectedRows().size(), 1u);
}

TEST_F(ProjectFiles, a_header_only_file_changes_nothing) {
    frame->m_project_id->SetValue("Keep");
    frame->m_seed->SetValue("77");
    const std::string path = dir.file("empty.csv");
    // With no row there is no project ID or seed to take over, so the fields must keep their
    // values instead of being blanked.
    write_file(path, kCommaHeader);
    load(path);
    EXPECT_EQ(frame->m_list_count, 0);
    EXPECT_EQ(frame->m_table->GetNumberRows(), 0);
    EXPECT_EQ(Str(frame->m_project_id->GetValue()), "Keep");
    EXPECT_EQ(Str(frame->m_seed->GetValue()), "77");
}

TEST_F(ProjectFiles, reads_code_page_1252_files_and_reports_a_file_it_cannot_open) {
    const std::string path = dir.file("old.csv");
    // 0xE9 is followed by a comma here and 0xFC by an n, so the bytes are not valid UTF-8 and have
    // to be read as code page 1252. The expected values are the same letters in UTF-8, C3 A9 and
    // C3 BC.
    write_file(path, std::string(kCommaHeader) + "Sal\xe9,5,Gr\xfcn,SRS,10,2,Yes,,,\r\n");
    load(path);
    ASSERT_EQ(frame->m_list_count, 1);
    EXPECT_EQ(table_rows(frame)[0][COL_LIST_ID], "Gr\xC3\xBCn");
    EXPECT_EQ(Str(frame->m_project_id->GetValue()), "Sal\xC3\xA9");

    answers.paths = {dir.file("missing.csv")};
    wxTEST_DIALOG(gui_test::Click(frame->m_load_project),
                  ExpectMessageBox("Failed to open file", "Error!", wxICON_INFORMATION, wxOK));
    EXPECT_EQ(frame->m_list_count, 1);
}

TEST_F(ProjectFiles, a_file_that_is_not_a_project_is_refused_naming_it_and_changes_nothing) {
    add_srs_row(frame, "old1", "1", "1", true);
    frame->m_project_id->SetValue("Keep");
    frame->m_seed->SetValue("77");
    const std::string program = dir.file("program.csv");
    // The explicit length of 16 keeps the bytes after the zeros, where a plain C string would end.
    // The literal is split after \x7f because the E of ELF is a hex digit and would be read as
    // part of the escape.
    write_file(program, std::string("\x7f"
                                    "ELF\x02\x01\x01\0\0,\r\n,,\r\n",
                                    16));
    const std::string words = dir.file("notes.csv");
    write_file(words, "just some words\r\nand more\r\n");
    for (const std::string& path : {program, words}) {
        answers.paths = {path};
        wxTEST_DIALOG(gui_test::Click(frame->m_load_project),
                      ExpectMessageWith({path + " is not a project file: "}, "Error!"));
    }
    EXPECT_EQ(frame->m_list_count, 1);
    EXPECT_EQ(frame->m_table->GetNumberRows(), 1);
    EXPECT_EQ(Str(frame->m_project_id->GetValue()), "Keep");
    EXPECT_EQ(Str(frame->m_seed->GetValue()), "77");
}

TEST_F(ProjectFiles, a_path_with_neither_extension_writes_nothing) {
    add_example_rows();
    LogCapture log;
    // The extension is matched by case, so p.CSV is turned down like the other two. The table has
    // rows, so an empty project cannot be why nothing is written.
    for (const char* name : {"p.CSV", "p.dat", "p"})
        save(dir.file(name));
    EXPECT_EQ(log.messages, std::vector<std::string>(3, "No file type selected"));
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(ProjectFiles, a_save_that_cannot_write_leaves_the_old_file_as_it_was) {
    const std::string path = dir.file("keep.csv");
    const std::string old_bytes = std::string(kCommaHeader) + "Old,1,A,SRS,10,2,Yes,,,\r\n";
    write_file(path, old_bytes);
    // The name alone is 33 characters, so 200 rows need more than 6600 bytes, well past the limit
    // set below.
    for (int i = 0; i < 200; ++i)
        add_srs_row(frame, "A long list name to fill the file", "1000", "10", true);

    // The disk "fills up" after 1000 bytes of the new file.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // By default a write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process. With the signal
    // ignored the write fails with EFBIG instead, an error the program can report. The signal is
    // therefore ignored before the limit drops and restored after it is lifted.
    rlimit old_limit;
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit limit = old_limit;
    // Only the soft limit goes down: an unprivileged process could not raise a lowered hard limit
    // again. The limit holds for the whole process, so it is lifted right after the dialog.
    limit.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    answers.paths = {path};
    wxTEST_DIALOG(gui_test::Click(frame->m_save_project),
                  ExpectMessageWith({"not saved", path}, "Error!"));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(read_file(path), old_bytes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.csv"});
}

} // namespace
