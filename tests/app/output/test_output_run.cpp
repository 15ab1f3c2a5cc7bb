// "Generate Output!" end to end: rows added through the window, the dialogs
// answered, the written file compared whole.

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/uiaction.h>

#include "app/my_frame.h"
#include "documents/document.h"
#include "golden/golden.h"
#include "gui_test.h"
#include "output_test.h"

using gui_test::CancelProgress;
using gui_test::ExpectMessageBox;
using gui_test::Str;
using namespace output_test;

namespace {

// The published SRS page: seed 5000, P1, list A, N = 30, F = 5, portrait,
// 8 pt, independent selection, colour, numbers shown.
std::string srs_example_document() {
    return golden("heads/portrait_8pt.rtf") +
           golden("pages/srs_30_independent_colour_numbers.rtf") + "}";
}

// The core's document for rows of the frame's table, with the frame's options.
std::string core_document(MyFrame* frame, const std::vector<int>& rows, int32_t seed) {
    const window_controls::Controls ui(frame);
    DocumentRequest request;
    request.project_id = Str(ui.project_id->GetValue());
    request.seed = seed;
    // The Output page's boxes as their labels read: "Yes" first in each.
    static const FontSize kSizes[3] = {FontSize::Pt8, FontSize::Pt10, FontSize::Pt12};
    request.options.layout =
        ui.page_layout->GetSelection() == 1 ? PageLayout::Landscape : PageLayout::Portrait;
    request.options.font_size = kSizes[ui.font_size->GetSelection()];
    request.options.coloured = ui.color_text->GetSelection() == 0;
    request.options.writing_space = ui.writing_space->GetSelection() == 0;
    request.options.obscured = ui.obscure->GetSelection() == 0;
    const std::vector<ListDefinition> cells = table_rows(frame);
    for (int row : rows)
        request.lists.push_back({row + 1, cells[static_cast<size_t>(row)]});
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(write_document(out, request, error), DocumentResult::Written) << error;
    return out.str();
}

class OutputRun : public gui_test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        answer_paths(frame, answers);
    }
    void generate() { gui_test::Click(ui.generate_output); }
    // The published SRS list (seed 5000, P1, list A, N = 30, F = 5, 8 pt,
    // independent selection, numbers shown), selected in the table.
    void select_published_srs_list() {
        ui.project_id->SetValue("P1");
        ui.seed->SetValue("5000");
        add_srs_row(frame, "A", "30", "5", false);
        gui_test::Choose(ui.font_size, 0);
        gui_test::Choose(ui.obscure, 1);
        ui.table->SelectRow(0);
    }

    TempDir dir;
    PathAnswers answers;
};

