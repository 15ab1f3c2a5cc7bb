// The project table: adding SRS and 3P rows (with the KZ rule), the label
// menu, deleting, selecting all and clearing, and the list count.

#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "app/window_ids.h"
#include "gui_test.h"

using namespace gui_test;

namespace {

using Row = std::vector<std::string>;

// Drives the main window's project table through its add buttons, label menu and menu commands,
// then checks the grid's cells, row selection and message boxes. Rows come from the SRS and 3P
// pages, and the commands work on the rows selected in the grid. The frame keeps m_list_count
// beside the grid's own row count, and the tests hold the two to agreement after adding and
// deleting. The fixture's helpers turn grid state into plain vectors to compare. Simulated mouse
// and key input arrives through the event loop, so a test waits for its effect before reading it.
class ProjectTable : public MainWindowTest {
protected:
    // Returns the row as text in column order, so one comparison covers the whole row, including
    // the cells that must stay empty.
    Row CellsOf(int row) const {
        Row cells;
        for (int col = 0; col < frame->m_table->GetNumberCols(); ++col)
            cells.push_back(Str(frame->m_table->GetCellValue(row, col)));
        return cells;
    }

    // Walks the grid's own row count, not m_list_count, so the IDs show what the table holds even
    // if the two disagree. Column 0 is the list ID.
    std::vector<std::string> ListIds() const {
        std::vector<std::string> ids;
        for (int row = 0; row < frame->m_table->GetNumberRows(); ++row)
            ids.push_back(Str(frame->m_table->GetCellValue(row, 0)));
        return ids;
    }

    // Copies the wxArrayInt into a vector, which the tests can compare with a literal list of row
    // numbers.
    std::vector<int> SelectedRows() const {
        const wxArrayInt rows = frame->m_table->GetSelectedRows();
        return std::vector<int>(rows.begin(), rows.end());
    }

    // Six SRS rows with the IDs L0 to L5.
    void AddSixRows() {
        // Distinct IDs let the delete tests tell which rows went, not just how many.
        for (int i = 0; i < 6; ++i) {
            frame->m_srs_list_id->SetValue(wxString::Format("L%d", i));
            Click(frame->m_srs_add);
        }
        // Holds only if the table was empty before. A failure here leaves this helper but not the
        // calling test, which runs on.
        ASSERT_EQ(6, frame->m_list_count);
    }

    // Fills just the three fields the KZ rule works with; the list ID, N and largest KPI keep what
    // the test put there before.
    void Add3P(const wxString& kz, const wxString& sum, const wxString& n3p) {
        frame->m_3p_kz->SetValue(kz);
        frame->m_3p_sum_kpi->SetValue(sum);
        frame->m_3p_n3p->SetValue(n3p);
        Click(frame->m_3p_add);
    }

    void CheckCountMatchesTable() const {
        EXPECT_EQ(frame->m_table->GetNumberRows(), frame->m_list_count);
    }
};

// Opens the label menu with a real right click at `at` (screen coordinates)
// and answers it with `keys`; returns the labels of the menu it saw.
std::vector<std::string> RightClickMenu(MyFrame* frame, wxPoint at, std::vector<int> keys,
                                        std::vector<std::string>* help_strings = nullptr) {
    std::vector<std::string> labels;
    auto on_open = [&](wxMenuEvent& event) {
        // Skip passes the event on, so that other handlers of the menu opening still get it.
        event.Skip();
        wxMenu* menu = event.GetMenu();
        // Labels are taken from the first menu seen; a later open event must neither add to them
        // nor send the keys a second time.
        if (!menu || !labels.empty())
            return;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            labels.push_back(Str(item->GetItemLabel()));
            if (help_strings)
                help_strings->push_back(Str(item->GetHelp()));
        }
        // The menu runs its own loop; answer from inside it.
        frame->CallAfter([keys] {
            wxUIActionSimulator sim;
            // The keys were copied into this deferred call, so it doesn't depend on the caller's
            // vector when it runs.
            for (int key : keys)
                sim.Char(key);
        });
    };
    // The handler holds references to locals of this function, so it has to be unbound before the
    // return.
    frame->Bind(wxEVT_MENU_OPEN, on_open);
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    // Lets the pointer's move be handled first, so that the click lands on the window under `at`.
    ProcessEventsFor(30);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    // Where no menu opens, this waits out its 1500 ms and the function returns an empty vector,
    // which is how a test sees that there was none.
    WaitFor([&] { return !labels.empty(); }, 1500);
    // Gives the menu time to close and the chosen command time to run.
    ProcessEventsFor(100);
    // Unbind finds a functor by its identity, so it needs the same on_open object that was bound.
    frame->Unbind(wxEVT_MENU_OPEN, on_open);
    return labels;
}

