// "Print..." and Ctrl+P: the preview of the document the Output page would
// write, page for page the sheets the PDF draws from the same request.

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/uiaction.h>

#include "app/list_table_ui.h"
#include "app/my_frame.h"
#include "app/printout_ui.h"
#include "documents/document.h"
#include "documents/page_lines.h"
#include "gui_test.h"
#include "open_preview.h"
#include "output_test.h"
#include "sheet_text.h"

using gui_test::ExpectMessageBox;
using gui_test::Str;
using namespace output_test;

namespace {

void close_preview(DocumentPreviewFrame* preview) {
    preview->Close(true);
    gui_test::WaitFor([] { return open_preview() == nullptr; });
}

// Turns the preview to `page` and waits until it has drawn it, as the
// preview does when its canvas is painted.
bool show_page(DocumentPreviewFrame* frame, int page) {
    DocumentPrintout* printout = frame->printout();
    wxPrintPreviewBase* preview = frame->preview();
    if (!preview->SetCurrentPage(page))
        return false;
    preview->GetCanvas()->Refresh();
    preview->GetCanvas()->Update();
    return gui_test::WaitFor([&] { return printout->drawn_page() == page; });
}

// The sheets one whole run gives the PDF for the preview's request.
std::vector<TextPage> pdf_sheets(const PrintJob& job) {
    return whole_run_sheets(job.request, job.prepared);
}

class Print : public gui_test::MainWindowTest {
protected:
    void TearDown() override {
        if (DocumentPreviewFrame* preview = open_preview())
            close_preview(preview);
        MainWindowTest::TearDown();
    }

    // Every page of the open preview against the PDF's sheets.
    void expect_pages_equal_the_pdf(DocumentPreviewFrame* preview) {
        DocumentPrintout* printout = preview->printout();
        ASSERT_NE(printout, nullptr);
        const std::vector<TextPage> expected = pdf_sheets(preview->job());
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(printout->page_count(), static_cast<int>(expected.size()));
        // Backwards, so that every page is drawn afresh.
        for (int page = printout->page_count(); page >= 1; --page) {
            ASSERT_TRUE(show_page(preview, page)) << page;
            const TextPage* drawn = printout->drawn_sheet();
            EXPECT_NE(drawn, nullptr) << "page " << page << " was not laid out";
            if (drawn) {
                EXPECT_EQ(text_of(*drawn), text_of(expected[static_cast<size_t>(page - 1)]))
                    << "page " << page;
            }
        }
    }
};

TEST_F(Print, the_button_previews_the_selected_lists_page_for_page_as_the_pdf) {
    ui.project_id->SetValue("Sale 7");
    ui.seed->SetValue("4711");
    add_srs_row(frame, "A", "700", "5", false);
    add_three_p_row_kz(frame, "B", "10", "40", "20");
    // A list of a single entry, a sheet of its own.
    window_controls::append_table_rows(*ui.table, {{"C", "SRS", "1", "5", "Yes"}});
    add_three_p_row_kz(frame, "D", "500", "30", "12");
    ui.table->SelectRow(0);
    ui.table->SelectRow(2, true);
    ui.table->SelectRow(3, true);
    gui_test::Choose(ui.page_layout, 1);
    gui_test::Choose(ui.font_size, 2);
    ui.notebook->SetSelection(3);

    gui_test::Click(ui.print);
    ASSERT_TRUE(gui_test::WaitFor([] { return open_preview() != nullptr; }));
    DocumentPreviewFrame* preview = open_preview();
    const PrintJob& job = preview->job();
    EXPECT_EQ(job.request.seed, 4711);
    EXPECT_EQ(job.request.options.layout, PageLayout::Landscape);
    EXPECT_EQ(job.request.options.font_size, FontSize::Pt12);
    ASSERT_EQ(job.request.lists.size(), 3u);
    EXPECT_EQ(job.request.lists[1].cells[COL_LIST_ID], "C");
    EXPECT_EQ(Str(preview->GetTitle()), "Print Preview - Sale 7 - seed 4711");
    // The page setup starts in the layout's orientation.
    EXPECT_EQ(preview->preview()->GetPrintDialogData().GetPrintData().GetOrientation(),
              wxLANDSCAPE);
    expect_pages_equal_the_pdf(preview);
    // Nothing was written and nothing on the page changed.
    EXPECT_EQ(Str(ui.output_path->GetValue()), "");
}

TEST_F(Print, ctrl_p_previews_all_lists_after_asking_with_a_seed_from_the_clock) {
    add_srs_row(frame, "A", "130", "5", true);
    add_three_p_row_kz(frame, "B", "70", "40", "20");
    ASSERT_TRUE(gui_test::FocusOn(ui.srs_list_id));
    DocumentPreviewFrame* preview = preview_all_lists_by_ctrl_p();
    ASSERT_NE(preview, nullptr);
    const int32_t seed = preview->job().request.seed;
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, 30000);
    EXPECT_EQ(Str(preview->GetTitle()), "Print Preview - seed " + std::to_string(seed));
    EXPECT_EQ(Str(ui.seed->GetValue()), "-1");
    EXPECT_EQ(preview->job().request.lists.size(), 2u);
    expect_pages_equal_the_pdf(preview);
}

