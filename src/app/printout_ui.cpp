#include "app/printout_ui.h"

#include <cmath>
#include <memory>
#include <string_view>

#include <wx/choice.h>
#include <wx/display.h>
#include <wx/fontenum.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>

#include "common/text_encoding.h"
#include "documents/document_sheets.h"
#include "documents/pdf_layout.h"
#include "documents/sheet_code.h"

namespace {

// Logical units per point: fine enough that columns and lines fall where the
// PDF puts them, within a twentieth of a point.
constexpr double kUnits = 20.0;
// Beyond this many entries written to reach a page, the user sees progress
// and can stop.
constexpr int64_t kProgressEntries = 100000;
// Sheets laid out at once: a preview looks at a few neighbours; a printer
// goes through them all in order.
constexpr int64_t kPreviewRun = 8;
constexpr int64_t kPrintRun = 64;

// The PDF's font where it is installed; Courier New, with the same columns,
// where it is not (Windows).
wxString face_name() {
    static const wxString face =
        wxFontEnumerator::IsValidFacename("Liberation Mono") ? "Liberation Mono" : "Courier New";
    return face;
}

// The font at the size whose characters are one column of the geometry wide
// on this DC, whatever the DC's resolution and scale make of points: some
// DCs scale fonts with the logical units, some do not, so the size is
// measured rather than worked out.
wxFont column_font(wxDC& dc, const PdfGeometry& geometry, bool bold) {
    const double wanted = 10 * geometry.advance * kUnits;
    // A first guess for a DC that scales fonts as it scales lengths (at 96
    // pixels to the inch); tiny text measures as nothing, so grow it until
    // it measures at all.
    double size = geometry.font_size * kUnits * 72.0 / 96.0;
    wxFont font(wxFontInfo(size).Family(wxFONTFAMILY_TELETYPE).FaceName(face_name()).Bold(bold));
    for (int attempt = 0; attempt < 4; ++attempt) {
        font.SetFractionalPointSize(size);
        dc.SetFont(font);
        wxCoord width = 0, height = 0;
        dc.GetTextExtent("0000000000", &width, &height);
        if (width <= 0) {
            size *= 16;
            continue;
        }
        if (std::abs(width - wanted) <= 1)
            break;
        size *= wanted / width;
    }
    font.SetFractionalPointSize(size);
    dc.SetFont(font);
    return font;
}

wxCoord units(double points) {
    return static_cast<wxCoord>(std::lround(points * kUnits));
}

} // namespace

DocumentPrintout::DocumentPrintout(std::shared_ptr<const PrintJob> job, const wxString& title)
    : wxPrintout(title), m_job(std::move(job)), m_sheets(m_job->request, m_job->prepared, 1) {
    const int64_t count = m_sheets.sheet_count();
    m_page_count = count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
}

void DocumentPrintout::OnPreparePrinting() {
    m_sheets.set_run(IsPreview() ? kPreviewRun : kPrintRun);
}

bool DocumentPrintout::HasPage(int page) {
    return page >= 1 && page <= m_page_count;
}

void DocumentPrintout::GetPageInfo(int* min_page, int* max_page, int* from, int* to) {
    *min_page = 1;
    *max_page = m_page_count;
    *from = 1;
    *to = m_page_count;
}

const TextPage* DocumentPrintout::SheetFor(int page, wxWindow* parent) {
    std::unique_ptr<wxProgressDialog> dialog;
    int shown = -1;
    const DocumentProgress progress = [&](int64_t done, int64_t total) {
        if (!dialog) {
            if (done < kProgressEntries)
                return true;
            dialog = std::make_unique<wxProgressDialog>(
                IsPreview() ? "Print Preview" : "Print",
                wxString::Format("Laying out page %d of %d", page, m_page_count), 1000, parent,
                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
        }
        const int permille = std::min(total > 0 ? static_cast<int>(done * 1000 / total) : 0, 999);
        if (permille == shown)
            return true;
        shown = permille;
        return dialog->Update(permille);
    };
    return m_sheets.sheet(page - 1, progress);
}

bool DocumentPrintout::LayOut(int page, wxWindow* parent) {
    if (!HasPage(page))
        return false;
    m_stopped_page = SheetFor(page, parent) ? 0 : page;
    return m_stopped_page == 0;
}

bool DocumentPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    const TextPage* sheet = nullptr;
    if (!IsPreview())
        sheet = SheetFor(page, nullptr);
    else if (page != m_stopped_page)
        // Laid out when the preview turned to it (DocumentPrintPreview), so
        // this finds it kept; no dialog here, where the preview draws.
        sheet = m_sheets.sheet(page - 1);
    if (!sheet) {
        if (!IsPreview())
            return false; // printing stops here
        // The preview stays open on an empty page that says why.
        m_drawn = nullptr;
        m_drawn_page = page;
        FitThisSizeToPaper(wxSize(units(8.5 * 72), units(11 * 72)));
        dc->SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
        dc->DrawText(wxString::Format("Page %d was not laid out: stopped.", page), units(72),
                     units(72));
        return true;
    }
    DrawSheet(*dc, *sheet, page);
    m_drawn = sheet;
    m_drawn_page = page;
    return true;
}