wxPoint CentreOf(wxWindow* window, int dx = 0, int dy = 0) {
    const wxRect rect = window->GetScreenRect();
    // Half the size, but at most 10 pixels in from the left and top edges. A window 200 wide and
    // 16 high gives a point 10 right and 8 down from its corner, before dx and dy are added.
    return wxPoint(rect.GetLeft() + std::min(rect.GetWidth() / 2, 10) + dx,
                   rect.GetTop() + std::min(rect.GetHeight() / 2, 10) + dy);
}

} // namespace

TEST_F(ProjectTable, has_eight_labelled_columns_and_whole_row_selection) {
    wxGrid* table = frame->m_table;
    const char* const labels[] = {"ListID",   "ListType", "N",      "Freq/KZ",
                                  "FreqCard", "SumKPI",   "MaxKPI", "n3P"};
    ASSERT_EQ(8, table->GetNumberCols());
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(labels[col], Str(table->GetColLabelValue(col)));
    // In this mode a selection covers whole rows, which is what the delete command and
    // SelectedRows work with.
    EXPECT_EQ(wxGrid::wxGridSelectRows, table->GetSelectionMode());
    EXPECT_EQ(20, table->GetRowLabelSize());
    EXPECT_EQ(20, table->GetColLabelSize());
    EXPECT_FALSE(table->CanDragGridSize());
    EXPECT_TRUE(table->HasFlag(wxWANTS_CHARS));
    EXPECT_TRUE(table->IsEditable());
}

TEST_F(ProjectTable, srs_add_copies_the_fields_as_typed) {
    // Every field empty: only the type and the block choice.
    Click(frame->m_srs_add);
    // The block choice stands at "Yes" from the start and lands in the FreqCard column; the three
    // KPI columns stay empty for an SRS list.
    EXPECT_EQ((Row{"", "SRS", "", "", "Yes", "", "", ""}), CellsOf(0));
    EXPECT_EQ(1, frame->m_list_count);

    ASSERT_TRUE(TypeInto(frame->m_srs_list_id, "Unit 4.b"));
    ASSERT_TRUE(TypeInto(frame->m_srs_n, "250"));
    ASSERT_TRUE(TypeInto(frame->m_srs_frequency, "-1-0"));
    // Typed keys arrive through the event loop; clicking before the last one is in would add a
    // shortened value.
    ASSERT_TRUE(WaitFor([&] { return frame->m_srs_frequency->GetValue() == "-1-0"; }));
    Choose(frame->m_srs_block_sampling, 1);
    // A real click on the button.
    wxUIActionSimulator sim;
    sim.MouseMove(CentreOf(frame->m_srs_add));
    sim.MouseClick();
    // The simulated click is handled later, so the row is awaited before its cells are read.
    ASSERT_TRUE(WaitFor([&] { return frame->m_list_count == 2; }));
    EXPECT_EQ((Row{"Unit 4.b", "SRS", "250", "-1-0", "No", "", "", ""}), CellsOf(1));
    // The page keeps its fields.
    EXPECT_EQ("Unit 4.b", Str(frame->m_srs_list_id->GetValue()));
    EXPECT_EQ("250", Str(frame->m_srs_n->GetValue()));
    CheckCountMatchesTable();
}

