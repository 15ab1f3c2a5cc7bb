// The main window as the user finds it at start-up, its filtered fields under
// real typing, and closing it.

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/char_filters.h"
#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "app/window_ids.h"
#include "gui_test.h"

using namespace gui_test;

using MainWindow = MainWindowTest;

TEST_F(MainWindow, starts_titled_at_its_size_on_the_srs_page) {
    EXPECT_EQ("Marlowen", Str(frame->GetTitle()));
    EXPECT_EQ(wxSize(465, 387), frame->GetSize());
    EXPECT_EQ(nullptr, frame->GetMenuBar());
    EXPECT_EQ(nullptr, frame->GetStatusBar());
    EXPECT_EQ(nullptr, frame->GetToolBar());

    // The pages are compared as objects, so a right caption over the wrong page fails too. The
    // spaces in the captions count.
    const char* const tabs[] = {" SRS", "  3-P", " Lists", "Output", "  Help"};
    const wxWindow* pages[] = {ui.srs_page, ui.three_p_page, ui.lists_page, ui.output_page,
                               ui.help_page};
    ASSERT_EQ(5u, ui.notebook->GetPageCount());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs[i], Str(ui.notebook->GetPageText(i)));
        EXPECT_EQ(pages[i], ui.notebook->GetPage(i));
    }
    EXPECT_EQ(0, ui.notebook->GetSelection());
    EXPECT_TRUE(ui.srs_page->IsShownOnScreen());
    EXPECT_TRUE(ui.top_strip->IsShownOnScreen());
}

TEST_F(MainWindow, fields_and_options_start_with_their_initial_texts_and_choices) {
    EXPECT_EQ("", Str(ui.project_id->GetValue()));
    EXPECT_EQ("-1", Str(ui.seed->GetValue()));
    // A braced list in a range-for needs a single element type, so the MyTextCtrl pointers are
    // cast to their base class, wxTextCtrl.
    for (wxTextCtrl* field :
         {ui.srs_list_id, ui.srs_n, ui.srs_frequency, ui.three_p_list_id, ui.three_p_n,
          static_cast<wxTextCtrl*>(ui.three_p_kz), static_cast<wxTextCtrl*>(ui.three_p_sum_kpi),
          ui.three_p_max_kpi, static_cast<wxTextCtrl*>(ui.three_p_n3p), ui.output_path})
        EXPECT_EQ("", Str(field->GetValue())) << field->GetId();
    EXPECT_EQ("This is where the output will be displayed...", Str(ui.output_text->GetValue()));

    struct Choice {
        wxRadioBox* box;
        const char* title;
        std::vector<const char*> choices;
        int selected;
    };
    // The last value is the zero-based index of the choice set at the start: 1 in the value box
    // means "Sum KPI and n3P", and 1 in the font box means "10 pt".
    const Choice boxes[] = {
        {ui.srs_block_sampling, "Block Sampling?", {"Yes", "No"}, 0},
        {ui.value_mode, "Value(s) to Enter:", {"KZ Only", "Sum KPI and n3P"}, 1},
        {ui.page_layout, "Page Layout", {"Portrait", "Landscape"}, 0},
        {ui.color_text, "Color Text", {"Yes", "No"}, 0},
        {ui.writing_space, "Writing Space (3P)?", {"Yes", "No"}, 0},
        {ui.font_size, "Font Size", {"8 pt", "10 pt", "12 pt"}, 1},
        {ui.obscure, "Obscure Numbers?", {"Yes", "No"}, 0},
    };
    for (const Choice& c : boxes) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.title, Str(c.box->GetLabel()));
        // Has to stop the test on a difference, because the loop below indexes the expected
        // choices by the box's own count.
        ASSERT_EQ(c.choices.size(), c.box->GetCount());
        for (unsigned i = 0; i < c.box->GetCount(); ++i)
            EXPECT_EQ(c.choices[i], Str(c.box->GetString(i)));
        EXPECT_EQ(c.selected, c.box->GetSelection());
    }
    // "Block Sampling?" side by side; the others one choice under the other.
    EXPECT_EQ(1u, ui.srs_block_sampling->GetRowCount());
    for (wxRadioBox* box : {ui.value_mode, ui.font_size, ui.obscure})
        EXPECT_TRUE(box->HasFlag(wxRA_SPECIFY_ROWS));

    EXPECT_EQ(0, ui.table->GetNumberRows());
}