TEST_F(OutputRun, writes_the_published_srs_page_byte_for_byte_and_shows_it) {
    select_published_srs_list();
    ui.notebook->SetSelection(3);

    const std::string path = dir.file("P1.rtf");
    answers.paths = {path};
    generate();

    EXPECT_EQ(answers.asked, std::vector<std::string>{"Save File Dialog"});
    EXPECT_EQ(read_file(path), srs_example_document());
    EXPECT_EQ(Str(ui.output_path->GetValue()), path);
    EXPECT_EQ(ui.notebook->GetSelection(), 3);
    EXPECT_EQ(Str(ui.seed->GetValue()), "5000");

    // The crew's view: breaks as breaks, the figures bold and red.
    const wxString shown = ui.output_text->GetValue();
    EXPECT_EQ(Str(shown.BeforeFirst('\n')), "Project: P1 - List: A - Page 1 of 1 ");
    EXPECT_EQ(Str(shown.AfterLast('\n')),
              "Frequency for all pages: 5 out of 30, frequency of 1 in     6.0 ");
    EXPECT_NE(shown.Find("\n 12 *   38     20 *   94     35 "), wxNOT_FOUND);
    const long figure = shown.Find("    6.0 ") + 4;
    wxTextAttr attr;
    ASSERT_TRUE(ui.output_text->GetStyle(figure, attr));
    EXPECT_EQ(attr.GetTextColour(), wxColour(255, 0, 0));
    EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    ASSERT_TRUE(ui.output_text->GetStyle(shown.Find("Simple Random"), attr));
    EXPECT_NE(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(ui.output_text->GetFont().IsFixedWidth());
}

// Ctrl+G from a page that does not show the output: once the document is
// written, the Output page comes to the front with its path and its text,
// so the user sees that it was written and where.
TEST_F(OutputRun, ctrl_g_from_a_list_page_shows_the_output_page_once_written) {
    select_published_srs_list();
    wxUIActionSimulator sim;
    for (int page : {0, 1, 2}) {
        SCOPED_TRACE("from page " + std::to_string(page));
        const std::string path = dir.file("from" + std::to_string(page) + ".rtf");
        answers.paths = {path};
        ui.notebook->SetSelection(static_cast<size_t>(page));
        ui.table->SelectRow(0);
        frame->Raise();
        ASSERT_TRUE(gui_test::WaitFor([&] { return frame->IsActive(); }));
        sim.Char('G', wxMOD_CONTROL);
        EXPECT_TRUE(gui_test::WaitFor([&] { return answers.asked.size() == 1; }))
            << "Ctrl+G did not start the output";
        answers.asked.clear();
        EXPECT_EQ(read_file(path), srs_example_document());
        EXPECT_TRUE(gui_test::WaitFor([&] { return ui.notebook->GetSelection() == 3; }))
            << "on page " << ui.notebook->GetSelection();
        EXPECT_EQ(Str(ui.output_path->GetValue()), path);
        EXPECT_EQ(Str(ui.output_text->GetValue().BeforeFirst('\n')),
                  "Project: P1 - List: A - Page 1 of 1 ");
    }
}

TEST_F(OutputRun, without_a_selection_asks_and_yes_writes_every_row_top_to_bottom) {
    ui.seed->SetValue("1329");
    add_srs_row(frame, "A", "40", "3", true);
    add_three_p_row_kz(frame, "B", "25", "12", "6");
    add_srs_row(frame, "C", "800", "250", false);
    const std::string path = dir.file("all.doc");
    answers.paths = {path};

    wxTEST_DIALOG(generate(), ExpectMessageBox("Use all list(s) in the current project?",
                                               "List(s) Generation", wxICON_QUESTION, wxYES));

    EXPECT_EQ(read_file(path), core_document(frame, {0, 1, 2}, 1329));
    EXPECT_EQ(ui.table->GetSelectedRows().size(), 3u);
}

TEST_F(OutputRun, without_a_selection_no_shows_the_lists_page_and_writes_nothing) {
    add_srs_row(frame, "A", "10", "2", true);
    wxTEST_DIALOG(generate(), ExpectMessageBox("Use all list(s) in the current project?",
                                               "List(s) Generation", wxICON_QUESTION, wxNO));
    EXPECT_EQ(ui.notebook->GetSelection(), 2);
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(OutputRun, an_empty_project_is_refused_with_the_srs_page_in_front) {
    ui.notebook->SetSelection(3);
    wxTEST_DIALOG(generate(), ExpectMessageBox("Please add a list to the current project!",
                                               "Message", wxICON_INFORMATION, wxOK));
    EXPECT_EQ(ui.notebook->GetSelection(), 0);
    EXPECT_TRUE(answers.asked.empty());
}

TEST_F(OutputRun, writes_only_the_selected_rows_top_to_bottom) {
    ui.project_id->SetValue("Stand 4");
    ui.seed->SetValue("31328");
    for (const char* id : {"R1", "R2", "R3", "R4", "R5"})
        add_srs_row(frame, id, "15", "4", true);
    ui.table->SelectRow(3);
    ui.table->SelectRow(1, true);
    gui_test::Choose(ui.page_layout, 1);
    gui_test::Choose(ui.font_size, 2);
    gui_test::Choose(ui.color_text, 1);
    const std::string path = dir.file("two.rtf");
    answers.paths = {path};
    generate();
    EXPECT_EQ(read_file(path), core_document(frame, {1, 3}, 31328));
}

TEST_F(OutputRun, a_cancelled_dialog_writes_nothing_and_keeps_the_screen) {
    add_srs_row(frame, "A", "10", "2", true);
    ui.table->SelectRow(0);
    answers.paths = {""};
    generate();
    EXPECT_EQ(Str(ui.output_text->GetValue()), "This is where the output will be displayed...");
    EXPECT_EQ(Str(ui.output_path->GetValue()), "");
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(OutputRun, a_file_that_cannot_be_opened_is_reported) {
    add_srs_row(frame, "A", "10", "2", true);
    ui.table->SelectRow(0);
    answers.paths = {dir.file("no such folder/out.rtf")};
    wxTEST_DIALOG(generate(), ExpectMessageWith({"Output file could not be opened!\n\n",
                                                 "no such folder", "No such file or directory"}));
    EXPECT_EQ(Str(ui.output_path->GetValue()), "");
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(OutputRun, refuses_before_any_dialog_what_cannot_be_written) {
    struct Case {
        const char* seed;
        const char* list_type;
        const char* freq;
        std::vector<std::string> message_parts;
    };
    const Case cases[] = {
        {"31329", "SRS", "5", {"31329"}},
        {"7", "srs", "5", {"Row 2", "Bad-1"}},
        {"7", "SRS", "0", {"Row 2", "Bad-1"}},
        {"7", "3P", "-4", {"Row 2", "Bad-1"}},
        // The seed field loaded from a file is not filtered: what it shows
        // is refused unless it is a whole number (the spellings are the
        // core's test; this is the window's way to its message).
        {"1,500", "SRS", "5", {"The seed \"1,500\" is not a whole number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seed) + " " + c.list_type + " " + c.freq);
        gui_test::DestroyWindow(frame);
        frame = gui_test::NewMainWindow();
        ui = window_controls::Controls(frame);
        answer_paths(frame, answers);
        ui.seed->SetValue(c.seed);
        add_srs_row(frame, "Good", "10", "2", true);
        add_srs_row(frame, "Bad-1", "10", "2", true);
        ui.table->SetCellValue(1, COL_LIST_TYPE, c.list_type);
        ui.table->SetCellValue(1, COL_FREQ_KZ, c.freq);
        ui.table->SelectRow(0);
        ui.table->SelectRow(1, true);
        wxTEST_DIALOG(generate(), ExpectMessageWith(c.message_parts));
        EXPECT_TRUE(answers.asked.empty());
        EXPECT_TRUE(dir.entries().empty());
    }
}

// A refusal names the row by the number the table shows for it, whichever
// rows are selected and in whatever order they were picked. Every way the
// user has into the table refuses such rows; they are set here past it, as
// only code can, for the run's own check.
TEST_F(OutputRun, refusals_name_the_row_the_table_shows) {
    const std::string project = dir.file("eight.csv");
    std::string text = "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n";
    for (int row = 1; row <= 8; ++row)
        text += "P,12,L" + std::to_string(row) + ",SRS,10,2,Yes,,,\r\n";
    write_file(project, text);
    answers.paths = {project};
    gui_test::Click(ui.load_project);
    ASSERT_EQ(ui.table->GetNumberRows(), 8);
    ui.table->SetCellValue(6, COL_N, "1x0");
    ui.table->SetCellValue(7, COL_FREQ_CARD, "yes");
    const std::string row_7 = "Row 7 (list \"L7\"): N \"1x0\" is not a whole number.";
    const std::string row_8 = "Row 8 (list \"L8\"): FreqCard \"yes\" is not an answer to "
                              "\"Block Sampling?\"; it must be \"Yes\" (block sampling), \"No\" "
                              "or empty (independent selection), spelt exactly so.";
    struct Case {
        std::vector<int> picked; // table rows, 1-based, in the order picked
        std::string message;
    };
    const Case cases[] = {
        {{2, 7, 8}, row_7}, {{7}, row_7}, {{8, 2}, row_8}, {{8}, row_8}, {{1, 8}, row_8},
    };
    for (const Case& c : cases) {
        ui.table->ClearSelection();
        for (int row : c.picked)
            ui.table->SelectRow(row - 1, true);
        wxTEST_DIALOG(generate(), ExpectMessageBox(c.message, "Message", wxICON_INFORMATION, wxOK));
        EXPECT_TRUE(answers.asked.size() == 1u) << "no file dialog after the load's";
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"eight.csv"});
}

// Stands in for the disk filling up: writes beyond `bytes` fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_old_handler);
    }

private:
    rlimit m_old;
    void (*m_old_handler)(int);
};

TEST_F(OutputRun, a_failed_write_is_reported_leaves_no_partial_document_and_keeps_an_earlier_one) {
    add_srs_row(frame, "A", "5000", "7", true);
    ui.table->SelectRow(0);
    const std::string path = dir.file("full.rtf");
    answers.paths = {path};
    {
        FileSizeLimit disk_full(4096);
        wxTEST_DIALOG(generate(), ExpectMessageWith({"could not be written", path,
                                                     "No partial document was left"}));
    }
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_EQ(Str(ui.output_path->GetValue()), "");
    EXPECT_EQ(Str(ui.output_text->GetValue()), "This is where the output will be displayed...");

    // An earlier document of that name survives the failed run whole.
    write_file(path, "{\\rtf1 earlier document}");
    answers.paths = {path};
    {
        FileSizeLimit disk_full(4096);
        wxTEST_DIALOG(generate(),
                      ExpectMessageWith({"could not be written", path,
                                         "any earlier file of that name is unchanged"}));
    }
    EXPECT_EQ(read_file(path), "{\\rtf1 earlier document}");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"full.rtf"});

    // A device that is always full is reported the same way, and stays.
    if (std::filesystem::exists("/dev/full")) {
        answers.paths = {"/dev/full"};
        answers.filters = {-1}; // no filter, so no extension is added
        wxTEST_DIALOG(generate(), ExpectMessageWith({"could not be written", "/dev/full"}));
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
}

TEST_F(OutputRun, a_long_run_shows_progress_and_cancel_writes_no_document) {
    add_three_p_row_kz(frame, "Big", "150000", "40", "20");
    ui.table->SelectRow(0);
    const std::string path = dir.file("big.rtf");
    answers.paths = {path};
    CancelProgress canceller;
    wxTEST_DIALOG(generate(), ExpectMessageWith({"cancelled", path}));
    EXPECT_TRUE(canceller.cancelled);
    EXPECT_EQ(Str(canceller.seen_title), "Generate Output!");
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(OutputRun, a_large_document_previews_its_first_pages_and_says_the_rest_is_in_the_file) {
    ui.seed->SetValue("100");
    add_srs_row(frame, "A", "150000", "10", true);
    ui.table->SelectRow(0);
    const std::string path = dir.file("large.rtf");
    answers.paths = {path};
    generate();
    ASSERT_EQ(read_file(path), core_document(frame, {0}, 100));
    const wxString shown = ui.output_text->GetValue();
    EXPECT_LT(shown.length(), 300000u);
    EXPECT_NE(shown.Find("- page 2 -"), wxNOT_FOUND);
    EXPECT_NE(shown.Find("The whole document is in the file\n" + path), wxNOT_FOUND);
    EXPECT_EQ(Str(shown.BeforeFirst('\n')), "Project:  - List: A - Page 1 of 300 ");
}

// The Output page says which lists Generate and Print will write, as the
// table's selection stands: a row selected by a click on one of its cells
// counts, and the run shows the page before it asks for the file.
TEST_F(OutputRun, the_output_page_says_which_lists_will_be_written) {
    // As read, whatever the line breaks the page's width gives it.
    const auto said = [this] {
        wxString text = window_controls::Find<wxStaticText>(frame, ID_OUTPUT_LISTS)->GetLabel();
        text.Replace("\n", " ");
        return Str(text);
    };
    ui.notebook->SetSelection(3);
    EXPECT_EQ(said(), "The Lists table holds no list yet.");
    window_controls::append_table_rows(*ui.table, {{"A", "SRS", "30", "5", "Yes"},
                                                   {"B", "SRS", "40", "5", "Yes"},
                                                   {"C", "SRS", "50", "5", "Yes"},
                                                   {"D", "SRS", "60", "5", "Yes"},
                                                   {"E", "SRS", "70", "5", "Yes"}});
    ui.notebook->SetSelection(2);
    ui.notebook->SetSelection(3);
    EXPECT_EQ(said(), "No row of the Lists table is selected: Generate and Print will ask to "
                      "write all 5 lists.");

    // A click on row 2's N cell, to mend it, selects the row.
    ui.notebook->SetSelection(2);
    ui.table->SetGridCursor(1, 2);
    ui.table->SelectRow(1);
    ui.notebook->SetSelection(0);
    answers.paths = {dir.file("b.rtf")};
    generate();
    EXPECT_EQ(said(), "Generate and Print write the selected row of 5: row 2 \"B\".");
    EXPECT_EQ(ui.notebook->GetSelection(), 3);

    ui.table->SelectAll();
    ui.table->DeselectRow(2);
    ui.notebook->SetSelection(2);
    ui.notebook->SetSelection(3);
    EXPECT_EQ(said(), "Generate and Print write the 4 selected rows of 5: rows 1 \"A\", 2 "
                      "\"B\", 4 \"D\" and 1 more.");
}

// The form is known only once the name is: an ID the PDF's font cannot
// print is refused then, with the command line's message, and no file is
// written, whether the PDF filter was chosen or ".pdf" typed.
TEST_F(OutputRun, a_pdf_the_font_cannot_print_is_refused_once_the_name_asks_for_it) {
    window_controls::append_table_rows(*ui.table,
                                       {{"\xE6\xA3\xAE\xE6\x9E\x97", "SRS", "120", "5", "Yes"}});
    struct Case {
        const char* what;
        const char* name;
        int filter;
    };
    const Case cases[] = {{"the PDF filter", "forest.pdf", 2}, {".pdf typed", "forest.PDF", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.table->SelectRow(0);
        answers.paths = {dir.file(c.name)};
        answers.filters = {c.filter};
        wxTEST_DIALOG(generate(), ExpectMessageWith({"U+68EE", "Liberation Mono", "RTF"}));
        EXPECT_TRUE(dir.entries().empty());
    }
    // The RTF takes it.
    answers.paths = {dir.file("forest.rtf")};
    answers.filters = {0};
    generate();
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"forest.rtf"});
}

TEST_F(OutputRun, a_name_ending_in_pdf_writes_the_pdf_on_the_locales_paper_and_previews_its_text) {
    select_published_srs_list();

    const std::string path = dir.file("P1.pdf");
    answers.paths = {path};
    answers.filters = {2};
    const char* all = std::getenv("LC_ALL");
    const std::string saved_all = all ? all : "";
    ::unsetenv("LC_ALL");
    ::setenv("LC_PAPER", "de_DE.UTF-8", 1);
    generate();
    ::unsetenv("LC_PAPER");
    if (all)
        ::setenv("LC_ALL", saved_all.c_str(), 1);

    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(Str(answers.questions[0].wildcard),
              "RTF files (*.rtf)|*.rtf|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf");
    const std::string pdf = read_file(path);
    ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_NE(pdf.find("/MediaBox [0 0 595.276 841.89]"), std::string::npos);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"P1.pdf"});
    EXPECT_EQ(Str(ui.output_path->GetValue()), path);

    // The preview shows the same pages as for the RTF.
    const wxString shown = ui.output_text->GetValue();
    EXPECT_EQ(Str(shown.BeforeFirst('\n')), "Project: P1 - List: A - Page 1 of 1 ");
    EXPECT_EQ(Str(shown.AfterLast('\n')),
              "Frequency for all pages: 5 out of 30, frequency of 1 in     6.0 ");
}

} // namespace