TEST_F(ProjectTable, threep_add_applies_the_kz_rule) {
    struct Case {
        const char* name;
        int mode; // 0 "KZ Only", 1 "Sum KPI and n3P"
        const char* kz;
        const char* sum;
        const char* n3p;
        // Expected both in the new row's Freq/KZ cell and in the KZ field after the add.
        const char* derived_kz;
    };
    // In mode 1 KZ is the KPI sum divided by n3P with the fraction dropped: 1000 / 30 = 33.3 gives
    // 33, and -100 / 30 gives -3, not -4. The division works in floats, where 16777217 has no
    // exact value and becomes 16777216. Without samples the result is 0 and not a division by
    // zero. In mode 0 the typed text goes through unchanged.
    const Case cases[] = {
        {"sum 1000 over 30", 1, "", "1000", "30", "33"},
        {"negative sum truncates toward zero", 1, "", "-100", "30", "-3"},
        {"no samples gives 0", 1, "", "10", "0", "0"},
        {"all empty gives 0", 1, "", "", "", "0"},
        {"single precision", 1, "", "16777217", "1", "16777216"},
        {"pasted text counts to its first non-digit", 1, "", "12abc", "1", "12"},
        {"beyond 32 bits saturates", 1, "", "99999999999", "1", "2147483647"},
        {"typed KZ in KZ only mode", 0, "25", "", "", "25"},
        {"typed KZ with a non-positive KPI sum stays", 0, "--5", "", "", "--5"},
    };
    frame->m_notebook->SetSelection(1);
    // These three fields stay the same for all cases, so the rows differ only in KZ, KPI sum and
    // n3P.
    frame->m_3p_list_id->SetValue("P1");
    frame->m_3p_n->SetValue("400");
    frame->m_3p_max_kpi->SetValue("90");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(frame->m_value_mode, c.mode);
        // In the mode 1 cases the KZ field is emptied first, so a number found there afterwards
        // was put there by the add.
        Add3P(c.kz, c.sum, c.n3p);
        EXPECT_EQ(row + 1, frame->m_list_count);
        EXPECT_EQ((Row{"P1", "3P", "400", c.derived_kz, "", c.sum, "90", c.n3p}), CellsOf(row));
        EXPECT_EQ(c.derived_kz, Str(frame->m_3p_kz->GetValue()));
        ++row;
    }
    CheckCountMatchesTable();
}

TEST_F(ProjectTable, threep_add_from_typed_figures_shows_kz_in_the_greyed_field) {
    frame->m_notebook->SetSelection(1);
    ASSERT_TRUE(TypeInto(frame->m_3p_list_id, "T-9"));
    ASSERT_TRUE(TypeInto(frame->m_3p_n, "120"));
    ASSERT_TRUE(TypeInto(frame->m_3p_max_kpi, "45"));
    ASSERT_TRUE(TypeInto(frame->m_3p_sum_kpi, "1000"));
    ASSERT_TRUE(TypeInto(frame->m_3p_n3p, "30"));
    ASSERT_TRUE(WaitFor([&] { return frame->m_3p_n3p->GetValue() == "30"; }));
    Click(frame->m_3p_add);
    EXPECT_EQ((Row{"T-9", "3P", "120", "33", "", "1000", "45", "30"}), CellsOf(0));
    EXPECT_EQ("33", Str(frame->m_3p_kz->GetValue()));
    EXPECT_FALSE(frame->m_3p_kz->IsEditable());

    // With the KPI figures emptied, the next add keeps the KZ derived above.
    frame->m_3p_sum_kpi->Clear();
    frame->m_3p_n3p->Clear();
    // The KZ field still holds 33 here. In the table of cases above, "all empty" clears that field
    // too, and the row gets 0.
    Click(frame->m_3p_add);
    EXPECT_EQ((Row{"T-9", "3P", "120", "33", "", "", "45", ""}), CellsOf(1));

    // Switching to "KZ Only" shows that KZ, now editable.
    Choose(frame->m_value_mode, 0);
    EXPECT_EQ("33", Str(frame->m_3p_kz->GetValue()));
    EXPECT_TRUE(frame->m_3p_kz->IsEditable());
    EXPECT_EQ(2, frame->m_list_count);
}