// Each control, found by its window id, is of its class, on its page, with
// its minimum size.
TEST_F(MainWindow, every_control_has_its_window_id_class_page_and_minimum_size) {
    struct Control {
        wxWindow* window;
        wxWindow* page;
        wxSize min_size; // wxDefaultSize: none set
    };
    // GetMinSize gives wxDefaultSize, (-1, -1), where no minimum was set. A -1 in one dimension,
    // as in wxSize(-1, 20), leaves the width free and sets only the least height.
    const wxSize entry(120, 20), none = wxDefaultSize;
    const Control controls[] = {
        {ui.project_id, ui.top_strip, wxSize(150, 21)},
        {ui.seed, ui.top_strip, wxSize(150, 20)},
        {ui.srs_list_id, ui.srs_page, entry},
        {ui.srs_n, ui.srs_page, entry},
        {ui.srs_frequency, ui.srs_page, entry},
        {ui.srs_block_sampling, ui.srs_page, none},
        {ui.srs_add, ui.srs_page, none},
        {ui.srs_reset, ui.srs_page, none},
        {ui.three_p_list_id, ui.three_p_page, entry},
        {ui.three_p_n, ui.three_p_page, entry},
        {ui.three_p_max_kpi, ui.three_p_page, entry},
        {ui.value_mode, ui.three_p_page, none},
        {ui.three_p_kz, ui.three_p_page, entry},
        {ui.three_p_sum_kpi, ui.three_p_page, entry},
        {ui.three_p_n3p, ui.three_p_page, entry},
        {ui.three_p_add, ui.three_p_page, none},
        {ui.three_p_reset, ui.three_p_page, none},
        {ui.table, ui.lists_page, none},
        {ui.load_project, ui.lists_page, wxSize(-1, 20)},
        {ui.save_project, ui.lists_page, wxSize(-1, 20)},
        {ui.page_layout, ui.output_page, none},
        {ui.color_text, ui.output_page, none},
        {ui.writing_space, ui.output_page, none},
        {ui.font_size, ui.output_page, none},
        {ui.obscure, ui.output_page, none},
        {ui.generate_output, ui.output_page, wxSize(-1, 20)},
        {ui.print, ui.output_page, wxSize(-1, 20)},
        // Narrowed from 325 so that "Print..." and "Open" fit beside it.
        {ui.output_path, ui.output_page, wxSize(120, 20)},
        {ui.output_text, ui.output_page, none},
        {ui.help_button, ui.help_page, wxSize(-1, 20)},
    };
    // A control that was not found is a null pointer, so that check comes first and ends the test;
    // the lines after it use the pointer. The page must be the direct parent, not just some
    // ancestor.
    for (const Control& c : controls) {
        ASSERT_NE(nullptr, c.window) << "a control was not found by its id";
        EXPECT_EQ(c.page, c.window->GetParent()) << "id " << c.window->GetId();
        EXPECT_EQ(c.min_size, c.window->GetMinSize()) << "id " << c.window->GetId();
    }
    // Exactly the three value fields of the 3-P page are MyTextCtrls.
    for (const Control& c : controls)
        EXPECT_EQ(c.window == ui.three_p_kz || c.window == ui.three_p_sum_kpi ||
                      c.window == ui.three_p_n3p,
                  dynamic_cast<MyTextCtrl*>(c.window) != nullptr)
            << "id " << c.window->GetId();
    EXPECT_TRUE(ui.output_text->IsMultiLine());
    EXPECT_TRUE(ui.output_text->IsEditable());
}

// Creation order is the Tab order the user walks through.
TEST_F(MainWindow, pages_keep_their_controls_in_tab_order) {
    // wxWidgets gives negative ids to windows made with wxID_ANY, so a positive id picks the
    // controls that were given one of their own. Labels are left out because they take no focus.
    // GetChildren lists children in order of creation, which the comparisons below rely on.
    auto focusable_children = [](wxWindow* page) {
        std::vector<wxWindow*> order;
        for (wxWindow* child : page->GetChildren())
            if (child->GetId() > 0 && !dynamic_cast<wxStaticText*>(child))
                order.push_back(child);
        return order;
    };
    EXPECT_EQ((std::vector<wxWindow*>{ui.project_id, ui.seed}), focusable_children(ui.top_strip));
    EXPECT_EQ((std::vector<wxWindow*>{ui.srs_list_id, ui.srs_n, ui.srs_frequency,
                                      ui.srs_block_sampling, ui.srs_add, ui.srs_reset}),
              focusable_children(ui.srs_page));
    EXPECT_EQ((std::vector<wxWindow*>{ui.three_p_list_id, ui.three_p_n, ui.three_p_max_kpi,
                                      ui.value_mode, ui.three_p_kz, ui.three_p_sum_kpi,
                                      ui.three_p_n3p, ui.three_p_add, ui.three_p_reset}),
              focusable_children(ui.three_p_page));
}

