// The project table: adding SRS and 3P rows (with the KZ rule), the label
// menu, deleting, selecting all and clearing, and the list count.

#include <dlfcn.h>
#include <glib.h>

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

class ProjectTable : public MainWindowTest {
protected:
    // Figures the output run takes, so that an add is refused only where a
    // test means it to be.
    void SetUp() override {
        MainWindowTest::SetUp();
        ui.srs_n->SetValue("10");
        ui.srs_frequency->SetValue("5");
    }
    Row CellsOf(int row) const {
        Row cells;
        for (int col = 0; col < ui.table->GetNumberCols(); ++col)
            cells.push_back(Str(ui.table->GetCellValue(row, col)));
        return cells;
    }

    std::vector<std::string> ListIds() const {
        std::vector<std::string> ids;
        for (int row = 0; row < ui.table->GetNumberRows(); ++row)
            ids.push_back(Str(ui.table->GetCellValue(row, 0)));
        return ids;
    }

    std::vector<int> SelectedRows() const {
        const wxArrayInt rows = ui.table->GetSelectedRows();
        return std::vector<int>(rows.begin(), rows.end());
    }

    // Six SRS rows with the IDs L0 to L5.
    void AddSixRows() {
        for (int i = 0; i < 6; ++i) {
            ui.srs_list_id->SetValue(wxString::Format("L%d", i));
            Click(ui.srs_add);
        }
        ASSERT_EQ(6, ui.table->GetNumberRows());
    }

    void AddThreeP(const wxString& kz, const wxString& sum, const wxString& n3p) {
        ui.three_p_kz->SetValue(kz);
        ui.three_p_sum_kpi->SetValue(sum);
        ui.three_p_n3p->SetValue(n3p);
        Click(ui.three_p_add);
    }
};

// GTK's own count of the shortcuts a menu item carries (and shows). One
// call of GTK is all these tests need, so no GTK headers: the toolkit
// library is loaded in this program already.
int GtkShortcutsOf(wxMenuItem* item) {
    using ListClosures = GList* (*)(gpointer widget);
    static const auto list_closures =
        reinterpret_cast<ListClosures>(dlsym(RTLD_DEFAULT, "gtk_widget_list_accel_closures"));
    if (!list_closures)
        return -1;
    GList* closures = list_closures(item->GetMenuItem());
    const int count = static_cast<int>(g_list_length(closures));
    g_list_free(closures);
    return count;
}

// What the label menu showed.
struct MenuSeen {
    std::vector<std::string> labels;
    std::vector<std::string> help;
    std::vector<int> shortcuts; // per item, as GTK counts them
};

// Opens the label menu with a real right click at `at` (screen coordinates)
// and answers it with `keys`; returns what the menu showed (nothing when no
// menu opened).
MenuSeen RightClickMenu(MyFrame* frame, wxPoint at, std::vector<int> keys) {
    MenuSeen seen;
    bool closed = false;
    auto on_open = [&](wxMenuEvent& event) {
        event.Skip();
        wxMenu* menu = event.GetMenu();
        if (!menu || !seen.labels.empty())
            return;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            seen.labels.push_back(Str(item->GetItemLabel()));
            seen.help.push_back(Str(item->GetHelp()));
            seen.shortcuts.push_back(GtkShortcutsOf(item));
        }
        // The menu runs its own loop; answer from inside it.
        frame->CallAfter([keys] {
            wxUIActionSimulator sim;
            for (int key : keys)
                sim.Char(key);
        });
    };
    auto on_close = [&](wxMenuEvent& event) {
        event.Skip();
        closed = true;
    };
    frame->Bind(wxEVT_MENU_OPEN, on_open);
    frame->Bind(wxEVT_MENU_CLOSE, on_close);
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    WaitFor([&] { return wxGetMousePosition() == at; });
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    // A click on a cell opens no menu: give it the time one would take.
    if (WaitFor([&] { return !seen.labels.empty(); }, 1500))
        WaitFor([&] { return closed; });
    frame->Unbind(wxEVT_MENU_OPEN, on_open);
    frame->Unbind(wxEVT_MENU_CLOSE, on_close);
    return seen;
}

