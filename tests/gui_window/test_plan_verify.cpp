// "Plan..." and "Verify..." on the Lists page: where they stand, and the
// reports they show.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/notebook.h>

#include "app/my_frame.h"
#include "app/report_dialog_ui.h"
#include "app/window_ids.h"
#include "documents/document.h"
#include "gui_test.h"
#include "temp_folder.h"

using namespace gui_test;

namespace {

// Answers the report dialog, keeping its title and text.
class ExpectReport : public wxExpectModalBase<ReportDialog, ExpectReport> {
public:
    ExpectReport(wxString* title, wxString* report) : m_title(title), m_report(report) {}

protected:
    int OnInvoked(ReportDialog* dialog) const override {
        *m_title = dialog->GetTitle();
        *m_report = dialog->GetReport();
        EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "report dialog"; }

private:
    wxString* m_title;
    wxString* m_report;
};

class PlanAndVerify : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        plan = dynamic_cast<wxButton*>(frame->FindWindow(ID_PLAN));
        verify = dynamic_cast<wxButton*>(frame->FindWindow(ID_VERIFY));
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(verify, nullptr);
    }

    void AddSrs(const char* id, const char* n, const char* f) {
        ui.srs_list_id->SetValue(id);
        ui.srs_n->SetValue(n);
        ui.srs_frequency->SetValue(f);
        Click(ui.srs_add);
    }

    wxString PlanReport() {
        wxString title, report;
        wxTEST_DIALOG(Click(plan), ExpectReport(&title, &report));
        EXPECT_EQ(Str(title), "Plan");
        return report;
    }

    // Verifies the document holding `bytes` through the button.
    wxString VerifyReportOf(const std::string& bytes) {
        const std::string path = m_folder.file("document.rtf");
        std::ofstream(path, std::ios::binary) << bytes;
        frame->AnswerPathsWith([path](const PathQuestion&) {
            return PathAnswer{wxString::FromUTF8(path), 0};
        });
        wxString title, report;
        wxTEST_DIALOG(Click(verify), ExpectReport(&title, &report));
        EXPECT_EQ(Str(title), "Verify");
        return report;
    }

    wxButton* plan = nullptr;
    wxButton* verify = nullptr;
    TempFolder m_folder{"verify"};
};

std::string document_of(int32_t seed) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = seed;
    request.lists = {DocumentList{1, {"A", "SRS", "30", "5", "Yes", "", "", ""}}};
    std::ostringstream out;
    std::string error;
    write_document(out, request, error);
    return out.str();
}

} // namespace

// The two new buttons stand at the ends of the button row; the table and the
// project buttons keep the places the page has always given them. Run again
// with GDK_DPI_SCALE=1.5 (see CMakeLists.txt), where the window grows with
// the fonts as it does at 150% display scaling.
TEST_F(PlanAndVerify, the_page_keeps_its_controls_where_they_were) {
    const char* dpi_scale = std::getenv("GDK_DPI_SCALE");
    const double scale = dpi_scale ? std::atof(dpi_scale) : 1.0;
    const wxSize window(static_cast<int>(465 * scale), static_cast<int>(387 * scale));
    frame->SetSize(window);
    ui.notebook->SetSelection(2);
    ASSERT_TRUE(WaitFor([&] {
        return ui.lists_page->IsShownOnScreen() && frame->GetSize() == window &&
               ui.lists_page->GetSize().x > window.x * 9 / 10;
    }));
    ui.lists_page->Layout();
    const wxSize page = ui.lists_page->GetClientSize();
    const wxRect load = ui.load_project->GetRect();
    const wxRect save = ui.save_project->GetRect();
    const int border = frame->FromDIP(5);
    const int row_height = std::max(load.height, save.height) + 2 * border;
    // As the page laid them out with the project buttons alone in their row,
    // under the recent projects' button.
    const int top = frame->FindWindow(ID_RECENT_PROJECTS)->GetRect().GetBottom() + 1 + border;
    EXPECT_EQ(ui.table->GetRect(),
              wxRect(border, top, page.x - 2 * border, page.y - top - border - row_height));
    const int pair = load.width + save.width + 4 * border;
    EXPECT_NEAR(load.x, (page.x - pair) / 2 + border, 1);
    EXPECT_EQ(save.x, load.x + load.width + 2 * border);
    EXPECT_EQ(load.y, page.y - border - load.height);
    EXPECT_EQ(save.y, load.y);
    // The new ones, inside the page and clear of the others.
    EXPECT_EQ(plan->GetRect().x, border);
    EXPECT_EQ(verify->GetRect().GetRight(), page.x - 1 - border);
    EXPECT_EQ(plan->GetSize(), verify->GetSize());
    EXPECT_LT(plan->GetRect().GetRight(), load.x);
    EXPECT_GT(verify->GetRect().x, save.GetRight());
    EXPECT_LE(plan->GetSize().y, load.height);
}

