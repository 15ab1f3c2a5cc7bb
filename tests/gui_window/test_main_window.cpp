// The main window as the user finds it at start-up, its filtered fields under
// real typing, and closing it.

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/weakref.h>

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

    const char* const tabs[] = {" SRS", "  3-P", " Lists", "Output", "  Help"};
    const wxPanel* pages[] = {frame->m_srs_page, frame->m_3p_page, frame->m_lists_page,
                              frame->m_output_page, frame->m_help_page};
    ASSERT_EQ(5u, frame->m_notebook->GetPageCount());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs[i], Str(frame->m_notebook->GetPageText(i)));
        EXPECT_EQ(pages[i], frame->m_notebook->GetPage(i));
    }
    EXPECT_EQ(0, frame->m_notebook->GetSelection());
    EXPECT_TRUE(frame->m_srs_page->IsShownOnScreen());
    EXPECT_TRUE(frame->m_top_strip->IsShownOnScreen());
}

TEST_F(MainWindow, fields_and_options_start_with_their_initial_texts_and_choices) {
    EXPECT_EQ("", Str(frame->m_project_id->GetValue()));
    EXPECT_EQ("-1", Str(frame->m_seed->GetValue()));
    for (wxTextCtrl* field :
         {frame->m_srs_list_id, frame->m_srs_n, frame->m_srs_frequency, frame->m_3p_list_id,
          frame->m_3p_n, static_cast<wxTextCtrl*>(frame->m_3p_kz),
          static_cast<wxTextCtrl*>(frame->m_3p_sum_kpi), frame->m_3p_max_kpi,
          static_cast<wxTextCtrl*>(frame->m_3p_n3p), frame->m_output_path})
        EXPECT_EQ("", Str(field->GetValue())) << field->GetId();
    EXPECT_EQ("This is where the output will be displayed...",
              Str(frame->m_output_text->GetValue()));

    struct Choice {
        wxRadioBox* box;
        const char* title;
        std::vector<const char*> choices;
        int selected;
    };
    const Choice boxes[] = {
        {frame->m_srs_block_sampling, "Block Sampling?", {"Yes", "No"}, 0},
        {frame->m_value_mode, "Value(s) to Enter:", {"KZ Only", "Sum KPI and n3P"}, 1},
        {frame->m_page_layout, "Page Layout", {"Portrait", "Landscape"}, 0},
        {frame->m_color_text, "Color Text", {"Yes", "No"}, 0},
        {frame->m_writing_space, "Writing Space (3P)?", {"Yes", "No"}, 0},
        {frame->m_font_size, "Font Size", {"8 pt", "10 pt", "12 pt"}, 1},
        {frame->m_obscure, "Obscure Numbers?", {"Yes", "No"}, 0},
    };
    for (const Choice& c : boxes) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.title, Str(c.box->GetLabel()));
        ASSERT_EQ(c.choices.size(), c.box->GetCount());
        for (unsigned i = 0; i < c.box->GetCount(); ++i)
            EXPECT_EQ(c.choices[i], Str(c.box->GetString(i)));
        EXPECT_EQ(c.selected, c.box->GetSelection());
    }
    // "Block Sampling?" side by side; the others one choice under the other.
    EXPECT_EQ(1u, frame->m_srs_block_sampling->GetRowCount());
    for (wxRadioBox* box : {frame->m_value_mode, frame->m_font_size, frame->m_obscure})
        EXPECT_TRUE(box->HasFlag(wxRA_SPECIFY_ROWS));

    EXPECT_EQ(0, frame->m_list_count);
    EXPECT_EQ(0, frame->m_table->GetNumberRows());
}

TEST_F(MainWindow, every_control_has_its_window_id_class_and_minimum_size) {
    struct Control {
        wxWindow* window;
        int id;
        wxSize min_size; // wxDefaultSize: none set
    };
    const wxSize entry(120, 20);
    const Control controls[] = {
        {frame->m_project_id, 7, wxSize(150, 21)},
        {frame->m_seed, 2, wxSize(150, 20)},
        {frame->m_srs_list_id, 3, entry},
        {frame->m_srs_n, 4, entry},
        {frame->m_srs_frequency, 5, entry},
        {frame->m_srs_block_sampling, 6, wxDefaultSize},
        {frame->m_srs_add, 7, wxDefaultSize},
        {frame->m_srs_reset, 56, wxDefaultSize},
        {frame->m_3p_list_id, 8, entry},
        {frame->m_3p_n, 9, entry},
        {frame->m_3p_max_kpi, 28, entry},
        {frame->m_value_mode, 78, wxDefaultSize},
        {frame->m_3p_kz, 26, entry},
        {frame->m_3p_sum_kpi, 27, entry},
        {frame->m_3p_n3p, 12, entry},
        {frame->m_3p_add, 13, wxDefaultSize},
        {frame->m_3p_reset, 57, wxDefaultSize},
        {frame->m_table, 60, wxDefaultSize},
        {frame->m_load_project, 14, wxSize(-1, 20)},
        {frame->m_save_project, 15, wxSize(-1, 20)},
        {frame->m_page_layout, 16, wxDefaultSize},
        {frame->m_color_text, 17, wxDefaultSize},
        {frame->m_writing_space, 18, wxDefaultSize},
        {frame->m_font_size, 19, wxDefaultSize},
        {frame->m_obscure, 20, wxDefaultSize},
        {frame->m_generate_output, 21, wxSize(-1, 20)},
        {frame->m_output_path, 22, wxSize(325, 20)},
        {frame->m_output_text, 23, wxDefaultSize},
        {frame->m_help_button, 77, wxSize(-1, 20)},
    };
    for (const Control& c : controls) {
        ASSERT_NE(nullptr, c.window);
        EXPECT_EQ(c.id, c.window->GetId()) << Str(c.window->GetLabel());
        EXPECT_EQ(c.min_size, c.window->GetMinSize()) << "id " << c.id;
    }
    // Exactly the three value fields of the 3-P page are MyTextCtrls.
    for (const Control& c : controls)
        EXPECT_EQ(c.id == 26 || c.id == 27 || c.id == 12,
                  dynamic_cast<MyTextCtrl*>(c.window) != nullptr)
            << "id " << c.id;
    EXPECT_TRUE(frame->m_output_text->IsMultiLine());
    EXPECT_TRUE(frame->m_output_text->IsEditable());
}