wxPoint CentreOf(wxWindow* window, int dx = 0, int dy = 0) {
    const wxRect rect = window->GetScreenRect();
    return wxPoint(rect.GetLeft() + std::min(rect.GetWidth() / 2, 10) + dx,
                   rect.GetTop() + std::min(rect.GetHeight() / 2, 10) + dy);
}

} // namespace

TEST_F(ProjectTable, has_eight_labelled_columns_and_whole_row_selection) {
    wxGrid* table = ui.table;
    const char* const labels[] = {"ListID",   "ListType", "N",      "Freq/KZ",
                                  "FreqCard", "SumKPI",   "MaxKPI", "n3P"};
    ASSERT_EQ(8, table->GetNumberCols());
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(labels[col], Str(table->GetColLabelValue(col)));
    EXPECT_EQ(wxGrid::wxGridSelectRows, table->GetSelectionMode());
    EXPECT_EQ(20, table->GetRowLabelSize());
    EXPECT_EQ(20, table->GetColLabelSize());
    EXPECT_FALSE(table->CanDragGridSize());
    EXPECT_TRUE(table->HasFlag(wxWANTS_CHARS));
    EXPECT_TRUE(table->IsEditable());
}

TEST_F(ProjectTable, srs_add_copies_the_fields_as_typed) {
    ui.srs_list_id->SetValue("A");
    Click(ui.srs_add);
    EXPECT_EQ((Row{"A", "SRS", "10", "5", "Yes", "", "", ""}), CellsOf(0));
    EXPECT_EQ(1, ui.table->GetNumberRows());

    ui.srs_list_id->Clear();
    ui.srs_n->Clear();
    ui.srs_frequency->Clear();
    ASSERT_TRUE(TypeInto(ui.srs_list_id, "Unit 4.b"));
    ASSERT_TRUE(TypeInto(ui.srs_n, "250"));
    ASSERT_TRUE(TypeInto(ui.srs_frequency, "10"));
    ASSERT_TRUE(WaitFor([&] { return ui.srs_frequency->GetValue() == "10"; }));
    Choose(ui.srs_block_sampling, 1);
    // A real click on the button.
    wxUIActionSimulator sim;
    sim.MouseMove(CentreOf(ui.srs_add));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return ui.table->GetNumberRows() == 2; }));
    EXPECT_EQ((Row{"Unit 4.b", "SRS", "250", "10", "No", "", "", ""}), CellsOf(1));
    // The page keeps its fields.
    EXPECT_EQ("Unit 4.b", Str(ui.srs_list_id->GetValue()));
    EXPECT_EQ("250", Str(ui.srs_n->GetValue()));
}

TEST_F(ProjectTable, three_p_add_applies_the_kz_rule) {
    struct Case {
        const char* name;
        int mode; // 0 "KZ Only", 1 "Sum KPI and n3P"
        const char* kz;
        const char* sum;
        const char* n3p;
        const char* derived_kz;
    };
    const Case cases[] = {
        // The rule itself is the core's (test_kz_rule); these show its wiring.
        {"sum 1000 over 30", 1, "", "1000", "30", "33"},
        {"typed KZ in KZ only mode", 0, "25", "", "", "25"},
    };
    ui.notebook->SetSelection(1);
    ui.three_p_n->SetValue("400");
    ui.three_p_max_kpi->SetValue("90");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "P" + std::to_string(row + 1);
        ui.three_p_list_id->SetValue(id);
        Choose(ui.value_mode, c.mode);
        AddThreeP(c.kz, c.sum, c.n3p);
        EXPECT_EQ(row + 1, ui.table->GetNumberRows());
        EXPECT_EQ((Row{id, "3P", "400", c.derived_kz, "", c.sum, "90", c.n3p}), CellsOf(row));
        EXPECT_EQ(c.derived_kz, Str(ui.three_p_kz->GetValue()));
        ++row;
    }
}