// The preview opens showing a whole page, portrait or landscape: its page
// needs no scrolling.
TEST_F(Print, the_preview_opens_showing_a_whole_page_in_either_layout) {
    add_srs_row(frame, "A", "700", "5", false);
    ui.table->SelectRow(0);
    for (int layout : {0, 1}) {
        SCOPED_TRACE(layout == 0 ? "portrait" : "landscape");
        gui_test::Choose(ui.page_layout, layout);
        gui_test::Click(ui.print);
        EXPECT_TRUE(gui_test::WaitFor([] { return open_preview() != nullptr; }));
        DocumentPreviewFrame* preview = open_preview();
        if (!preview)
            continue;
        EXPECT_TRUE(gui_test::WaitFor([&] { return preview->IsShownOnScreen(); }));
        gui_test::WaitFor([] { return false; }, 300);
        wxWindow* canvas = preview->preview()->GetCanvas();
        const wxSize shown = canvas->GetClientSize(), whole = canvas->GetVirtualSize();
        EXPECT_GE(shown.x, whole.x) << "the page is cut at the right";
        EXPECT_GE(shown.y, whole.y) << "the page is cut at the bottom";
        close_preview(preview);
    }
}

TEST_F(Print, an_empty_project_or_a_refused_row_opens_no_preview) {
    wxTEST_DIALOG(gui_test::Click(ui.print),
                  ExpectMessageBox("Please add a list to the current project!", "Message",
                                   wxICON_INFORMATION, wxOK));
    EXPECT_EQ(ui.notebook->GetSelection(), 0);
    EXPECT_EQ(open_preview(), nullptr);

    // As typed into the table: the add buttons refuse it.
    window_controls::append_table_rows(*ui.table, {{"A", "SRS", "12x", "5", "Yes"}});
    ui.table->SelectRow(0);
    wxTEST_DIALOG(gui_test::Click(ui.print), ExpectMessageWith({"Row 1", "\"A\""}));
    EXPECT_EQ(open_preview(), nullptr);
}

TEST_F(Print, a_far_page_of_a_long_document_shows_progress_and_can_be_stopped) {
    ui.seed->SetValue("99");
    add_srs_row(frame, "Big", "1000000", "10", false);
    ui.table->SelectRow(0);
    gui_test::Click(ui.print);
    ASSERT_TRUE(gui_test::WaitFor([] { return open_preview() != nullptr; }));
    DocumentPreviewFrame* preview = open_preview();
    DocumentPrintout* printout = preview->printout();
    // The first page came without writing the rest.
    EXPECT_TRUE(gui_test::WaitFor([&] { return printout->drawn_page() == 1; }));
    ASSERT_NE(printout->drawn_sheet(), nullptr);
    EXPECT_FALSE(printout->drawn_sheet()->empty());
    const int last = printout->page_count();
    EXPECT_EQ(last, 1000000 / 500); // 10 pt portrait: 500 entries a page

    CancelProgress cancel;
    EXPECT_TRUE(show_page(preview, last));
    EXPECT_TRUE(cancel.cancelled);
    EXPECT_EQ(Str(cancel.seen_title), "Print Preview");
    EXPECT_EQ(printout->drawn_page(), last);
    EXPECT_EQ(printout->drawn_sheet(), nullptr);
}

} // namespace
