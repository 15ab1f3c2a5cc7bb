// "Plan..." and "Verify..." on the Lists page: where they stand, and the
// reports they show; and "Check Scanned Sheets..." on the Output page, whose
// report is of the same kind.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/notebook.h>

#include "app/my_frame.h"
#include "app/report_dialog_ui.h"
#include "app/window_ids.h"
#include "documents/document.h"
#include "documents/pdf_document.h"
#include "gui_test.h"
#include "temp_folder.h"

using namespace gui_test;

namespace {

// Answers the report dialog, keeping its title and text (and headline).
class ExpectReport : public wxExpectModalBase<ReportDialog, ExpectReport> {
public:
    ExpectReport(wxString* title, wxString* report, wxString* headline = nullptr)
        : m_title(title), m_report(report), m_headline(headline) {}

protected:
    int OnInvoked(ReportDialog* dialog) const override {
        *m_title = dialog->GetTitle();
        *m_report = dialog->GetReport();
        if (m_headline)
            *m_headline = dialog->GetHeadline();
        EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "report dialog"; }

private:
    wxString* m_title;
    wxString* m_report;
    wxString* m_headline;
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
    wxString VerifyReportOf(const std::string& bytes, wxString* headline = nullptr) {
        const std::string path = m_folder.file("document.rtf");
        std::ofstream(path, std::ios::binary) << bytes;
        frame->AnswerPathsWith([path](const PathQuestion&) {
            return PathAnswer{wxString::FromUTF8(path), 0};
        });
        wxString title, report;
        wxTEST_DIALOG(Click(verify), ExpectReport(&title, &report, headline));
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

// A scan of a sheet of the program's own PDF (drawn by poppler), and a file
// that is no scan: each report names what the file holds, under the file's
// name.
TEST_F(PlanAndVerify, check_scanned_sheets_reports_each_sheet_of_the_scan) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.format = DocumentFormat::Pdf;
    request.lists = {DocumentList{1, {"A", "SRS", "30", "5", "Yes", "", "", ""}}};
    PreparedDocument prepared;
    ASSERT_EQ(prepare_document(request, prepared), "");
    std::ostringstream pdf;
    std::string error;
    ASSERT_EQ(write_pdf_document(pdf, request, prepared, error), DocumentResult::Written);
    std::ofstream(m_folder.file("lists.pdf"), std::ios::binary) << pdf.str();
    ASSERT_EQ(std::system(("pdftoppm -r 200 -singlefile -png '" + m_folder.file("lists.pdf") +
                           "' '" + m_folder.file("scan") + "'")
                              .c_str()),
              0);
    std::ofstream(m_folder.file("notes.txt")) << "not a scan\n";
    auto* check = dynamic_cast<wxButton*>(frame->FindWindow(ID_CHECK_SHEETS));
    ASSERT_NE(check, nullptr);
    struct Case {
        const char* file;
        const char* headline;
        const char* report;
    };
    const Case cases[] = {
        {"scan.png", "Every sheet in the scan is a genuine page of its list:",
         "genuine: page 1 of 1 of list \"A\" of project \"P1\", seed 5000: its code and the "
         "numbers and marks of its 30 entries are as the seed gives them\n"},
        {"notes.txt", "Not every sheet in the scan is a genuine page:",
         "it is neither a PNG nor a JPEG image\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = m_folder.file(c.file);
        frame->AnswerPathsWith([path](const PathQuestion&) {
            return PathAnswer{wxString::FromUTF8(path), 0};
        });
        wxString title, report, headline;
        wxTEST_DIALOG(Click(check), ExpectReport(&title, &report, &headline));
        EXPECT_EQ(Str(title), "Check Scanned Sheets");
        EXPECT_EQ(Str(headline), std::string(c.headline) + "\n" + path);
        EXPECT_EQ(Str(report), c.report);
    }
}

TEST_F(PlanAndVerify, verify_cancelled_shows_nothing) {
    frame->AnswerPathsWith([](const PathQuestion&) { return PathAnswer{}; });
    Click(verify); // no dialog is expected: an unexpected one fails the test
}

// A long verify runs beside the window with its progress; Cancel ends it
// with no verdict at all.
TEST_F(PlanAndVerify, a_long_verify_shows_progress_and_cancel_shows_no_verdict) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.lists = {DocumentList{1, {"A", "SRS", "20000000", "10", "Yes", "", "", ""}}};
    const std::string path = m_folder.file("long.rtf");
    {
        std::ofstream out(path, std::ios::binary);
        std::string error;
        ASSERT_EQ(write_document(out, request, error), DocumentResult::Written) << error;
    }
    frame->AnswerPathsWith([path](const PathQuestion&) {
        return PathAnswer{wxString::FromUTF8(path), 0};
    });
    CancelProgress canceller;
    Click(verify); // no report is expected: an unexpected dialog fails the test
    EXPECT_TRUE(canceller.cancelled);
    EXPECT_EQ(Str(canceller.seen_title), "Verify");
}

// With lists in the table, Verify holds the document against them as well:
// the project the window holds, with its Project ID and seed.
TEST_F(PlanAndVerify, verify_checks_the_document_against_the_lists_in_the_table) {
    const std::string genuine = document_of(5000);
    ui.project_id->SetValue("P1");
    ui.seed->SetValue("5000");
    AddSrs("A", "30", "5");
    EXPECT_EQ(Str(VerifyReportOf(genuine)), "verified: 1 list, 1 page, 30 entries, seed 5000\n");

    AddSrs("B", "40", "4");
    // Genuine lists of another project are called so, not a document that
    // differs from its seed.
    wxString headline;
    EXPECT_EQ(Str(VerifyReportOf(genuine, &headline)),
              "NOT verified against the project: the document's lists are genuine (1 list, 1 "
              "page, 30 entries, seed 5000), with 1 difference from the project:\n"
              "the document: project row 2 (list \"B\", SRS) has no list in the document\n");
    EXPECT_EQ(Str(headline.BeforeFirst('\n')),
              "The document holds genuine lists of its seed, but not the project's lists:");

    ui.project_id->SetValue("P2");
    const std::string other_id = Str(VerifyReportOf(genuine));
    EXPECT_NE(other_id.find("printed \"P1\", the project gives \"P2\" (the project ID)"),
              std::string::npos)
        << other_id;
}

namespace {

// What of `text` lies beyond `box`'s visible width, as the box shows it:
// one line per cut line of text, naming where it is cut; "" when none is.
std::string cut_lines(wxTextCtrl* box) {
    const wxString text = box->GetValue();
    const int visible = box->GetClientSize().x;
    std::string cut;
    long line_start = 0;
    bool line_cut = false;
    for (long at = 0; at < static_cast<long>(text.length()); ++at) {
        if (text[at] == '\n') {
            line_start = at + 1;
            line_cut = false;
            continue;
        }
        const wxPoint where = box->PositionToCoords(at);
        if (!line_cut && where.x + box->GetTextExtent(wxString(text[at])).x > visible) {
            line_cut = true;
            cut += "cut after \"" + Str(text.Mid(line_start, at - line_start)) + "\"\n";
        }
    }
    return cut;
}

// The horizontal scrollbar of a text box that scrolls sideways: shown in
// full, not as GTK's thin overlay that appears only under the pointer.
bool shows_a_full_scrollbar(wxTextCtrl* box) {
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(box->GetHandle());
    GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(scrolled);
    return !gtk_scrolled_window_get_overlay_scrolling(scrolled) && bar &&
           gtk_widget_get_mapped(bar);
}

// A report dialog as the user has it on this screen: inside the screen,
// every line of its headline and of its notes inside the width it shows,
// and its table whole or with a scrollbar that shows there is more.
void ExpectEveryLineFits(ReportDialog* dialog) {
    dialog->Show();
    ASSERT_TRUE(WaitFor([&] { return dialog->IsShownOnScreen(); }));
    WaitFor([] { return false; }, 300); // the text boxes wrap their text when idle
    const int display = wxDisplay::GetFromWindow(dialog);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
    EXPECT_TRUE(screen.Contains(dialog->GetScreenRect()))
        << "the dialog reaches out of the screen " << screen.width << "x" << screen.height;
    wxStaticText* heading = nullptr;
    wxTextCtrl* table = nullptr;
    wxTextCtrl* notes = nullptr;
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            heading = label;
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            (text->HasFlag(wxTE_DONTWRAP) ? table : notes) = text;
    }
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(notes, nullptr);
    const wxRect inside(wxPoint(0, 0), dialog->GetClientSize());
    EXPECT_TRUE(inside.Contains(heading->GetRect())) << "the headline is cut";
    for (const wxString& line : wxSplit(heading->GetLabel(), '\n', '\0')) {
        EXPECT_LE(heading->GetTextExtent(line).x, heading->GetSize().x)
            << "the headline is cut at \"" << Str(line) << "\"";
    }
    EXPECT_TRUE(inside.Contains(notes->GetRect())) << "the notes' box is cut";
    EXPECT_EQ(cut_lines(notes), "") << "a note runs beyond the dialog";
    if (table) {
        EXPECT_TRUE(inside.Contains(table->GetRect())) << "the table's box is cut";
        const std::string cut = cut_lines(table);
        if (!cut.empty()) {
            EXPECT_TRUE(shows_a_full_scrollbar(table))
                << "the table is wider than its box and shows no scrollbar:\n"
                << cut;
        }
    }
    dialog->Hide();
}

// Answers the report dialog after looking at every line of it.
class ExpectReportFits : public wxExpectModalBase<ReportDialog, ExpectReportFits> {
public:
    explicit ExpectReportFits(wxString* report) : m_report(report) {}

protected:
    int OnInvoked(ReportDialog* dialog) const override {
        *m_report = dialog->GetReport();
        ExpectEveryLineFits(dialog);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "report dialog"; }

private:
    wxString* m_report;
};

} // namespace

// The warnings are what matters most in a plan, and a difference in a
// verification: on this screen, whatever its size and its fonts (run again
// on a 1366 x 768 screen, at 100% and 200%, see CMakeLists.txt), each one
// shows whole in the dialog, wrapped to its width.
TEST_F(PlanAndVerify, every_line_of_plan_and_verify_shows_within_the_dialog) {
    const char* const ids[] = {"Stand 14 North Block Unit 7 Cruise A",
                               "Stand 14 North Block Unit 7 Cruise B"};
    for (const char* id : ids)
        AddSrs(id, "200000", "10");
    ui.three_p_list_id->SetValue("Stand 14 South 3P Cruise of the whole sale");
    ui.three_p_n->SetValue("100");
    ui.three_p_sum_kpi->SetValue("1000");
    ui.three_p_n3p->SetValue("50");
    ui.three_p_max_kpi->SetValue("60");
    Click(ui.three_p_add);
    ASSERT_EQ(ui.table->GetNumberRows(), 3);
    wxString report;
    {
        SCOPED_TRACE("Plan");
        wxTEST_DIALOG(Click(plan), ExpectReportFits(&report));
        // The lines that were cut before.
        EXPECT_NE(report.find("so it is the most to expect."), wxString::npos) << Str(report);
        EXPECT_NE(report.find("select the same positions."), wxString::npos) << Str(report);
    }
    {
        SCOPED_TRACE("Verify");
        std::string tampered = document_of(5000);
        const std::string seed_line = "The seed used is 5000";
        for (size_t at = 0; (at = tampered.find(seed_line, at)) != std::string::npos;)
            tampered.replace(at + seed_line.size() - 1, 1, "9");
        const std::string path = m_folder.file("a document with a long name of the crew.rtf");
        std::ofstream(path, std::ios::binary) << tampered;
        frame->AnswerPathsWith([path](const PathQuestion&) {
            return PathAnswer{wxString::FromUTF8(path), 0};
        });
        wxTEST_DIALOG(Click(verify), ExpectReportFits(&report));
        EXPECT_EQ(report.rfind("NOT verified: ", 0), 0u) << Str(report);
    }
    {
        SCOPED_TRACE("a long path in the headline, a long warning");
        const wxString long_line =
            "Row 12 (list \"" + wxString('W', 90) + "\"): a warning that runs on and on";
        ReportDialog dialog(frame, "Verify",
                            "The document differs from the lists of its seed:\n/home/crew/" +
                                wxString('p', 160) + ".rtf",
                            "  1  A  SRS  30\n", "short line\n" + long_line + "\nend\n");
        EXPECT_EQ(Str(dialog.GetReport()),
                  Str("  1  A  SRS  30\nshort line\n" + long_line + "\nend\n"));
        ExpectEveryLineFits(&dialog);
    }
}