TEST_F(ProjectTable, three_p_add_from_typed_figures_shows_kz_in_the_greyed_field) {
    ui.notebook->SetSelection(1);
    ASSERT_TRUE(TypeInto(ui.three_p_list_id, "T-9"));
    ASSERT_TRUE(TypeInto(ui.three_p_n, "120"));
    ASSERT_TRUE(TypeInto(ui.three_p_max_kpi, "45"));
    ASSERT_TRUE(TypeInto(ui.three_p_sum_kpi, "1000"));
    ASSERT_TRUE(TypeInto(ui.three_p_n3p, "30"));
    ASSERT_TRUE(WaitFor([&] { return ui.three_p_n3p->GetValue() == "30"; }));
    Click(ui.three_p_add);
    EXPECT_EQ((Row{"T-9", "3P", "120", "33", "", "1000", "45", "30"}), CellsOf(0));
    EXPECT_EQ("33", Str(ui.three_p_kz->GetValue()));
    EXPECT_FALSE(ui.three_p_kz->IsEditable());

    // With the KPI figures emptied, the next add keeps the KZ derived above
    // (the same list ID again, once the user has said so).
    ui.three_p_sum_kpi->Clear();
    ui.three_p_n3p->Clear();
    wxTEST_DIALOG(Click(ui.three_p_add),
                  gui_test::ExpectMessageBox(
                      "Row 1 already holds a list with the ID \"T-9\".\nAdd this list as well?",
                      "Confirm", wxICON_QUESTION, wxYES));
    EXPECT_EQ((Row{"T-9", "3P", "120", "33", "", "", "45", ""}), CellsOf(1));

    // Switching to "KZ Only" shows that KZ, now editable.
    Choose(ui.value_mode, 0);
    EXPECT_EQ("33", Str(ui.three_p_kz->GetValue()));
    EXPECT_TRUE(ui.three_p_kz->IsEditable());
    EXPECT_EQ(2, ui.table->GetNumberRows());
}

// A list the output run would refuse, or one without an ID or entries, is
// not added: the message gives the run's reason and names the field to
// fill, and the focus goes there.
TEST_F(ProjectTable, an_add_that_could_not_be_written_is_refused_naming_the_field) {
    struct Case {
        const char* name;
        bool three_p;
        int mode; // 3-P: 0 "KZ Only", 1 "Sum KPI and n3P"
        const char* id;
        const char* n;
        const char* freq_or_kz; // SRS frequency, or KZ in "KZ Only"
        const char* sum;
        const char* max_kpi;
        const char* n3p;
        const char* message;
        wxTextCtrl* focus;
    };
    const char* const no_tree = "This list cannot be added: the \"Expected Maximum KPI Value\" "
                                "(MaxKPI) must be at least 1 (";
    const std::string fill_max = "): only numbers up to the largest KPI can take a tree.\n\n"
                                 "Fill in \"Expected Maximum KPI Value\".";
    const std::string empty_max = std::string(no_tree) + "it is empty" + fill_max;
    const std::string zero_max = std::string(no_tree) + "it reads as 0" + fill_max;
    const Case cases[] = {
        {"SRS without an ID", false, 0, "", "10", "5", "", "", "",
         "This list cannot be added: the list has no ID, and its ID heads every page of it.\n\n"
         "Fill in \"Random Number List ID\".",
         ui.srs_list_id},
        {"SRS frequency 0", false, 0, "A", "10", "0", "", "", "",
         "This list cannot be added: the frequency must be at least 1 (it reads as 0).\n\n"
         "Fill in \"Frequency\" (at least 1).",
         ui.srs_frequency},
        {"SRS N empty", false, 0, "A", "", "5", "", "", "",
         "This list cannot be added: the number of entries (N) must be at least 1 (it is "
         "empty).\n\nFill in \"Number of Samples in Random Number List\".",
         ui.srs_n},
        {"SRS N 0", false, 0, "A", "0", "5", "", "", "",
         "This list cannot be added: the number of entries (N) must be at least 1 (it reads as "
         "0).\n\nFill in \"Number of Samples in Random Number List\".",
         ui.srs_n},
        {"3P n3P left empty", true, 1, "Tree3P", "10", "", "1000", "50", "",
         "This list cannot be added: KZ must be at least 1 (it reads as 0).\n\n"
         "Fill in \"Desired Number of 3P Samples\": KZ is the \"Expected Sum of the KPI's\" "
         "divided by it, and must be at least 1.",
         ui.three_p_n3p},
        {"3P KPI sum below n3P", true, 1, "Tree3P", "10", "", "10", "50", "30",
         "This list cannot be added: KZ must be at least 1 (it reads as 0).\n\n"
         "Fill in \"Expected Sum of the KPI's\": KZ is it divided by the \"Desired Number of 3P "
         "Samples\", and must be at least 1.",
         ui.three_p_sum_kpi},
        {"3P KZ 0 typed", true, 0, "T", "10", "0", "", "50", "",
         "This list cannot be added: KZ must be at least 1 (it reads as 0).\n\n"
         "Fill in \"Desired KZ\" (at least 1).",
         ui.three_p_kz},
        {"3P N negative", true, 0, "T", "-5", "7", "", "50", "",
         "This list cannot be added: the number of entries (N) must be at least 1 (it reads as "
         "-5).\n\nFill in \"Number of Samples in Random Number List\".",
         ui.three_p_n},
        {"3P from KPI figures without a largest KPI", true, 1, "T", "100", "", "1000", "", "30",
         empty_max.c_str(), ui.three_p_max_kpi},
        {"3P KZ typed with a largest KPI of 0", true, 0, "T", "100", "33", "", "0", "",
         zero_max.c_str(), ui.three_p_max_kpi},
    };
    // A row already in the table: the refused list is not named by a row.
    ui.srs_list_id->SetValue("First");
    Click(ui.srs_add);
    ASSERT_EQ(1, ui.table->GetNumberRows());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.notebook->SetSelection(c.three_p ? 1 : 0);
        wxButton* add = c.three_p ? ui.three_p_add : ui.srs_add;
        if (c.three_p) {
            Choose(ui.value_mode, c.mode);
            ui.three_p_list_id->SetValue(c.id);
            ui.three_p_n->SetValue(c.n);
            ui.three_p_kz->SetValue(c.mode == 0 ? c.freq_or_kz : "");
            ui.three_p_sum_kpi->SetValue(c.sum);
            ui.three_p_max_kpi->SetValue(c.max_kpi);
            ui.three_p_n3p->SetValue(c.n3p);
        } else {
            ui.srs_list_id->SetValue(c.id);
            ui.srs_n->SetValue(c.n);
            ui.srs_frequency->SetValue(c.freq_or_kz);
        }
        wxTEST_DIALOG(Click(add), ExpectMessageBox(wxString::FromUTF8(c.message), "Message",
                                                   wxICON_WARNING, wxOK));
        EXPECT_EQ(1, ui.table->GetNumberRows());
        EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == c.focus; }))
            << "the field to fill has no focus";
    }
}