TEST_F(MainWindow, seed_field_takes_only_digits_and_minus_signs) {
    // The field starts with "-1" and the typing goes on at its end: "a5" leaves "-15", then ".6
    // 7Z8" loses the point, the space and the Z and leaves "-15678".
    wxTextCtrl* seed = ui.seed;
    // Each rejected character is followed by an accepted one, so the text
    // shows when the typing has arrived.
    ASSERT_TRUE(TypeInto(seed, "a5"));
    ASSERT_TRUE(WaitFor([&] { return seed->GetValue().EndsWith("5"); }));
    ASSERT_TRUE(TypeInto(seed, ".6 7Z8"));
    ASSERT_TRUE(WaitFor([&] { return seed->GetValue().EndsWith("8"); }));
    EXPECT_EQ("-15678", Str(seed->GetValue()));

    seed->Clear();
    // Nothing is rejected here, so the length tells when the typing has arrived. The filter judges
    // single characters, not whole numbers: a minus sign in the middle or at the end gets through.
    ASSERT_TRUE(TypeInto(seed, "12-3"));
    ASSERT_TRUE(WaitFor([&] { return seed->GetValue().length() == 4; }));
    EXPECT_EQ("12-3", Str(seed->GetValue()));

    seed->Clear();
    ASSERT_TRUE(TypeInto(seed, "--5-"));
    ASSERT_TRUE(WaitFor([&] { return seed->GetValue().length() == 4; }));
    EXPECT_EQ("--5-", Str(seed->GetValue()));
}

TEST_F(MainWindow, id_fields_take_letters_digits_and_the_four_marks) {
    wxTextCtrl* project_id = ui.project_id;
    // The comma, the slash and the number sign are dropped and the letters stay. The next text
    // holds the four marks, underscore, space, hyphen and point, and must arrive whole.
    ASSERT_TRUE(TypeInto(project_id, ",x/y#z"));
    ASSERT_TRUE(WaitFor([&] { return project_id->GetValue().EndsWith("z"); }));
    EXPECT_EQ("xyz", Str(project_id->GetValue()));

    project_id->Clear();
    ASSERT_TRUE(TypeInto(project_id, "Plot_7 A-2.b"));
    ASSERT_TRUE(WaitFor([&] { return project_id->GetValue().EndsWith("b"); }));
    EXPECT_EQ("Plot_7 A-2.b", Str(project_id->GetValue()));

    wxTextCtrl* list_id = ui.srs_list_id;
    ASSERT_TRUE(TypeInto(list_id, "A;1"));
    ASSERT_TRUE(WaitFor([&] { return list_id->GetValue().EndsWith("1"); }));
    EXPECT_EQ("A1", Str(list_id->GetValue()));
}

TEST_F(MainWindow, number_fields_of_the_entry_pages_reject_letters) {
    // The 3-P page has to be in front, since simulated keys go to a field that is shown and has
    // the focus.
    ui.notebook->SetSelection(1);
    for (wxTextCtrl* field :
         {ui.three_p_n, ui.three_p_max_kpi, static_cast<wxTextCtrl*>(ui.three_p_sum_kpi)}) {
        // The e and the point are both dropped, leaving "15". Waiting for the final 5 means that
        // both have been handled by then.
        ASSERT_TRUE(TypeInto(field, "e1.5"));
        ASSERT_TRUE(WaitFor([&] { return field->GetValue().EndsWith("5"); }));
        EXPECT_EQ("15", Str(field->GetValue())) << field->GetId();
    }
}

