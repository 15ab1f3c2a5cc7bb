// "Print..." and Ctrl+P: the preview of the document the Output page would
// write, page for page the sheets the PDF draws from the same request.

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/progdlg.h>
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

using gui_test::CancelProgress;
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

// What the preview's canvas paints now: the page as the preview keeps it.
wxImage painted_page(wxPrintPreviewBase* preview, bool blank = false) {
    wxPreviewCanvas* canvas = preview->GetCanvas();
    wxBitmap bitmap(canvas->GetSize());
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    if (blank)
        preview->DrawBlankPage(canvas, dc);
    else
        preview->PaintPage(canvas, dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool same_pixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Waits until the preview is on `page` and has drawn it.
void expect_page_drawn(DocumentPreviewFrame* frame, int page) {
    wxPrintPreviewBase* preview = frame->preview();
    DocumentPrintout* printout = frame->printout();
    EXPECT_TRUE(gui_test::WaitFor(
        [&] { return preview->GetCurrentPage() == page && printout->drawn_page() == page; }, 30000))
        << "page " << page << " was not drawn; the preview is on page "
        << preview->GetCurrentPage();
}

// The page the preview shows, once it has settled on it: not blank, and
// what the page gives when drawn afresh.
void expect_page_shown(DocumentPreviewFrame* frame, int page) {
    wxPrintPreviewBase* preview = frame->preview();
    expect_page_drawn(frame, page);
    // Whatever the window does after drawing (paints, focus, the progress
    // dialog going away) happens now.
    gui_test::WaitFor([] { return false; }, 300);
    const wxImage shown = painted_page(preview);
    EXPECT_FALSE(same_pixels(shown, painted_page(preview, true))) << "page " << page << " is blank";
    ASSERT_TRUE(preview->RenderPage(page));
    EXPECT_TRUE(same_pixels(shown, painted_page(preview)))
        << "page " << page << " is not shown as drawn";
}

wxButton* preview_button(DocumentPreviewFrame* frame, int id) {
    return dynamic_cast<wxButton*>(frame->FindWindow(id));
}

wxTextCtrl* page_box(DocumentPreviewFrame* frame) {
    return dynamic_cast<wxTextCtrl*>(frame->FindWindow(wxID_PREVIEW_GOTO));
}

// The titles of the progress dialogs that showed while it lived.
class SeeProgress : public wxEventFilter {
public:
    SeeProgress() { wxEvtHandler::AddFilter(this); }
    ~SeeProgress() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        auto* dialog = dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject());
        if (dialog && dialog->IsShown() && dialog != m_last) {
            m_last = dialog;
            titles.push_back(Str(dialog->GetTitle()));
        }
        return Event_Skip;
    }
    std::vector<std::string> titles;

private:
    const wxGenericProgressDialog* m_last = nullptr;
};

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
        // The window manager frames and sizes the preview after it shows
        // (slowly under the sanitizers): judge the canvas it settles to.
        wxWindow* canvas = preview->preview()->GetCanvas();
        const auto fits = [canvas] {
            const wxSize shown = canvas->GetClientSize(), whole = canvas->GetVirtualSize();
            return shown.y > 0 && shown.x >= whole.x && shown.y >= whole.y;
        };
        gui_test::WaitFor(fits, 5000);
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

    // The preview lays out the PDF's sheets: an ID the PDF's font cannot
    // print is refused as the PDF refuses it.
    ui.table->DeleteRows(0, ui.table->GetNumberRows());
    window_controls::append_table_rows(*ui.table,
                                       {{"\xE6\xA3\xAE\xE6\x9E\x97", "SRS", "120", "5", "Yes"}});
    ui.table->SelectRow(0);
    wxTEST_DIALOG(gui_test::Click(ui.print), ExpectMessageWith({"U+68EE", "Liberation Mono"}));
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

// The last page of a long document, reached by the preview's own button,
// needs a progress dialog while it is laid out; the page must show once it
// is, not the blank paper.
TEST_F(Print, the_last_page_button_shows_a_far_page_laid_out_behind_progress) {
    ui.seed->SetValue("99");
    add_srs_row(frame, "Big", "200000", "10", false);
    ui.table->SelectRow(0);
    gui_test::Click(ui.print);
    ASSERT_TRUE(gui_test::WaitFor([] { return open_preview() != nullptr; }));
    DocumentPreviewFrame* preview = open_preview();
    expect_page_shown(preview, 1);
    ASSERT_EQ(preview->printout()->page_count(), 400);
    wxButton* last = preview_button(preview, wxID_PREVIEW_LAST);
    ASSERT_NE(last, nullptr);
    SeeProgress progress;
    gui_test::Click(last);
    expect_page_shown(preview, 400);
    EXPECT_EQ(progress.titles, std::vector<std::string>{"Print Preview"});
    wxTextCtrl* box = page_box(preview);
    EXPECT_EQ(Str(box->GetValue()), "400");
    EXPECT_GE(box->GetSize().x, box->GetSizeFromTextSize(box->GetTextExtent("400")).x)
        << "the page box cuts the page number";
    gui_test::Click(preview_button(preview, wxID_PREVIEW_PREVIOUS));
    expect_page_shown(preview, 399);

    // By the keys, and the keys still turn pages once the dialog is gone.
    wxUIActionSimulator sim;
    ASSERT_TRUE(gui_test::FocusOn(preview->preview()->GetCanvas()));
    sim.Char(WXK_HOME);
    expect_page_shown(preview, 1);
    const size_t dialogs = progress.titles.size();
    sim.Char(WXK_END);
    expect_page_shown(preview, 400);
    EXPECT_EQ(progress.titles.size(), dialogs + 1) << "no progress was shown for the last page";
    sim.Char(WXK_HOME);
    expect_page_shown(preview, 1);
}