// A cell edited in the table goes through the same check as an add: an
// edit the output run would refuse is refused in place, the cell keeping
// its text, and the editor closes as after any edit.
TEST_F(ProjectTable, a_cell_edit_that_could_not_be_written_is_refused_keeping_the_old_text) {
    struct Case {
        const char* name;
        int row;
        int col;
        const char* typed;
        const char* message; // "" when the edit is taken
    };
    const Case cases[] = {
        {"SRS N 0", 0, COL_N, "0",
         "Row 1 (list \"S\") cannot take \"0\" in N: the number of entries (N) must be at least "
         "1 (it reads as 0).\n\nThe cell keeps \"10\"."},
        {"SRS frequency emptied", 0, COL_FREQ_KZ, "",
         "Row 1 (list \"S\") cannot take \"\" in Freq/KZ: the frequency must be at least 1 (it is "
         "empty).\n\nThe cell keeps \"5\"."},
        {"ID emptied", 1, COL_LIST_ID, "",
         "Row 2 (list \"T\") cannot take \"\" in ListID: the list has no ID, and its ID heads "
         "every page of it.\n\nThe cell keeps \"T\"."},
        {"3P largest KPI emptied", 1, COL_MAX_KPI, "",
         "Row 2 (list \"T\") cannot take \"\" in MaxKPI: the \"Expected Maximum KPI Value\" "
         "(MaxKPI) must be at least 1 (it is empty): only numbers up to the largest KPI can take "
         "a tree.\n\nThe cell keeps \"50\"."},
        {"3P largest KPI 0", 1, COL_MAX_KPI, "0",
         "Row 2 (list \"T\") cannot take \"0\" in MaxKPI: the \"Expected Maximum KPI Value\" "
         "(MaxKPI) must be at least 1 (it reads as 0): only numbers up to the largest KPI can "
         "take a tree.\n\nThe cell keeps \"50\"."},
        {"3P N not a whole number", 1, COL_N, "1,5",
         "Row 2 (list \"T\") cannot take \"1,5\" in N: N \"1,5\" is not a whole number.\n\nThe "
         "cell keeps \"100\"."},
        {"SRS turned 3P", 0, COL_LIST_TYPE, "3P",
         "Row 1 (list \"S\") cannot take \"3P\" in ListType: the \"Expected Maximum KPI Value\" "
         "(MaxKPI) must be at least 1 (it is empty): only numbers up to the largest KPI can take "
         "a tree.\n\nThe cell keeps \"SRS\"."},
        {"a good edit is taken", 1, COL_MAX_KPI, "40", ""},
    };
    ui.srs_list_id->SetValue("S");
    Click(ui.srs_add);
    Choose(ui.value_mode, 0);
    ui.three_p_list_id->SetValue("T");
    ui.three_p_n->SetValue("100");
    ui.three_p_kz->SetValue("33");
    ui.three_p_max_kpi->SetValue("50");
    Click(ui.three_p_add);
    ASSERT_EQ(2, ui.table->GetNumberRows());
    ui.notebook->SetSelection(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Row before = CellsOf(c.row);
        ui.table->SetGridCursor(c.row, c.col);
        ui.table->EnableCellEditControl();
        // As the user types into the cell, then leaves it.
        wxGridCellEditor* editor = ui.table->GetCellEditor(c.row, c.col);
        static_cast<wxTextCtrl*>(editor->GetControl())->SetValue(c.typed);
        editor->DecRef();
        if (*c.message) {
            wxTEST_DIALOG(ui.table->DisableCellEditControl(),
                          ExpectMessageBox(c.message, "Message", wxICON_WARNING, wxOK));
            EXPECT_EQ(CellsOf(c.row), before);
        } else {
            ui.table->DisableCellEditControl();
            Row after = before;
            after[c.col] = c.typed;
            EXPECT_EQ(CellsOf(c.row), after);
        }
        EXPECT_FALSE(ui.table->IsCellEditControlEnabled());
    }
}

