/*
 * Carries the output command from the button to the preview. The handler settles which rows to
 * use, resolves the seed, builds the request from the window's fields and has it checked; only
 * then does it ask for a path, which decides the format. The run then writes to that path, with a
 * progress dialog for large documents. Success fills in the path field and the preview; the other
 * results end in a message and leave both as they were.
 */
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <sstream>

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>

#include "app/ask_path_ui.h"
#include "app/my_frame.h"
#include "lists/document.h"
#include "lists/output_preview_ui.h"
#include "lists/output_run.h"
#include "lists/pdf_document.h"

namespace {

// Beyond this many entries a run takes long enough to want a progress bar
// and a way out.
constexpr int64_t kProgressEntries = 100000;

void tell(const wxString& message) {
    wxMessageBox(message, "Message", wxOK | wxCENTRE);
}

// The document for the chosen rows, as the user set it up on screen.
DocumentRequest request_for(const MyFrame& frame, const wxArrayInt& rows, int32_t seed) {
    // Format and paper are left at their defaults here, because the path that decides the format
    // has not been asked for yet.
    DocumentRequest request;
    request.project_id = frame.m_project_id->GetValue().utf8_string();
    request.seed = seed;
    // The options are the radio boxes' positions, passed on unchecked; check_document refuses a
    // position outside its range.
    request.options.page_layout = frame.m_page_layout->GetSelection();
    request.options.color_text = frame.m_color_text->GetSelection();
    request.options.writing_space = frame.m_writing_space->GetSelection();
    request.options.font_size = frame.m_font_size->GetSelection();
    request.options.obscure = frame.m_obscure->GetSelection();
    for (int row : rows) {
        DocumentList list;
        // The grid counts rows from 0 and messages from 1, so grid row 0 is named row 1.
        list.row_number = row + 1;
        for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
            list.cells[col] = frame.m_table->GetCellValue(row, col).utf8_string();
        request.lists.push_back(std::move(list));
    }
    return request;
}

} // namespace

void MyFrame::OnGenerateOutput(wxCommandEvent& event) {
    wxArrayInt rows = m_table->GetSelectedRows();
    if (m_list_count == 0) {
        tell("Please add a list to the current project!");
        m_notebook->SetSelection(0);
        return;
    }
    if (rows.empty()) {
        if (wxMessageBox("Use all list(s) in the current project?", "List(s) Generation",
                         wxYES_NO) != wxYES) {
            m_notebook->SetSelection(2);
            return;
        }
        // The second argument adds to the selection; without it each call would drop the row
        // before. Rows from m_list_count on are left out, and the selection is read again because
        // `rows` is a copy taken earlier.
        for (int row = 0; row < m_list_count; ++row)
            m_table->SelectRow(row, true);
        rows = m_table->GetSelectedRows();
    }

    // Everything the core would refuse is refused before anything is asked
    // or written, naming the row at fault.
    int32_t seed = 0;
    std::string error;
    // The seed is resolved once, so a seed taken from the clock is the same for the check, the
    // document and the preview.
    if (!resolve_run_seed(m_seed->GetValue().utf8_string(), std::time(nullptr), seed, error)) {
        tell(wxString::FromUTF8(error));
        return;
    }
    DocumentRequest request = request_for(*this, rows, seed);
    error = check_document(request);
    if (!error.empty()) {
        tell(wxString::FromUTF8(error));
        return;
    }

    PathQuestion question;
    question.message = "Save File Dialog";
    question.wildcard = "RTF files (*.rtf)|*.rtf|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf";
    question.default_name = m_project_id->GetValue();
    question.save = true;
    const wxString path = ask_path(*this, question);
    // An empty path means no file was chosen; nothing has been written at this point.
    if (path.empty()) {
        event.Skip();
        return;
    }
    request.format = format_for_path(std::string(path.utf8_str()));
    request.paper = paper_from_environment();

    // The document goes into a new file that replaces any earlier one only
    // when complete: a half-written list is worse than none, since the crew
    // might take it for the whole list.
    std::unique_ptr<wxProgressDialog> progress_dialog;
    // At 100,000 entries or fewer the callback stays empty and the run goes ahead without a dialog
    // or a way to cancel.
    const int64_t entries = document_entry_count(request);
    DocumentProgress progress;
    if (entries > kProgressEntries)
        progress = [&](int64_t done, int64_t total) {
            // Created at the first report, so a run that ends before one shows no dialog. The
            // callback holds references to locals of this handler and must not be kept after the
            // run returns.
            if (!progress_dialog)
                progress_dialog = std::make_unique<wxProgressDialog>(
                    "Generate Output!",
                    wxString::Format("Writing %lld entries to\n%s", static_cast<long long>(entries),
                                     path),
                    1000, this,
                    wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
            // Thousandths, to match the dialog's maximum of 1000; multiplied in 64 bits before
            // dividing, so 1,500 of 200,000 gives 7 rather than 0.
            const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 1000;
            // Held at 999 because the dialog hides itself on reaching its maximum, which would be
            // before the run has returned. Update answers false once the user has pressed Cancel,
            // and that stops the run.
            return progress_dialog->Update(std::min(permille, 999));
        };
    const OutputRunReport report =
        run_output_to_path(std::string(path.fn_str()), request, progress);
    // The dialog is application-modal, so it is destroyed before a message box or the preview
    // needs the window.
    progress_dialog.reset();

    // Each case but Written returns, so what follows the switch runs only for a complete document.
    switch (report.result) {
    case OutputRunResult::Written:
        break;
    case OutputRunResult::Refused:
        tell(wxString::FromUTF8(report.message));
        return;
    case OutputRunResult::NotOpened:
        tell("Output file could not be opened!");
        return;
    case OutputRunResult::Cancelled:
        tell("The output was cancelled; no document was written to\n" + path);
        return;
    case OutputRunResult::FileFailed:
    case OutputRunResult::DocumentFailed:
        tell("The document could not be written to\n" + path + "\n" +
             wxString::FromUTF8(report.message) +
             "\nNo partial document was left, and any earlier file of that name is unchanged.");
        return;
    }

    m_output_path->SetValue(path);
    // For a PDF the start of the RTF text is made again from the same request; for the other
    // formats the preview is given the path of the saved file.
    if (request.format == DocumentFormat::Pdf) {
        // The PDF's text is the RTF's, page for page: show that.
        std::istringstream rtf(document_rtf_start(request, 2 * kPreviewChars));
        show_document_preview(m_output_text, rtf, path);
    } else {
        show_document_preview(m_output_text, path);
    }
}
