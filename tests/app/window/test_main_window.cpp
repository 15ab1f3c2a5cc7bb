// The main window as the user finds it at start-up, its filtered fields under
// real typing, and closing it.

#include <gtk/gtk.h>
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

// A control as a failure message names it.
std::string Named(const wxWindow* control) {
    const wxString label = control->GetLabel();
    return Str(control->GetClassInfo()->GetClassName()) + " id " +
           std::to_string(control->GetId()) + (label.empty() ? "" : " \"" + Str(label) + "\"");
}

// What the user sees at the window's starting size, page by page: every
// control of the page and of the strip above it inside the window, at least
// as large as it asks to be (the table and the output text, which scroll,
// may be smaller, but the table's headings are whole) and over none of its
// neighbours. Run again with the fonts
// at 150% and 200% (GDK_DPI_SCALE, see CMakeLists.txt).
TEST_F(MainWindow, every_control_of_every_page_is_whole_and_inside_the_window_at_the_start) {
    // The window cannot be made smaller than its controls need.
    EXPECT_NE(wxDefaultSize, frame->GetMinSize());
    EXPECT_GE(frame->GetSize().x, frame->GetMinSize().x);
    EXPECT_GE(frame->GetSize().y, frame->GetMinSize().y);
    for (size_t index = 0; index < ui.notebook->GetPageCount(); ++index) {
        SCOPED_TRACE(Str(ui.notebook->GetPageText(index)));
        ui.notebook->SetSelection(index);
        wxWindow* page = ui.notebook->GetPage(index);
        ASSERT_TRUE(WaitFor([&] { return page->IsShownOnScreen(); }));
        // A window manager frames the window after it shows, and the window
        // then moves and grows to hold its controls again (seen late, under
        // load, more than once): what counts is the window it settles to, so
        // its place is taken again once every control is whole and inside.
        const auto client_on_screen = [&] {
            return wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        };
        WaitFor(
            [&] {
                const wxRect window = client_on_screen();
                for (wxWindow* parent : {ui.top_strip, page}) {
                    const wxRect area = parent->GetScreenRect();
                    if (!window.Contains(area))
                        return false;
                    for (wxWindow* control : parent->GetChildren()) {
                        if (!control->IsShown() || control->IsTopLevel())
                            continue;
                        const wxSize wanted = control->GetEffectiveMinSize();
                        const wxSize size = control->GetSize();
                        const bool scrolls = control == ui.table || control == ui.output_text;
                        if (!area.Contains(control->GetScreenRect()) ||
                            (!scrolls && (size.x < wanted.x || size.y < wanted.y)))
                            return false;
                    }
                }
                return true;
            },
            2000);
        const wxRect window = client_on_screen();
        for (wxWindow* parent : {ui.top_strip, page}) {
            const wxRect area = parent->GetScreenRect();
            EXPECT_TRUE(window.Contains(area)) << "the page or strip reaches out of the window";
            std::vector<wxRect> placed;
            for (wxWindow* control : parent->GetChildren()) {
                if (!control->IsShown() || control->IsTopLevel())
                    continue;
                const wxRect rect = control->GetScreenRect();
                EXPECT_TRUE(area.Contains(rect)) << Named(control) << " lies outside the window";
                const bool scrolls = control == ui.table || control == ui.output_text;
                const wxSize wanted = control->GetEffectiveMinSize();
                if (!scrolls) {
                    EXPECT_GE(rect.width, wanted.x) << Named(control) << " is cut";
                    EXPECT_GE(rect.height, wanted.y) << Named(control) << " is cut";
                }
                const auto* field = dynamic_cast<const wxTextCtrl*>(control);
                if (dynamic_cast<const wxButton*>(control) ||
                    dynamic_cast<const wxChoice*>(control) || (field && !field->IsMultiLine())) {
                    EXPECT_GE(rect.height, control->GetCharHeight())
                        << Named(control) << " is lower than its text";
                }
                if (control == ui.table) {
                    wxClientDC dc(ui.table);
                    dc.SetFont(ui.table->GetLabelFont());
                    EXPECT_GE(ui.table->GetColLabelSize(), dc.GetCharHeight())
                        << "the column headings are cut";
                    for (int col = 0; col < ui.table->GetNumberCols(); ++col)
                        EXPECT_GE(ui.table->GetColSize(col),
                                  dc.GetTextExtent(ui.table->GetColLabelValue(col)).x)
                            << "the heading of column " << col << " is cut";
                }
                for (const wxRect& other : placed)
                    EXPECT_FALSE(rect.Intersects(other)) << Named(control) << " covers another";
                placed.push_back(rect);
            }
        }
    }
}