// Typed as the user types, Enter included.
TEST_F(ProjectTable, a_cell_typed_to_0_and_entered_keeps_its_old_value) {
    ui.srs_list_id->SetValue("S");
    Click(ui.srs_add);
    ui.notebook->SetSelection(2);
    ASSERT_TRUE(WaitFor([&] { return ui.table->IsShownOnScreen(); }));
    ui.table->SetGridCursor(0, COL_N);
    ASSERT_TRUE(FocusOn(ui.table));
    wxUIActionSimulator sim;
    sim.Char('0');
    ASSERT_TRUE(WaitFor([&] { return ui.table->IsCellEditControlShown(); }));
    wxTEST_DIALOG(
        {
            sim.Char(WXK_RETURN);
            WaitFor([&] { return !ui.table->IsCellEditControlEnabled(); });
        },
        ExpectMessageBox("Row 1 (list \"S\") cannot take \"0\" in N: the number of entries (N) "
                         "must be at least 1 (it reads as 0).\n\nThe cell keeps \"10\".",
                         "Message", wxICON_WARNING, wxOK));
    EXPECT_EQ(Str(ui.table->GetCellValue(0, COL_N)), "10");
}

TEST_F(ProjectTable, adding_leaves_the_selection_alone) {
    AddSixRows();
    ui.table->SelectRow(2);
    ui.srs_list_id->SetValue("L6");
    Click(ui.srs_add);
    ui.three_p_list_id->SetValue("P");
    ui.three_p_n->SetValue("10");
    ui.three_p_max_kpi->SetValue("20");
    AddThreeP("5", "", "");
    EXPECT_EQ(8, ui.table->GetNumberRows());
    EXPECT_EQ((std::vector<int>{2}), SelectedRows());
}