// Creation order is the Tab order the user walks through.
TEST_F(MainWindow, pages_keep_their_controls_in_tab_order) {
    auto focusable_children = [](wxWindow* page) {
        std::vector<wxWindow*> order;
        for (wxWindow* child : page->GetChildren())
            if (child->GetId() > 0 && !dynamic_cast<wxStaticText*>(child))
                order.push_back(child);
        return order;
    };
    EXPECT_EQ((std::vector<wxWindow*>{frame->m_project_id, frame->m_seed}),
              focusable_children(frame->m_top_strip));
    EXPECT_EQ(
        (std::vector<wxWindow*>{frame->m_srs_list_id, frame->m_srs_n, frame->m_srs_frequency,
                                frame->m_srs_block_sampling, frame->m_srs_add, frame->m_srs_reset}),
        focusable_children(frame->m_srs_page));
    EXPECT_EQ((std::vector<wxWindow*>{frame->m_3p_list_id, frame->m_3p_n, frame->m_3p_max_kpi,
                                      frame->m_value_mode, frame->m_3p_kz, frame->m_3p_sum_kpi,
                                      frame->m_3p_n3p, frame->m_3p_add, frame->m_3p_reset}),
              focusable_children(frame->m_3p_page));
}

TEST_F(MainWindow, seed_field_takes_only_digits_and_minus_signs) {
    wxTextCtrl* seed = frame->m_seed;
    // Each rejected character is followed by an accepted one, so the text
    // shows when the typing has arrived.
    ASSERT_TRUE(TypeInto(seed, "a5"));
    ASSERT_TRUE(WaitFor([&] { return seed->GetValue().EndsWith("5"); }));
    ASSERT_TRUE(TypeInto(seed, ".6 7Z8"));
    ASSERT_TRUE(WaitFor([&] { return seed->GetValue().EndsWith("8"); }));
    EXPECT_EQ("-15678", Str(seed->GetValue()));

    seed->Clear();
    ASSERT_TRUE(TypeInto(seed, "12-3"));
    ASSERT_TRUE(WaitFor([&] { return seed->GetValue().length() == 4; }));
    EXPECT_EQ("12-3", Str(seed->GetValue()));

    seed->Clear();
    ASSERT_TRUE(TypeInto(seed, "--5-"));
    ASSERT_TRUE(WaitFor([&] { return seed->GetValue().length() == 4; }));
    EXPECT_EQ("--5-", Str(seed->GetValue()));
}

TEST_F(MainWindow, id_fields_take_letters_digits_and_the_four_marks) {
    wxTextCtrl* project_id = frame->m_project_id;
    ASSERT_TRUE(TypeInto(project_id, ",x/y#z"));
    ASSERT_TRUE(WaitFor([&] { return project_id->GetValue().EndsWith("z"); }));
    EXPECT_EQ("xyz", Str(project_id->GetValue()));

    project_id->Clear();
    ASSERT_TRUE(TypeInto(project_id, "Plot_7 A-2.b"));
    ASSERT_TRUE(WaitFor([&] { return project_id->GetValue().EndsWith("b"); }));
    EXPECT_EQ("Plot_7 A-2.b", Str(project_id->GetValue()));

    wxTextCtrl* list_id = frame->m_srs_list_id;
    ASSERT_TRUE(TypeInto(list_id, "A;1"));
    ASSERT_TRUE(WaitFor([&] { return list_id->GetValue().EndsWith("1"); }));
    EXPECT_EQ("A1", Str(list_id->GetValue()));
}

TEST_F(MainWindow, number_fields_of_the_entry_pages_reject_letters) {
    frame->m_notebook->SetSelection(1);
    for (wxTextCtrl* field :
         {frame->m_3p_n, frame->m_3p_max_kpi, static_cast<wxTextCtrl*>(frame->m_3p_sum_kpi)}) {
        ASSERT_TRUE(TypeInto(field, "e1.5"));
        ASSERT_TRUE(WaitFor([&] { return field->GetValue().EndsWith("5"); }));
        EXPECT_EQ("15", Str(field->GetValue())) << field->GetId();
    }
}

// Text the program sets is not filtered.
TEST_F(MainWindow, text_set_by_the_program_passes_unfiltered) {
    frame->m_seed->SetValue("12abc");
    EXPECT_EQ("12abc", Str(frame->m_seed->GetValue()));
}

TEST_F(MainWindow, changing_pages_is_never_refused) {
    for (int page : {4, 2, 3, 1, 0}) {
        frame->m_notebook->SetSelection(page);
        EXPECT_EQ(page, frame->m_notebook->GetSelection());
    }
}

TEST_F(MainWindow, closing_with_rows_in_the_table_asks_nothing) {
    Click(frame->m_srs_add);
    Click(frame->m_srs_add);
    ASSERT_EQ(2, frame->m_list_count);
    wxWeakRef<wxFrame> window(frame);
    EXPECT_TRUE(frame->Close()); // a question would fail the test (no dialog expected)
    frame = nullptr;
    EXPECT_TRUE(WaitFor([&] { return !window; }));
}