// At any font size (run again at 150% and 200%, see CMakeLists.txt): the
// labels over the fields of a page stand apart, not run together as one
// line ("Random Number List IDin Random Number List"), and each ID field
// shows a project or list ID of a usual length whole.
TEST_F(MainWindow, labels_stand_apart_and_id_fields_show_a_whole_id_at_any_font_size) {
    for (wxWindow* page : {ui.top_strip, ui.srs_page, ui.three_p_page}) {
        if (page != ui.top_strip) {
            ui.notebook->SetSelection(static_cast<size_t>(ui.notebook->FindPage(page)));
            ASSERT_TRUE(WaitFor([&] { return page->IsShownOnScreen(); }));
        }
        std::vector<wxStaticText*> labels;
        for (wxWindow* child : page->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->IsShown())
                if (!label->GetLabel().empty())
                    labels.push_back(label);
        for (size_t a = 0; a < labels.size(); ++a)
            for (size_t b = a + 1; b < labels.size(); ++b) {
                const wxRect one = labels[a]->GetRect();
                const wxRect two = labels[b]->GetRect();
                if (one.GetBottom() < two.GetTop() || two.GetBottom() < one.GetTop())
                    continue; // not side by side
                const int gap =
                    std::max(two.GetLeft() - one.GetRight(), one.GetLeft() - two.GetRight()) - 1;
                EXPECT_GE(gap, labels[a]->GetTextExtent(" ").x)
                    << "\"" << Str(labels[a]->GetLabel()) << "\" and \""
                    << Str(labels[b]->GetLabel()) << "\" run together";
            }
    }
    const wxString id = "Sale 26-17 U4";
    for (wxTextCtrl* field : {ui.project_id, ui.srs_list_id, ui.three_p_list_id}) {
        SCOPED_TRACE(field->GetId());
        ui.notebook->SetSelection(field == ui.three_p_list_id ? 1 : 0);
        ASSERT_TRUE(WaitFor([&] { return field->IsShownOnScreen(); }));
        field->SetValue(id);
        WaitFor([] { return false; }, 100);
        // Where GTK lays the text out in the field, scrolled so that the
        // cursor shows when it is wider than the field.
        GtkEntry* entry = GTK_ENTRY(field->GetHandle());
        int x = 0, y = 0;
        gtk_entry_get_layout_offsets(entry, &x, &y);
        PangoRectangle text;
        pango_layout_get_pixel_extents(gtk_entry_get_layout(entry), nullptr, &text);
        EXPECT_EQ(Str(wxString::FromUTF8(pango_layout_get_text(gtk_entry_get_layout(entry)))),
                  Str(id));
        EXPECT_GE(x + text.x, 0) << "the ID's start is hidden";
        EXPECT_LE(x + text.x + text.width, gtk_widget_get_allocated_width(GTK_WIDGET(entry)))
            << "the ID's end is hidden";
    }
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
    wxTextCtrl* seed = ui.seed;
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
    wxTextCtrl* project_id = ui.project_id;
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
    ui.notebook->SetSelection(1);
    for (wxTextCtrl* field :
         {ui.three_p_n, ui.three_p_max_kpi, static_cast<wxTextCtrl*>(ui.three_p_sum_kpi)}) {
        ASSERT_TRUE(TypeInto(field, "e1.5"));
        ASSERT_TRUE(WaitFor([&] { return field->GetValue().EndsWith("5"); }));
        EXPECT_EQ("15", Str(field->GetValue())) << field->GetId();
    }
}