TEST_F(ProjectTable, delete_asks_and_deletes_the_selected_rows_on_yes_only) {
    struct Case {
        const char* name;
        std::vector<int> selected; // in the order the user selects them
        int answer;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"non-adjacent rows", {1, 4}, wxYES, {"L0", "L2", "L3", "L5"}},
        {"rows selected bottom up", {5, 4, 3}, wxYES, {"L0", "L1", "L2"}},
        {"a run and a single row", {0, 1, 2, 5}, wxYES, {"L3", "L4"}},
        {"no keeps every row", {0}, wxNO, {"L0", "L1", "L2", "L3", "L4", "L5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (ui.table->GetNumberRows() > 0)
            ui.table->DeleteRows(0, ui.table->GetNumberRows());
        AddSixRows();
        for (size_t i = 0; i < c.selected.size(); ++i)
            ui.table->SelectRow(c.selected[i], i > 0);
        const wxString question =
            wxString::Format("Delete the %d selected row(s)?", static_cast<int>(c.selected.size()));
        wxTEST_DIALOG(MenuCommand(frame, ID_MENU_DELETE_ROWS),
                      ExpectMessageBox(question, "Confirm", wxICON_QUESTION, c.answer));
        EXPECT_EQ(c.left, ListIds());
        // Either way the selection goes.
        EXPECT_TRUE(SelectedRows().empty());
    }
}

TEST_F(ProjectTable, delete_with_nothing_selected_says_so) {
    AddSixRows();
    wxTEST_DIALOG(MenuCommand(frame, ID_MENU_DELETE_ROWS),
                  ExpectMessageBox("There are currently no lists selected?", "Message",
                                   wxICON_INFORMATION, wxOK));
    EXPECT_EQ(6, ui.table->GetNumberRows());

    // The same on an empty table.
    ui.table->DeleteRows(0, 6);
    wxTEST_DIALOG(MenuCommand(frame, ID_MENU_DELETE_ROWS),
                  ExpectMessageBox("There are currently no lists selected?", "Message",
                                   wxICON_INFORMATION, wxOK));
}

TEST_F(ProjectTable, select_all_then_delete_empties_the_table) {
    AddSixRows();
    ui.table->SelectRow(3);
    MenuCommand(frame, ID_MENU_SELECT_ALL_ROWS);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), SelectedRows());
    wxTEST_DIALOG(
        MenuCommand(frame, ID_MENU_DELETE_ROWS),
        ExpectMessageBox("Delete the 6 selected row(s)?", "Confirm", wxICON_QUESTION, wxYES));
    EXPECT_EQ(0, ui.table->GetNumberRows());
    // The project itself is empty, not only what the grid shows.
    wxTEST_DIALOG(Click(ui.generate_output),
                  ExpectMessageBox("Please add a list to the current project!", "Message",
                                   wxICON_INFORMATION, wxOK));

    // Rows added afterwards start again at the top.
    Click(ui.srs_add);
    EXPECT_EQ("SRS", Str(ui.table->GetCellValue(0, 1)));
    EXPECT_EQ(1, ui.table->GetNumberRows());
}

// A message naming row 1995 can be followed only if the row's number shows
// whole in the table.
TEST_F(ProjectTable, row_labels_fit_the_largest_row_number) {
    wxGrid* table = ui.table;
    auto label_fits = [table](int row) {
        const wxFont font = table->GetLabelFont();
        int width = 0, height = 0;
        table->GetTextExtent(table->GetRowLabelValue(row), &width, &height, nullptr, nullptr,
                             &font);
        // The grid draws a label's text 2 pixels inside either edge.
        return width + 4 <= table->GetRowLabelSize();
    };
    window_controls::append_table_rows(
        *table, std::vector<ListDefinition>(2000, {"L", "SRS", "10", "5", "Yes"}));
    ASSERT_EQ(2000, table->GetNumberRows());
    for (int row : {0, 8, 98, 998, 1989, 1994, 1999})
        EXPECT_TRUE(label_fits(row)) << "row " << row + 1;

    // The labels narrow again with the rows, never below their 20 pixels.
    MenuCommand(frame, ID_MENU_SELECT_ALL_ROWS);
    wxTEST_DIALOG(
        MenuCommand(frame, ID_MENU_DELETE_ROWS),
        ExpectMessageBox("Delete the 2000 selected row(s)?", "Confirm", wxICON_QUESTION, wxYES));
    EXPECT_EQ(20, table->GetRowLabelSize());
    window_controls::append_table_rows(
        *table, std::vector<ListDefinition>(12, {"L", "SRS", "10", "5", "Yes"}));
    for (int row = 0; row < 12; ++row)
        EXPECT_TRUE(label_fits(row)) << "row " << row + 1;
}

