#pragma once

#include <cstdint>
#include <memory>

#include <wx/print.h>

#include "documents/document.h"
#include "documents/document_sheets.h"

// The document as the Output page would write it now, printed or previewed
// through the toolkit: the same sheets as the PDF's (documents/document_sheets.h)
// laid out by the same geometry (documents/pdf_layout.h) for the paper the
// printer or the preview has.

// One printout's document: the request with its seed drawn once, so the
// preview and the print made from it show the same numbers.
struct PrintJob {
    DocumentRequest request;
    PreparedDocument prepared;
};

class DocumentPrintout : public wxPrintout {
public:
    DocumentPrintout(std::shared_ptr<const PrintJob> job, const wxString& title);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* min_page, int* max_page, int* from, int* to) override;
    bool OnPrintPage(int page) override;

    // Lays `page` out ahead of drawing it, with progress shown over `parent`
    // when that takes long; false when the user stopped it (the page then
    // draws why it is empty).
    bool LayOut(int page, wxWindow* parent);

    int page_count() const { return m_page_count; }
    // The page drawn last (0 before the first) and its sheet as the cache
    // holds it: null when the page was not laid out, good until the next
    // page is drawn.
    int drawn_page() const { return m_drawn_page; }
    const TextPage* drawn_sheet() const { return m_drawn; }

private:
    const TextPage* SheetFor(int page, wxWindow* parent);
    // Sheet `page` (from 1) of the document, its code too when the PDF's
    // sheets carry one.
    void DrawSheet(wxDC& dc, const TextPage& sheet, int page);

    std::shared_ptr<const PrintJob> m_job;
    SheetCache m_sheets;
    int m_page_count = 0;
    const TextPage* m_drawn = nullptr;
    int m_drawn_page = 0;
    int m_stopped_page = 0;
};

// The preview, which lays a page out when it is turned to and only then
// has it drawn. wxWidgets draws a page in its canvas's idle time into a
// bitmap; a progress dialog's event loop there lets the canvas paint that
// bitmap half drawn, which copies it (a memory DC takes a bitmap for itself),
// and the page drawn into the other copy is lost: the page stayed white.
class DocumentPrintPreview : public wxPrintPreview {
public:
    DocumentPrintPreview(DocumentPrintout* preview, DocumentPrintout* print,
                         wxPrintDialogData* data);
    bool SetCurrentPage(int page) override;
};

// The preview window, which keeps its printouts' document for tests to read.
class DocumentPreviewFrame : public wxPreviewFrame {
public:
    DocumentPreviewFrame(wxPrintPreview* preview, wxWindow* parent, const wxString& title,
                         std::shared_ptr<const PrintJob> job);
    const PrintJob& job() const { return *m_job; }
    DocumentPrintout* printout() const;
    // The preview itself. (A printout's own GetPreview gives the platform's
    // preview object, which is no wxPrintPreview, as that type.)
    wxPrintPreviewBase* preview() const { return m_printPreview; }

private:
    void OnKey(wxKeyEvent& event);

    std::shared_ptr<const PrintJob> m_job;
};

// The title of the preview of `job`: the project and the seed its pages carry.
wxString preview_title(const PrintJob& job);

// Opens the preview of `job` on `parent`, with the paper and printer of
// `print_data` turned to the layout's orientation; the preview's Print
// button prints through the platform's print dialog. Null (the user told)
// when the preview cannot be made.
DocumentPreviewFrame* show_print_preview(wxWindow* parent, std::shared_ptr<const PrintJob> job,
                                         wxPrintData& print_data);