// A preview of six pages (500 entries a page), open with the page in focus.
class PrintKeys : public Print {
protected:
    void SetUp() override {
        Print::SetUp();
        add_srs_row(frame, "A", "3000", "10", false);
        ui.table->SelectRow(0);
        gui_test::Click(ui.print);
        ASSERT_TRUE(gui_test::WaitFor([] { return open_preview() != nullptr; }));
        preview = open_preview();
        ASSERT_TRUE(gui_test::WaitFor([&] { return preview->IsShownOnScreen(); }));
        expect_page_shown(preview, 1);
        ASSERT_EQ(preview->printout()->page_count(), 6);
        // Print pressed in any way, by key or button, passes here.
        preview->Bind(
            wxEVT_BUTTON,
            [&](wxCommandEvent& event) {
                print_pressed = true;
                event.Skip();
            },
            wxID_PREVIEW_PRINT);
    }

    // As the page box turns pages when it loses the focus.
    void turn_to(int page) {
        page_box(preview)->ChangeValue(std::to_string(page));
        preview->GetControlBar()->OnGotoPage();
        expect_page_drawn(preview, page);
    }

    DocumentPreviewFrame* preview = nullptr;
    bool print_pressed = false;
    wxUIActionSimulator sim;
};

TEST_F(PrintKeys, home_end_page_and_arrow_keys_turn_pages_from_the_page_or_a_button) {
    struct Case {
        const char* name;
        int key;
        int modifiers;
        int from;
        int expected;
    };
    const Case cases[] = {
        {"End", WXK_END, wxMOD_NONE, 1, 6},
        {"Ctrl+End", WXK_END, wxMOD_CONTROL, 2, 6},
        {"Home", WXK_HOME, wxMOD_NONE, 6, 1},
        {"Ctrl+Home", WXK_HOME, wxMOD_CONTROL, 5, 1},
        {"PgDn", WXK_PAGEDOWN, wxMOD_NONE, 1, 2},
        {"Ctrl+PgDn", WXK_PAGEDOWN, wxMOD_CONTROL, 2, 3},
        {"PgUp", WXK_PAGEUP, wxMOD_NONE, 3, 2},
        {"Right", WXK_RIGHT, wxMOD_NONE, 3, 4},
        {"Down", WXK_DOWN, wxMOD_NONE, 4, 5},
        {"Left", WXK_LEFT, wxMOD_NONE, 5, 4},
        {"Up", WXK_UP, wxMOD_NONE, 4, 3},
        {"PgDn on the last page", WXK_PAGEDOWN, wxMOD_NONE, 6, 6},
        {"Left on the first page", WXK_LEFT, wxMOD_NONE, 1, 1},
    };
    wxWindow* const places[] = {preview->preview()->GetCanvas(),
                                preview_button(preview, wxID_PREVIEW_NEXT)};
    for (wxWindow* place : places) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (place == places[0] ? " on the page" : " on the Next button"));
            turn_to(c.from);
            if (!gui_test::FocusOn(place)) {
                ADD_FAILURE() << "no focus";
                continue;
            }
            sim.Char(c.key, c.modifiers);
            expect_page_shown(preview, c.expected);
            EXPECT_EQ(Str(page_box(preview)->GetValue()), std::to_string(c.expected))
                << "the page box names another page";
        }
    }
    EXPECT_FALSE(print_pressed);
}

// Enter in the page box goes to the page typed there, never prints; a number
// that is no page leaves the preview where it was.
TEST_F(PrintKeys, a_page_number_typed_in_the_page_box_and_enter_goes_there) {
    struct Case {
        const char* name;
        int from;
        const char* typed;
        int key;
        int expected;
    };
    const Case cases[] = {
        {"forward", 1, "4", WXK_RETURN, 4},
        {"the first page after the last was reached by End", 6, "1", WXK_RETURN, 1},
        {"the keypad's Enter", 2, "6", WXK_NUMPAD_ENTER, 6},
        {"the page shown", 3, "3", WXK_RETURN, 3},
        {"past the last page", 2, "7", WXK_RETURN, 2},
        {"page 0", 5, "0", WXK_RETURN, 5},
    };
    wxTextCtrl* box = page_box(preview);
    ASSERT_NE(box, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.from == 6) {
            gui_test::FocusOn(preview->preview()->GetCanvas());
            sim.Char(WXK_END);
            expect_page_shown(preview, 6);
        } else {
            turn_to(c.from);
        }
        if (!gui_test::FocusOn(box)) {
            ADD_FAILURE() << "no focus";
            continue;
        }
        box->ChangeValue("");
        EXPECT_TRUE(gui_test::TypeInto(box, c.typed));
        sim.Char(c.key);
        expect_page_shown(preview, c.expected);
        EXPECT_EQ(Str(box->GetValue()), std::to_string(c.expected));
    }
    EXPECT_FALSE(print_pressed);
}

} // namespace