TEST_F(ProjectTable, adds_take_any_text_without_failing) {
    const wxString long_text(L'9', 5000);
    for (const wxString& text : {wxString("-"), wxString("--5"), long_text, wxString("4294967296"),
                                 wxString::FromUTF8("Fläche 7")}) {
        frame->m_srs_n->SetValue(text);
        frame->m_srs_frequency->SetValue(text);
        Click(frame->m_srs_add);
        frame->m_3p_n->SetValue(text);
        Add3P("", text, text);
        // Each pass adds an SRS row and then a 3P row, so the last row is the 3P one and the row
        // before it the SRS one. Column 3 holds the frequency, column 5 the KPI sum.
        const int row = frame->m_list_count - 1;
        EXPECT_EQ(Str(text), Str(frame->m_table->GetCellValue(row - 1, 3)));
        EXPECT_EQ(Str(text), Str(frame->m_table->GetCellValue(row, 5)));
    }
    // Five texts with two rows each.
    EXPECT_EQ(10, frame->m_list_count);
    CheckCountMatchesTable();
}

TEST_F(ProjectTable, adding_leaves_the_selection_alone) {
    AddSixRows();
    frame->m_table->SelectRow(2);
    Click(frame->m_srs_add);
    Add3P("5", "", "");
    EXPECT_EQ((std::vector<int>{2}), SelectedRows());
}

TEST_F(ProjectTable, deletes_non_adjacent_rows_after_yes) {
    AddSixRows();
    frame->m_table->SelectRow(1);
    // The second argument adds the row to the selection; without it row 4 would replace row 1.
    frame->m_table->SelectRow(4, true);
    wxTEST_DIALOG(
        MenuCommand(frame, ID_MENU_DELETE_ROWS),
        ExpectMessageBox("Delete the 2 selected row(s)?", "Confirm", wxICON_QUESTION, wxYES));
    // Deleting moves the later rows up: once row 1 is gone, L4 stands at row 3 and L5 at row 4. A
    // delete that went top down with the old numbers would remove L5 instead of L4.
    EXPECT_EQ((std::vector<std::string>{"L0", "L2", "L3", "L5"}), ListIds());
    EXPECT_EQ(4, frame->m_list_count);
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(ProjectTable, deletes_rows_selected_bottom_up) {
    AddSixRows();
    // The rows are selected as 5, 4, 3, so the result must not depend on the order of selection.
    frame->m_table->SelectRow(5);
    frame->m_table->SelectRow(4, true);
    frame->m_table->SelectRow(3, true);
    wxTEST_DIALOG(
        MenuCommand(frame, ID_MENU_DELETE_ROWS),
        ExpectMessageBox("Delete the 3 selected row(s)?", "Confirm", wxICON_QUESTION, wxYES));
    EXPECT_EQ((std::vector<std::string>{"L0", "L1", "L2"}), ListIds());
    EXPECT_EQ(3, frame->m_list_count);
}

TEST_F(ProjectTable, no_keeps_every_row_and_clears_the_selection) {
    AddSixRows();
    frame->m_table->SelectRow(0);
    wxTEST_DIALOG(
        MenuCommand(frame, ID_MENU_DELETE_ROWS),
        ExpectMessageBox("Delete the 1 selected row(s)?", "Confirm", wxICON_QUESTION, wxNO));
    EXPECT_EQ(6, frame->m_list_count);
    EXPECT_EQ("L0", Str(frame->m_table->GetCellValue(0, 0)));
    // Answering No keeps the rows but still drops the selection, just as Yes does.
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(ProjectTable, delete_with_nothing_selected_says_so) {
    AddSixRows();
    wxTEST_DIALOG(MenuCommand(frame, ID_MENU_DELETE_ROWS),
                  ExpectMessageBox("There are currently no lists selected?", "Message",
                                   wxICON_INFORMATION, wxOK));
    EXPECT_EQ(6, frame->m_list_count);
    CheckCountMatchesTable();

    // The same on an empty table.
    frame->m_table->DeleteRows(0, 6);
    // The rows were removed from the grid directly, past the frame's delete command, so the test
    // has to reset the count itself.
    frame->m_list_count = 0;
    wxTEST_DIALOG(MenuCommand(frame, ID_MENU_DELETE_ROWS),
                  ExpectMessageBox("There are currently no lists selected?", "Message",
                                   wxICON_INFORMATION, wxOK));
}

TEST_F(ProjectTable, select_all_then_delete_empties_the_table) {
    AddSixRows();
    // A row selected beforehand must not show up twice once all are selected.
    frame->m_table->SelectRow(3);
    MenuCommand(frame, ID_MENU_SELECT_ALL_ROWS);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), SelectedRows());
    wxTEST_DIALOG(
        MenuCommand(frame, ID_MENU_DELETE_ROWS),
        ExpectMessageBox("Delete the 6 selected row(s)?", "Confirm", wxICON_QUESTION, wxYES));
    EXPECT_EQ(0, frame->m_table->GetNumberRows());
    EXPECT_EQ(0, frame->m_list_count);

    // Rows added afterwards start again at the top.
    Click(frame->m_srs_add);
    EXPECT_EQ("SRS", Str(frame->m_table->GetCellValue(0, 1)));
    EXPECT_EQ(1, frame->m_list_count);
}