TEST_F(PlanAndVerify, plan_of_an_empty_project_asks_for_a_list) {
    wxTEST_DIALOG(Click(plan), ExpectMessageBox("Please add a list to the current project!",
                                                "Message", wxICON_INFORMATION, wxOK));
}

TEST_F(PlanAndVerify, plan_shows_the_selected_rows_or_all_with_the_output_options) {
    AddSrs("A", "200", "10");
    AddSrs("B", "1000", "10");
    AddSrs("C", "100", "5");
    const std::string all = Str(PlanReport());
    EXPECT_NE(all.find("  1  A"), std::string::npos) << all;
    EXPECT_NE(all.find("  3  C"), std::string::npos) << all;
    // Two lists at 1 in 10 select the same positions.
    EXPECT_NE(all.find("warning: list \"A\" (row 1), list \"B\" (row 2)"), std::string::npos)
        << all;
    // 10 pt portrait holds 500 entries a page; 8 pt portrait 720.
    EXPECT_NE(all.find("  2  B        SRS block  1000    10      2"), std::string::npos) << all;
    Choose(ui.font_size, 0);
    ui.table->SelectRow(1);
    const std::string one = Str(PlanReport());
    EXPECT_EQ(one.find("  1  A"), std::string::npos) << one;
    EXPECT_NE(one.find("  2  B        SRS block  1000    10      2"), std::string::npos) << one;
    EXPECT_NE(one.find("Pages in all: 2"), std::string::npos) << one;
}

TEST_F(PlanAndVerify, verify_shows_a_genuine_document_and_names_a_difference) {
    const std::string genuine = document_of(5000);
    EXPECT_EQ(Str(VerifyReportOf(genuine)), "verified: 1 list, 1 page, 30 entries, seed 5000\n");

    std::string tampered = genuine;
    tampered.replace(tampered.find("The seed used is 5000"), 21, "The seed used is 5009");
    const std::string report = Str(VerifyReportOf(tampered));
    EXPECT_NE(report.find("page 1, line 3, column 21: printed \"The seed used is 5009\""),
              std::string::npos)
        << report;

    const std::string refused = Str(VerifyReportOf("{\\rtf1\\ansi Hello}"));
    EXPECT_EQ(refused.rfind("refused: ", 0), 0u) << refused;
}

TEST_F(PlanAndVerify, verify_cancelled_shows_nothing) {
    frame->AnswerPathsWith([](const PathQuestion&) { return PathAnswer{}; });
    Click(verify); // no dialog is expected: an unexpected one fails the test
}

// A report whose lines are longer than the dialog's usual width (a warning
// naming a long list ID, a difference quoting a whole line, a long path in
// the headline): the dialog opens wide enough that no line is cut.
TEST_F(PlanAndVerify, a_report_dialog_shows_its_longest_lines_whole) {
    const wxString long_line =
        "Row 12 (list \"" + wxString('W', 90) + "\"): a warning that runs on";
    const wxString headline = "The document differs from the lists of its seed:\n/home/crew/" +
                              wxString('p', 120) + ".rtf";
    ReportDialog dialog(frame, "Verify", headline, "short line\n" + long_line + "\nend");
    dialog.Show();
    ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }));
    wxTextCtrl* report = nullptr;
    wxStaticText* heading = nullptr;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            report = text;
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            heading = label;
    }
    ASSERT_NE(report, nullptr);
    ASSERT_NE(heading, nullptr);
    wxClientDC dc(report);
    dc.SetFont(report->GetFont());
    EXPECT_GE(report->GetClientSize().x, dc.GetTextExtent(long_line).x)
        << "the longest line of the report is cut";
    const wxRect inside(wxPoint(0, 0), dialog.GetClientSize());
    EXPECT_TRUE(inside.Contains(heading->GetRect())) << "the headline is cut";
    dc.SetFont(heading->GetFont());
    EXPECT_GE(heading->GetSize().x, dc.GetTextExtent("/home/crew/" + wxString('p', 120) + ".rtf").x)
        << "the path in the headline is cut";
    dialog.Hide();
}
