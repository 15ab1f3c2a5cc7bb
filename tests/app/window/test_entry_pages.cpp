// The " SRS" and "  3-P" pages: the value mode switch and the two resets.

#include <algorithm>
#include <cmath>

#include <wx/notebook.h>
#include <wx/statline.h>
#include <wx/uiaction.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "gui_test.h"

using namespace gui_test;

namespace {

const wxColour kBlack(0, 0, 0), kWhite(255, 255, 255);
const wxColour kGreyBack(224, 223, 227);

// The contrast of two colours as the accessibility guidelines measure it:
// 4.5 or more reads as ordinary text.
double Contrast(const wxColour& a, const wxColour& b) {
    const auto luminance = [](const wxColour& c) {
        const auto channel = [](unsigned char v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

::testing::AssertionResult IsActive(const wxTextCtrl* field) {
    if (field->IsEditable() && field->GetForegroundColour() == kBlack &&
        field->GetBackgroundColour() == kWhite && field->IsEnabled())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "field " << field->GetId() << " editable=" << field->IsEditable()
           << " fg=" << Str(field->GetForegroundColour().GetAsString())
           << " bg=" << Str(field->GetBackgroundColour().GetAsString());
}

::testing::AssertionResult IsInactive(const wxTextCtrl* field) {
    // Read-only, not disabled: it still takes the focus. Its text (KZ as
    // derived) stays readable on the grey.
    if (!field->IsEditable() && field->GetBackgroundColour() == kGreyBack &&
        Contrast(field->GetForegroundColour(), kGreyBack) >= 4.5 && field->IsEnabled())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "field " << field->GetId() << " editable=" << field->IsEditable()
           << " fg=" << Str(field->GetForegroundColour().GetAsString())
           << " bg=" << Str(field->GetBackgroundColour().GetAsString());
}

class EntryPages : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui.notebook->SetSelection(1);
        kz = ui.three_p_kz;
        sum = ui.three_p_sum_kpi;
        n3p = ui.three_p_n3p;
    }
    wxTextCtrl* kz = nullptr;
    wxTextCtrl* sum = nullptr;
    wxTextCtrl* n3p = nullptr;
};

} // namespace

TEST_F(EntryPages, start_in_sum_kpi_mode_with_kz_greyed_out) {
    EXPECT_EQ(1, ui.value_mode->GetSelection());
    EXPECT_TRUE(IsInactive(kz));
    EXPECT_TRUE(IsActive(sum));
    EXPECT_TRUE(IsActive(n3p));
    // The maximum KPI field is never switched: editable, in the toolkit's own colours.
    wxTextCtrl* max_kpi = ui.three_p_max_kpi;
    EXPECT_TRUE(max_kpi->IsEditable());
    EXPECT_NE(kGreyBack, max_kpi->GetBackgroundColour());
}

TEST_F(EntryPages, kz_only_empties_and_greys_the_kpi_fields_and_keeps_kz) {
    kz->SetValue("40");
    sum->SetValue("1000");
    n3p->SetValue("30");
    Choose(ui.value_mode, 0);
    EXPECT_TRUE(IsActive(kz));
    EXPECT_TRUE(IsInactive(sum));
    EXPECT_TRUE(IsInactive(n3p));
    EXPECT_EQ("40", Str(kz->GetValue()));
    EXPECT_EQ("", Str(sum->GetValue()));
    EXPECT_EQ("", Str(n3p->GetValue()));

    // Back to "Sum KPI and n3P": the KZ typed meanwhile goes.
    ASSERT_TRUE(TypeInto(kz, "25"));
    ASSERT_TRUE(WaitFor([&] { return kz->GetValue() == "4025"; }));
    Choose(ui.value_mode, 1);
    EXPECT_EQ("", Str(kz->GetValue()));
    EXPECT_TRUE(IsInactive(kz));
    EXPECT_TRUE(IsActive(sum));
    EXPECT_TRUE(IsActive(n3p));
}

// Tab follows what the user fills: from "Expected Maximum KPI Value" past
// the value mode to the fields the mode asks for, then "Add List to
// Project"; a greyed field is passed by. A greyed field takes no typing
// even when clicked into.
TEST_F(EntryPages, tab_passes_the_greyed_fields_which_cannot_be_typed_into) {
    struct Case {
        const char* name;
        int mode;
        std::vector<wxWindow*> visited; // after the value mode
    };
    const Case cases[] = {
        {"Sum KPI and n3P", 1, {sum, n3p, ui.three_p_add}},
        {"KZ Only", 0, {kz, ui.three_p_add}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(ui.value_mode, c.mode);
        EXPECT_TRUE(FocusOn(ui.three_p_max_kpi));
        wxUIActionSimulator sim;
        std::vector<wxWindow*> visited;
        wxWindow* at = ui.three_p_max_kpi;
        for (int k = 0; k < 8 && at != ui.three_p_add; ++k) {
            sim.Char(WXK_TAB);
            if (!WaitFor([&] { return wxWindow::FindFocus() != at; }))
                break;
            at = wxWindow::FindFocus();
            // The value mode's own buttons are its children.
            if (at != ui.value_mode && at->GetParent() != ui.value_mode)
                visited.push_back(at);
        }
        EXPECT_EQ(visited, c.visited);
    }

    Choose(ui.value_mode, 1);
    kz->SetValue("7");
    ASSERT_TRUE(TypeInto(kz, "5"));
    ASSERT_TRUE(TypeInto(sum, "9"));
    ASSERT_TRUE(WaitFor([&] { return sum->GetValue() == "9"; })); // typing has arrived
    EXPECT_EQ("7", Str(kz->GetValue()));
}

TEST_F(EntryPages, clicking_the_chosen_value_mode_again_changes_nothing) {
    // A KZ derived from the KPI figures shows in the greyed KZ field; a
    // second switch to "Sum KPI and n3P" would empty it.
    ui.three_p_list_id->SetValue("P");
    ui.three_p_n->SetValue("100");
    ui.three_p_max_kpi->SetValue("50");
    sum->SetValue("1000");
    n3p->SetValue("30");
    Click(ui.three_p_add);
    ASSERT_EQ("33", Str(kz->GetValue()));
    wxRadioBox* box = ui.value_mode;

    // A real click on "Sum KPI and n3P", which is chosen.
    ASSERT_TRUE(ClickRadioItem(box, 1));
    EXPECT_EQ(1, box->GetSelection());
    EXPECT_EQ("33", Str(kz->GetValue()));
    EXPECT_EQ("1000", Str(sum->GetValue()));
    EXPECT_EQ("30", Str(n3p->GetValue()));
    EXPECT_TRUE(IsInactive(kz));

    // "KZ Only" switches for real.
    ASSERT_TRUE(ClickRadioItem(box, 0));
    EXPECT_EQ(0, box->GetSelection());
    EXPECT_EQ("", Str(sum->GetValue()));
    EXPECT_TRUE(IsActive(kz));

    // Clicked again, it keeps what is in the fields meanwhile.
    kz->SetValue("25");
    sum->SetValue("9"); // only the program can write here now
    ASSERT_TRUE(ClickRadioItem(box, 0));
    EXPECT_EQ("25", Str(kz->GetValue()));
    EXPECT_EQ("9", Str(sum->GetValue()));
}

TEST_F(EntryPages, reset_three_p_in_kz_only_mode_empties_all_six_and_keeps_the_mode) {
    Choose(ui.value_mode, 0);
    wxTextCtrl* fields[] = {ui.three_p_list_id, ui.three_p_n, kz, sum, ui.three_p_max_kpi, n3p};
    for (wxTextCtrl* field : fields)
        field->SetValue("12");
    Click(ui.three_p_reset);
    for (wxTextCtrl* field : fields)
        EXPECT_EQ("", Str(field->GetValue())) << field->GetId();
    EXPECT_EQ(0, ui.value_mode->GetSelection());
    EXPECT_TRUE(IsActive(kz));
    EXPECT_TRUE(IsInactive(sum));
    EXPECT_TRUE(IsInactive(n3p));
}

TEST_F(EntryPages, reset_srs_empties_its_three_fields_and_keeps_block_sampling) {
    ui.notebook->SetSelection(0);
    Choose(ui.srs_block_sampling, 1);
    ui.srs_list_id->SetValue("A-1");
    ui.srs_n->SetValue("200");
    ui.srs_frequency->SetValue("10");
    ui.project_id->SetValue("Sale 4");
    kz->SetValue("3");
    Click(ui.srs_reset);
    EXPECT_EQ("", Str(ui.srs_list_id->GetValue()));
    EXPECT_EQ("", Str(ui.srs_n->GetValue()));
    EXPECT_EQ("", Str(ui.srs_frequency->GetValue()));
    EXPECT_EQ(1, ui.srs_block_sampling->GetSelection());
    // Nothing beyond the page is touched.
    EXPECT_EQ("Sale 4", Str(ui.project_id->GetValue()));
    EXPECT_EQ("3", Str(kz->GetValue()));
}

TEST_F(EntryPages, choosing_block_sampling_changes_nothing_else) {
    ui.notebook->SetSelection(0);
    std::vector<wxTextCtrl*> fields = {ui.srs_list_id, ui.srs_n, ui.srs_frequency, kz, sum, n3p};
    for (wxTextCtrl* field : fields)
        field->SetValue("5");
    Choose(ui.srs_block_sampling, 1);
    Choose(ui.srs_block_sampling, 0);
    for (wxTextCtrl* field : fields)
        EXPECT_EQ("5", Str(field->GetValue())) << field->GetId();
    EXPECT_TRUE(IsInactive(kz));
    EXPECT_EQ(0, ui.table->GetNumberRows());
}

TEST_F(EntryPages, two_line_labels_show_two_centred_lines) {
    struct Label {
        wxWindow* page;
        const char* text;
        bool centred;
    };
    const Label labels[] = {
        {ui.srs_page, "Number of Samples\nin Random Number List", true},
        {ui.three_p_page, "Number of Samples\nin Random Number List", true},
        {ui.three_p_page, "Expected Maximum\nKPI Value", false},
        {ui.three_p_page, "Desired\nKZ", true},
        {ui.three_p_page, "Expected\nSum of the KPI's", true},
        {ui.three_p_page, "Desired Number\nof 3P Samples", true},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text);
        wxStaticText* found = nullptr;
        for (wxWindow* child : l.page->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == l.text)
                found = text;
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(l.centred, found->HasFlag(wxALIGN_CENTRE_HORIZONTAL));
        EXPECT_GE(found->GetSize().y, 2 * found->GetCharHeight());
    }
}

// What the user sees at 465 x 387: every control of a page lies inside the
// page, and no two controls of a page cover each other.
TEST_F(EntryPages, no_page_clips_or_overlaps_its_controls) {
    for (size_t page_index = 0; page_index < ui.notebook->GetPageCount(); ++page_index) {
        ui.notebook->SetSelection(page_index);
        wxWindow* page = ui.notebook->GetPage(page_index);
        ASSERT_TRUE(WaitFor([page] { return page->IsShownOnScreen(); }));
        SCOPED_TRACE(Str(ui.notebook->GetPageText(page_index)));
        const wxRect inside(page->GetClientSize());
        std::vector<wxWindow*> controls;
        for (wxWindow* child : page->GetChildren())
            if (child->IsShown() && !dynamic_cast<wxStaticLine*>(child))
                controls.push_back(child);
        for (size_t i = 0; i < controls.size(); ++i) {
            const wxRect a = controls[i]->GetRect();
            EXPECT_TRUE(inside.Contains(a)) << Str(controls[i]->GetLabel());
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(a.Intersects(controls[j]->GetRect()))
                    << Str(controls[i]->GetLabel()) << " / " << Str(controls[j]->GetLabel());
        }
    }
}