TEST_F(ProjectTable, clear_row_selection_empties_the_selection) {
    AddSixRows();
    frame->m_table->SelectRow(1);
    frame->m_table->SelectRow(2, true);
    MenuCommand(frame, ID_MENU_CLEAR_SELECTION);
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(6, frame->m_list_count);
}

TEST_F(ProjectTable, right_click_on_a_label_opens_the_table_menu) {
    AddSixRows();
    frame->m_notebook->SetSelection(2);
    // Lets the page change settle before screen positions are taken from the grid's windows.
    ProcessEventsFor(50);
    wxGrid* table = frame->m_table;

    std::vector<std::string> help;
    // Down then Return picks the second item, "&Select All Rows".
    EXPECT_EQ((std::vector<std::string>{"&Delete Selected Row(s)", "&Select All Rows",
                                        "&Clear Row Selection"}),
              RightClickMenu(frame, CentreOf(table->GetGridRowLabelWindow(), 0, 25),
                             {WXK_DOWN, WXK_DOWN, WXK_RETURN}, &help));
    EXPECT_EQ((std::vector<std::string>{"Delete the Selected Row(s)", "Select All Rows",
                                        "Deselect All Rows"}),
              help);
    // The command runs after the menu has closed, so the selection is awaited.
    EXPECT_TRUE(WaitFor([&] { return SelectedRows().size() == 6; }));

    // From a column heading: Escape closes the menu without a command.
    EXPECT_EQ(
        3u,
        RightClickMenu(frame, CentreOf(table->GetGridColLabelWindow(), 40), {WXK_ESCAPE}).size());
    // The selection made from the first menu must survive a menu closed without a choice.
    EXPECT_EQ(6u, SelectedRows().size());

    // From the corner.
    EXPECT_EQ(
        3u,
        RightClickMenu(frame, CentreOf(table->GetGridCornerLabelWindow()), {WXK_ESCAPE}).size());

    // A right click on a cell shows no menu.
    EXPECT_TRUE(RightClickMenu(frame, CentreOf(table->GetGridWindow(), 30), {WXK_ESCAPE}).empty());
    EXPECT_EQ(6, frame->m_list_count);
}