// The hint a number field shows under itself, or nullptr when none shows.
wxStaticText* ShownHint(wxWindow* field) {
    // The search starts at the field and goes downward, so a hint that belongs to another field is
    // not found. A hint window that exists but is hidden counts as none.
    wxWindow* hint = wxWindow::FindWindowByName(kWholeNumberHintName, field);
    if (!hint || !hint->IsShown())
        return nullptr;
    // The text sits in a label inside the hint window. Callers get the label, and reach the window
    // through its parent when they check its place on the screen.
    for (wxWindow* child : hint->GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            return text;
    return nullptr;
}

// A swallowed "." or "," is not only a beep: the field says under itself
// that only whole numbers go in, so "6000.5" cannot pass for 60005 unseen.
// The hint leaves the focus where it is, so typing goes on.
TEST_F(MainWindow, a_swallowed_character_shows_a_whole_numbers_hint_at_the_field) {
    ui.notebook->SetSelection(1);
    wxTextCtrl* sum = ui.three_p_sum_kpi;
    ASSERT_TRUE(TypeInto(sum, "6000"));
    ASSERT_TRUE(WaitFor([&] { return sum->GetValue() == "6000"; }));
    EXPECT_EQ(nullptr, ShownHint(sum)) << "digits show no hint";
    // The point is swallowed and the 5 goes in, so 6000 becomes 60005. Waiting for that full value
    // makes sure the point was handled before the hint is looked up.
    ASSERT_TRUE(TypeInto(sum, ".5"));
    ASSERT_TRUE(WaitFor([&] { return sum->GetValue() == "60005"; }));
    const wxStaticText* hint = ShownHint(sum);
    ASSERT_NE(nullptr, hint);
    EXPECT_EQ("Only whole numbers can be entered here:\n\".\" was not taken; type digits and "
              "\"-\" only.",
              Str(hint->GetLabel()));
    EXPECT_EQ(sum, wxWindow::FindFocus());
    // Under the field, where the user is looking.
    const wxRect field = sum->GetScreenRect();
    // Screen coordinates are used because the field and the hint window have different parents.
    // The left edges must match, and the hint's top may lie from the field's bottom edge to 20
    // pixels below it.
    const wxRect shown = hint->GetParent()->GetScreenRect();
    EXPECT_EQ(field.GetLeft(), shown.GetLeft());
    EXPECT_GE(shown.GetTop(), field.GetBottom());
    EXPECT_LE(shown.GetTop(), field.GetBottom() + 20);

    // Each number field, the seed included; the ID fields take "." anyway.
    for (wxTextCtrl* field : {ui.seed, ui.srs_n, ui.srs_frequency, ui.three_p_n}) {
        // Brings the field's page to the front: index 1 for the 3-P field, 0 for the two SRS
        // fields. The seed is in the strip outside the notebook pages, so either page would do for
        // it.
        ui.notebook->SetSelection(field == ui.seed || field == ui.three_p_n ? 1 : 0);
        ASSERT_TRUE(TypeInto(field, ",1"));
        ASSERT_TRUE(WaitFor([&] { return field->GetValue().EndsWith("1"); }));
        ASSERT_NE(nullptr, ShownHint(field)) << field->GetId();
        EXPECT_NE(wxString::npos, ShownHint(field)->GetLabel().find("\",\" was not taken"));
    }
    ui.notebook->SetSelection(0);
    ASSERT_TRUE(TypeInto(ui.srs_list_id, "A.1"));
    ASSERT_TRUE(WaitFor([&] { return ui.srs_list_id->GetValue() == "A.1"; }));
    EXPECT_EQ(nullptr, ShownHint(ui.srs_list_id));
}

// Real clicks on the tabs: a handler that refused the change would keep the
// page in front (a change made by the program is not put to it on GTK).
TEST_F(MainWindow, changing_pages_is_never_refused) {
    wxNotebook* notebook = ui.notebook;
    // Each tab's centre, found along the strip above the pages.
    const int strip_y = (ui.srs_page->GetScreenPosition().y - notebook->GetScreenPosition().y) / 2;
    // A -1 marks a tab not met yet. The scan keeps the first and the last x that hit each tab, and
    // the click goes midway: a tab hit from 60 to 100 is clicked at 80.
    std::vector<int> left(5, -1), right(5, -1);
    for (int x = 0; x < notebook->GetClientSize().GetWidth(); ++x) {
        const int page = notebook->HitTest(wxPoint(x, strip_y));
        if (page >= 0 && page < 5) {
            if (left[page] < 0)
                left[page] = x;
            right[page] = x;
        }
    }
    // The window opens on page 0, so this order makes each click a real change, the last one back
    // to the first page.
    for (int page : {4, 2, 3, 1, 0}) {
        SCOPED_TRACE(page);
        // Without this stop, a tab that was not found would be clicked at x -1, outside the
        // notebook.
        ASSERT_GE(left[page], 0) << "tab not found";
        const wxPoint at =
            notebook->ClientToScreen(wxPoint((left[page] + right[page]) / 2, strip_y));
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        // Simulated moves arrive with a delay, so the click waits until the pointer is there; sent
        // sooner, it could land on another tab.
        ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == at; }));
        sim.MouseClick();
        EXPECT_TRUE(WaitFor([&] { return notebook->GetSelection() == page; }));
    }
}