void DocumentPrintout::DrawSheet(wxDC& dc, const TextPage& sheet, int page) {
    // The sheet is the paper the printer (or the preview) has, in points;
    // the toolkit gives the paper from the corner of the printable area.
    const wxRect paper = GetPaperRectPixels();
    int ppi_x = 72, ppi_y = 72;
    GetPPIPrinter(&ppi_x, &ppi_y);
    const double points_x = 72.0 / (ppi_x > 0 ? ppi_x : 72);
    const double points_y = 72.0 / (ppi_y > 0 ? ppi_y : 72);
    SheetSize size;
    size.width = paper.width * points_x;
    size.height = paper.height * points_y;
    int printable_width = 0, printable_height = 0;
    GetPageSizePixels(&printable_width, &printable_height);
    PrintableArea printable;
    printable.left = -paper.x * points_x;
    printable.top = -paper.y * points_y;
    printable.right = printable.left + printable_width * points_x;
    printable.bottom = printable.top + printable_height * points_y;
    const PrintoutGeometry printout = printout_geometry(size, printable, m_job->request.options);
    const PdfGeometry& geometry = printout.geometry;
    if (printout.on_printable_area)
        FitThisSizeToPage(wxSize(units(geometry.sheet_width), units(geometry.sheet_height)));
    else
        FitThisSizeToPaper(wxSize(units(size.width), units(size.height)));
    dc.SetBackgroundMode(wxTRANSPARENT);

    const wxFont fonts[2] = {column_font(dc, geometry, false), column_font(dc, geometry, true)};
    wxCoord ascent[2];
    for (int bold = 0; bold < 2; ++bold) {
        wxCoord width = 0, height = 0, descent = 0;
        dc.GetTextExtent("X", &width, &height, &descent, nullptr, &fonts[bold]);
        ascent[bold] = height - descent;
    }

    double baseline = geometry.first_baseline;
    for (const TextLine& line : sheet) {
        const double condensing = pdf_line_condensing(geometry, line.columns);
        const double advance = geometry.advance * condensing;
        for (const TextSpan& span : line.spans) {
            const int bold = span.bold ? 1 : 0;
            dc.SetFont(fonts[bold]);
            dc.SetTextForeground(span.red ? wxColour(255, 0, 0) : wxColour(0, 0, 0));
            const wxCoord top = units(baseline) - ascent[bold];
            // Each word goes where its first column stands; in a condensed
            // line each character does, since the glyphs keep their width.
            int column = span.column;
            int word_column = column;
            wxString word;
            const auto draw_word = [&]() {
                if (!word.empty())
                    dc.DrawText(word, units(geometry.left + word_column * advance), top);
                word.clear();
            };
            for (size_t i = 0; i < span.text.size(); ++column) {
                const char32_t c = next_utf8_code_point(span.text, i);
                if (c == U' ' || condensing < 1)
                    draw_word();
                if (c == U' ')
                    continue;
                if (word.empty())
                    word_column = column;
                word += wxUniChar(static_cast<wxUint32>(c));
            }
            draw_word();
        }
        baseline += geometry.line_height;
    }

    // The code naming the page, where and as the PDF draws it: paper
    // printed from here can be checked as the PDF's can.
    const DocumentRequest& request = m_job->request;
    SheetOfList place;
    if (request.options.sheet_code && sheet_of_list(request, m_job->prepared, page - 1, place)) {
        const SheetCodeModules code = sheet_code_modules(sheet_code_text(
            request, m_job->prepared.lists[place.list], place.page, place.pages, sheet));
        const SheetCodePlace where = sheet_code_place(geometry, code.size, sheet);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        // Each edge rounded once, so neighbouring modules meet.
        const auto x = [&](int module) { return units(where.symbol.left + module * where.module); };
        const auto y = [&](int module) { return units(where.symbol.top + module * where.module); };
        for (const SheetCodeRun& run : sheet_code_runs(code))
            dc.DrawRectangle(x(run.first), y(run.row), x(run.end) - x(run.first),
                             y(run.row + 1) - y(run.row));
    }
}

DocumentPrintPreview::DocumentPrintPreview(DocumentPrintout* preview, DocumentPrintout* print,
                                           wxPrintDialogData* data)
    : wxPrintPreview(preview, print, data) {}

bool DocumentPrintPreview::SetCurrentPage(int page) {
    if (page != GetCurrentPage())
        if (auto* printout = dynamic_cast<DocumentPrintout*>(GetPrintout()))
            printout->LayOut(page, GetFrame());
    return wxPrintPreview::SetCurrentPage(page);
}

DocumentPreviewFrame::DocumentPreviewFrame(wxPrintPreview* preview, wxWindow* parent,
                                           const wxString& title,
                                           std::shared_ptr<const PrintJob> job)
    : wxPreviewFrame(preview, parent, title), m_job(std::move(job)) {
    Bind(wxEVT_CHAR_HOOK, &DocumentPreviewFrame::OnKey, this);
}