// The hint a number field shows under itself, or nullptr when none shows.
wxStaticText* ShownHint(wxWindow* field) {
    wxWindow* hint = wxWindow::FindWindowByName(kWholeNumberHintName, field);
    if (!hint || !hint->IsShown())
        return nullptr;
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
    const wxRect shown = hint->GetParent()->GetScreenRect();
    EXPECT_EQ(field.GetLeft(), shown.GetLeft());
    EXPECT_GE(shown.GetTop(), field.GetBottom());
    EXPECT_LE(shown.GetTop(), field.GetBottom() + 20);

    // Each number field, the seed included; the ID fields take "." anyway.
    for (wxTextCtrl* field : {ui.seed, ui.srs_n, ui.srs_frequency, ui.three_p_n}) {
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

namespace {

// Answers a message box, noting whether a whole-number hint was on screen
// when it opened.
class ExpectMessageOverNoHint : public wxExpectModalBase<wxMessageDialog, ExpectMessageOverNoHint> {
public:
    ExpectMessageOverNoHint(wxWindow* field, bool* hint_shown, wxString* message)
        : m_field(field), m_hint_shown(hint_shown), m_message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        *m_hint_shown = ShownHint(m_field) != nullptr;
        *m_message = dialog->GetMessage();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "a refusal"; }

private:
    wxWindow* m_field;
    bool* m_hint_shown;
    wxString* m_message;
};

} // namespace

// The hint floats above every window: when the user, having typed "6000.5",
// clicks "Add List to Project" and the list is refused, the hint must not
// cover the refusal, which opens where the hint stands.
TEST_F(MainWindow, the_whole_numbers_hint_is_gone_when_a_click_on_add_brings_a_refusal) {
    ui.notebook->SetSelection(1);
    wxTextCtrl* sum = ui.three_p_sum_kpi;
    ASSERT_TRUE(TypeInto(sum, "6000.5"));
    ASSERT_TRUE(WaitFor([&] { return sum->GetValue() == "60005"; }));
    ASSERT_NE(nullptr, ShownHint(sum));
    wxUIActionSimulator sim;
    const wxRect add = ui.three_p_add->GetScreenRect();
    bool hint_shown = true;
    wxString message;
    wxTEST_DIALOG(
        {
            sim.MouseMove(add.GetLeft() + add.width / 2, add.GetTop() + add.height / 2);
            WaitFor([] { return false; }, 100);
            sim.MouseClick();
            WaitFor([&] { return !message.empty(); });
        },
        ExpectMessageOverNoHint(sum, &hint_shown, &message));
    EXPECT_NE(wxString::npos, message.find("This list cannot be added")) << Str(message);
    EXPECT_FALSE(hint_shown) << "the hint covers the refusal";
}

// Real clicks on the tabs: a handler that refused the change would keep the
// page in front (a change made by the program is not put to it on GTK).
TEST_F(MainWindow, changing_pages_is_never_refused) {
    wxNotebook* notebook = ui.notebook;
    // Each tab's centre, found along the strip above the pages.
    const int strip_y = (ui.srs_page->GetScreenPosition().y - notebook->GetScreenPosition().y) / 2;
    std::vector<int> left(5, -1), right(5, -1);
    for (int x = 0; x < notebook->GetClientSize().GetWidth(); ++x) {
        const int page = notebook->HitTest(wxPoint(x, strip_y));
        if (page >= 0 && page < 5) {
            if (left[page] < 0)
                left[page] = x;
            right[page] = x;
        }
    }
    for (int page : {4, 2, 3, 1, 0}) {
        SCOPED_TRACE(page);
        ASSERT_GE(left[page], 0) << "tab not found";
        const wxPoint at =
            notebook->ClientToScreen(wxPoint((left[page] + right[page]) / 2, strip_y));
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == at; }));
        sim.MouseClick();
        EXPECT_TRUE(WaitFor([&] { return notebook->GetSelection() == page; }));
    }
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp turn the pages from
// every place the cursor can be: the top strip above the notebook, a field
// of a page, the table.
TEST_F(MainWindow, ctrl_keys_turn_the_pages_from_any_field) {
    struct Case {
        const char* place;
        wxWindow* field;
        int page;
        int key;
        int modifiers;
        int expected;
    };
    const Case cases[] = {
        {"Project ID", ui.project_id, 0, WXK_TAB, wxMOD_CONTROL, 1},
        {"Project ID", ui.project_id, 0, WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 4},
        {"Project ID", ui.project_id, 4, WXK_TAB, wxMOD_CONTROL, 0},
        {"Project ID", ui.project_id, 2, WXK_PAGEDOWN, wxMOD_CONTROL, 3},
        {"Project ID", ui.project_id, 0, WXK_PAGEUP, wxMOD_CONTROL, 4},
        {"seed", ui.seed, 3, WXK_TAB, wxMOD_CONTROL, 4},
        {"seed", ui.seed, 3, WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 2},
        {"seed", ui.seed, 1, WXK_PAGEUP, wxMOD_CONTROL, 0},
        {"SRS list ID", ui.srs_list_id, 0, WXK_TAB, wxMOD_CONTROL, 1},
        {"SRS list ID", ui.srs_list_id, 0, WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 4},
        {"SRS frequency", ui.srs_frequency, 0, WXK_PAGEDOWN, wxMOD_CONTROL, 1},
        {"3-P list ID", ui.three_p_list_id, 1, WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 0},
        {"table", ui.table, 2, WXK_TAB, wxMOD_CONTROL, 3},
        {"table", ui.table, 2, WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 1},
        {"table", ui.table, 2, WXK_PAGEUP, wxMOD_CONTROL, 1},
        {"output path", ui.output_path, 3, WXK_TAB, wxMOD_CONTROL, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.place << ", page " << c.page << ", key " << c.key
                                          << ", modifiers " << c.modifiers);
        ui.notebook->SetSelection(c.page);
        WaitFor([&] { return ui.notebook->GetSelection() == c.page; });
        if (!FocusOn(c.field)) {
            ADD_FAILURE() << "the field takes no focus";
            continue;
        }
        wxUIActionSimulator sim;
        sim.Char(c.key, c.modifiers);
        EXPECT_TRUE(WaitFor([&] { return ui.notebook->GetSelection() == c.expected; }, 2000))
            << "on page " << ui.notebook->GetSelection();
        // The key is not taken for a Tab: the cursor never moves from one
        // field of the top strip to the other.
        wxWindow* other = c.field == ui.project_id ? ui.seed : ui.project_id;
        if (c.field->GetParent() == ui.top_strip) {
            EXPECT_NE(other, wxWindow::FindFocus());
        }
    }
}