// Every heading and every cell shows whole at the desktop's font scale
// (the test runs again at 150% and 200%): the columns follow the font in
// use, and widen for what the rows hold, as they are added, loaded or typed.
TEST_F(ProjectTable, columns_show_every_heading_and_figure_whole_at_any_font_size) {
    wxGrid* table = ui.table;
    ui.srs_list_id->SetValue("Compartment 12");
    ui.srs_n->SetValue("12000");
    ui.srs_frequency->SetValue("250");
    Click(ui.srs_add);
    window_controls::append_table_rows(
        *table, {{"Unit 7 West", "3P", "120000", "4000", "", "1000000", "99999", "30000"}});
    table->SetCellValue(0, 3, "12345678");
    ASSERT_EQ(table->GetNumberRows(), 2);
    const auto fits = [table](const wxString& text, const wxFont& font, int col) {
        int width = 0, height = 0;
        table->GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
        // The grid draws a cell's text a few pixels inside either edge.
        return width + 4 <= table->GetColSize(col);
    };
    for (int col = 0; col < table->GetNumberCols(); ++col) {
        SCOPED_TRACE("column " + Str(table->GetColLabelValue(col)));
        EXPECT_TRUE(fits(table->GetColLabelValue(col), table->GetLabelFont(), col))
            << table->GetColSize(col);
        for (int row = 0; row < table->GetNumberRows(); ++row)
            EXPECT_TRUE(fits(table->GetCellValue(row, col), table->GetDefaultCellFont(), col))
                << "\"" << Str(table->GetCellValue(row, col)) << "\" in " << table->GetColSize(col);
    }
}

TEST_F(ProjectTable, clear_row_selection_empties_the_selection) {
    AddSixRows();
    ui.table->SelectRow(1);
    ui.table->SelectRow(2, true);
    MenuCommand(frame, ID_MENU_CLEAR_SELECTION);
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(6, ui.table->GetNumberRows());
}

TEST_F(ProjectTable, right_click_on_a_label_opens_the_table_menu) {
    AddSixRows();
    ui.notebook->SetSelection(2);
    ASSERT_TRUE(WaitFor([&] { return ui.table->IsShownOnScreen(); }));
    wxGrid* table = ui.table;

    // Down then Return picks the second item, "&Select All Rows".
    const MenuSeen seen = RightClickMenu(frame, CentreOf(table->GetGridRowLabelWindow(), 0, 25),
                                         {WXK_DOWN, WXK_DOWN, WXK_RETURN});
    EXPECT_EQ((std::vector<std::string>{"&Delete Selected Row(s)", "&Select All Rows",
                                        "&Clear Row Selection"}),
              seen.labels);
    EXPECT_EQ((std::vector<std::string>{"Delete the Selected Row(s)", "Select All Rows",
                                        "Deselect All Rows"}),
              seen.help);
    // No shortcut shows: the stock ones of these ids (Ctrl+Q, Ctrl+V) do
    // nothing here.
    EXPECT_EQ((std::vector<int>{0, 0, 0}), seen.shortcuts);
    EXPECT_TRUE(WaitFor([&] { return SelectedRows().size() == 6; }));

    // From a column heading: Escape closes the menu without a command.
    EXPECT_EQ(3u, RightClickMenu(frame, CentreOf(table->GetGridColLabelWindow(), 40), {WXK_ESCAPE})
                      .labels.size());
    EXPECT_EQ(6u, SelectedRows().size());

    // From the corner.
    EXPECT_EQ(3u, RightClickMenu(frame, CentreOf(table->GetGridCornerLabelWindow()), {WXK_ESCAPE})
                      .labels.size());

    // A right click on a cell shows no menu.
    EXPECT_TRUE(
        RightClickMenu(frame, CentreOf(table->GetGridWindow(), 30), {WXK_ESCAPE}).labels.empty());
    EXPECT_EQ(6, ui.table->GetNumberRows());
}