void DocumentPreviewFrame::OnKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    wxWindow* focus = wxWindow::FindFocus();
    wxPreviewControlBar* bar = GetControlBar();
    if (focus && focus->GetId() == wxID_PREVIEW_GOTO && focus->GetParent() == bar) {
        // The page box keeps its keys; Enter goes to the page typed (the
        // box itself ignores a number it had before the page was turned by
        // other means).
        if (!enter) {
            event.Skip();
            return;
        }
        auto* box = static_cast<wxTextCtrl*>(focus);
        long page = 0;
        if (box->GetValue().ToLong(&page) && page >= m_printPreview->GetMinPage() &&
            page <= m_printPreview->GetMaxPage())
            bar->OnGotoPage();
        else
            box->ChangeValue(wxString::Format("%d", m_printPreview->GetCurrentPage()));
        return;
    }
    // Enter prints nothing here: a press meant for the question that opened
    // the preview, or made by habit, would otherwise press Print (or the
    // page would take it for Print). Printing is a click on Print.
    if (enter)
        return;
    // The zoom list keeps its arrows; everywhere else the keys turn pages,
    // with Ctrl or without.
    if (event.AltDown() || event.MetaDown() || dynamic_cast<wxChoice*>(focus)) {
        event.Skip();
        return;
    }
    switch (key) {
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        bar->OnFirst();
        return;
    case WXK_END:
    case WXK_NUMPAD_END:
        bar->OnLast();
        return;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
    case WXK_UP:
    case WXK_NUMPAD_UP:
        bar->OnPrevious();
        return;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        bar->OnNext();
        return;
    default:
        event.Skip();
    }
}

DocumentPrintout* DocumentPreviewFrame::printout() const {
    return dynamic_cast<DocumentPrintout*>(m_printPreview->GetPrintout());
}

wxString preview_title(const PrintJob& job) {
    const wxString project = wxString::FromUTF8(to_utf8_lenient(job.request.project_id));
    return wxString::Format("Print Preview%s - seed %d",
                            project.empty() ? wxString() : " - " + project, job.request.seed);
}

DocumentPreviewFrame* show_print_preview(wxWindow* parent, std::shared_ptr<const PrintJob> job,
                                         wxPrintData& print_data) {
    // The page setup starts from the layout chosen on the Output page.
    print_data.SetOrientation(job->request.options.layout == PageLayout::Portrait ? wxPORTRAIT
                                                                                  : wxLANDSCAPE);
    wxPrintDialogData dialog_data(print_data);
    const wxString title = preview_title(*job);
    auto* preview = new DocumentPrintPreview(new DocumentPrintout(job, title),
                                             new DocumentPrintout(job, title), &dialog_data);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox("The print preview could not be opened: no printer or paper is set up.",
                     "Message", wxOK | wxICON_ERROR, parent);
        return nullptr;
    }
    auto* frame = new DocumentPreviewFrame(preview, parent, title, std::move(job));
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    // The page box is as wide as five digits without the entry's own
    // margins, which cut off the last digit of a page number of three.
    if (auto* box = dynamic_cast<wxTextCtrl*>(frame->FindWindow(wxID_PREVIEW_GOTO))) {
        box->SetMinSize(box->GetSizeFromTextSize(box->GetTextExtent("99999")));
        frame->GetControlBar()->GetSizer()->SetSizeHints(frame->GetControlBar());
        frame->Layout();
    }
    const int display = wxDisplay::GetFromWindow(parent);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // Room for a whole page, portrait or landscape, within the screen: the
    // zoom comes down until the page fits, and the window takes its size.
    wxSize paper(2159, 2794); // tenths of a millimetre: Letter
    if (const wxPrintPaperType* type =
            wxThePrintPaperDatabase->FindPaperType(print_data.GetPaperId()))
        paper = type->GetSize();
    if (print_data.GetOrientation() == wxLANDSCAPE)
        paper = wxSize(paper.y, paper.x);
    const wxSize ppi = wxGetDisplayPPI();
    wxWindow* canvas = preview->GetCanvas();
    const wxSize around =
        frame->GetSize() - canvas->GetClientSize() + parent->FromDIP(wxSize(100, 100));
    int zoom = preview->GetZoom();
    wxSize size;
    for (;; zoom -= 5) {
        const wxSize page(static_cast<int>(paper.x / 254.0 * ppi.x * zoom / 100),
                          static_cast<int>(paper.y / 254.0 * ppi.y * zoom / 100));
        size = page + around;
        if (zoom <= 10 || (size.x <= screen.width && size.y <= screen.height))
            break;
    }
    preview->SetZoom(zoom);
    size.DecTo(screen.GetSize());
    frame->SetSize(size);
    frame->Centre(wxBOTH);
    frame->Show(true);
    // On the page, where the keys turn pages, not on the Print button.
    preview->GetCanvas()->SetFocus();
    return frame;
}
