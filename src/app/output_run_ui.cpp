#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <sstream>

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>

#include "app/list_table_ui.h"
#include "app/my_frame.h"
#include "app/output_page.h"
#include "app/output_preview_ui.h"
#include "app/path_text_ui.h"
#include "app/printout_ui.h"
#include "app/settings_ui.h"
#include "documents/document.h"
#include "documents/output_run.h"
#include "documents/pdf_document.h"

namespace {

// Beyond this many entries a run takes long enough to want a progress bar
// and a way out.
constexpr int64_t kProgressEntries = 100000;

void tell(const wxString& message) {
    wxMessageBox(message, "Message", wxOK | wxCENTRE);
}

} // namespace

// The document for the chosen rows, as the user set it up on screen.
DocumentRequest MyFrame::RequestFor(const std::vector<int>& rows, int32_t seed) const {
    DocumentRequest request;
    request.project_id = m_project.project_id();
    request.seed = seed;
    request.options = m_output_page->ChosenOutput().options;
    request.lists = m_project.lists(rows);
    return request;
}

bool MyFrame::PrepareOutput(const std::vector<int>& rows, DocumentFormat format,
                            DocumentRequest& request, PreparedDocument& prepared) {
    int32_t seed = 0;
    std::string error;
    if (!resolve_run_seed(m_project.seed(), std::time(nullptr), seed, error)) {
        tell(wxString::FromUTF8(error));
        return false;
    }
    request = RequestFor(rows, seed);
    return PrepareForForm(format, request, prepared);
}

bool MyFrame::PrepareForForm(DocumentFormat format, DocumentRequest& request,
                             PreparedDocument& prepared) {
    request.format = format;
    const std::string error = prepare_document(request, prepared);
    if (!error.empty())
        tell(wxString::FromUTF8(error));
    return error.empty();
}

void MyFrame::ShowListsToWrite() {
    const size_t count = ListCount();
    const std::vector<int> rows = selected_table_rows(*m_table);
    wxString text;
    if (count == 0) {
        text = "The Lists table holds no list yet.";
    } else if (rows.empty()) {
        text = wxString::Format("No row of the Lists table is selected: Generate and Print will "
                                "ask to write all %zu %s.",
                                count, count == 1 ? "list" : "lists");
    } else {
        // The first few by row and list ID, the rest counted.
        constexpr size_t kNamed = 3;
        wxString named;
        for (size_t k = 0; k < rows.size() && k < kNamed; ++k) {
            if (k > 0)
                named += k + 1 == rows.size() ? " and " : ", ";
            named += wxString::Format(
                "%d \"%s\"", rows[k] + 1,
                wxString::FromUTF8(m_project.row(static_cast<size_t>(rows[k]))[COL_LIST_ID]));
        }
        if (rows.size() > kNamed)
            named += wxString::Format(" and %zu more", rows.size() - kNamed);
        text = rows.size() == 1
                   ? wxString::Format("Generate and Print write the selected row of %zu: row %s.",
                                      count, named)
                   : wxString::Format("Generate and Print write the %zu selected rows of %zu: "
                                      "rows %s.",
                                      rows.size(), count, named);
    }
    m_output_page->SayListsToWrite(text);
}

bool MyFrame::ChooseOutputRows(std::vector<int>& rows) {
    CommitCellEdit();
    rows = selected_table_rows(*m_table);
    if (ListCount() == 0) {
        tell("Please add a list to the current project!");
        m_notebook->SetSelection(0);
        return false;
    }
    if (rows.empty()) {
        if (wxMessageBox("Use all list(s) in the current project?", "List(s) Generation",
                         wxYES_NO) != wxYES) {
            m_notebook->SetSelection(2);
            return false;
        }
        // Every row, as one block: selecting a million rows one by one
        // takes minutes.
        m_table->SelectAll();
        rows = selected_table_rows(*m_table);
    }
    // The run ends on the Output page; it comes up first, saying which
    // lists are written, while the file is asked for.
    if (m_notebook->GetCurrentPage() == m_output_page)
        ShowListsToWrite();
    else
        m_notebook->SetSelection(static_cast<size_t>(m_notebook->FindPage(m_output_page)));
    return true;
}

void MyFrame::OnPrint(wxCommandEvent&) {
    std::vector<int> rows;
    if (!ChooseOutputRows(rows))
        return;
    // One seed for the preview and whatever is printed from it; the preview
    // shows it in its title, the pages on every heading. The printout lays
    // out the PDF's sheets: what the PDF refuses (an ID its font cannot
    // print, one too long for a heading) it refuses too.
    auto job = std::make_shared<PrintJob>();
    if (!PrepareOutput(rows, DocumentFormat::Pdf, job->request, job->prepared))
        return;
    show_print_preview(this, std::move(job), *m_print_data);
}

void MyFrame::OnGenerateOutput(wxCommandEvent& event) {
    std::vector<int> rows;
    if (!ChooseOutputRows(rows))
        return;

    // Everything the core would refuse is refused before anything is asked
    // or written, naming the row at fault.
    DocumentRequest request;
    PreparedDocument prepared;
    if (!PrepareOutput(rows, DocumentFormat::Rtf, request, prepared))
        return;

    PathQuestion question;
    question.message = "Save File Dialog";
    question.wildcard = "RTF files (*.rtf)|*.rtf|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf";
    question.default_name = wxString::FromUTF8(m_project.project_id());
    question.save = true;
    question.folder_key = "Output";
    const wxString path = AskPath(question);
    if (path.empty()) {
        event.Skip();
        return;
    }
    const std::string file = path_bytes(path);
    // Only now is the form known: the PDF refuses more than the RTF does,
    // before any file is touched.
    const DocumentFormat format = format_for_path(file);
    if (format != request.format && !PrepareForForm(format, request, prepared))
        return;

    // The document goes into a new file that replaces any earlier one only
    // when complete: a half-written list is worse than none, since the crew
    // might take it for the whole list.
    std::unique_ptr<wxProgressDialog> progress_dialog;
    const int64_t entries = prepared.entry_count;
    DocumentProgress progress;
    // The dialog redraws on every update: only a change it can show is worth
    // one (a project of many short lists reports each page).
    int shown = -1;
    if (entries > kProgressEntries)
        progress = [&](int64_t done, int64_t total) {
            if (!progress_dialog)
                progress_dialog = std::make_unique<wxProgressDialog>(
                    "Generate Output!",
                    wxString::Format("Writing %lld entries to\n%s", static_cast<long long>(entries),
                                     path),
                    1000, this,
                    wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
            const int permille =
                std::min(total > 0 ? static_cast<int>(done * 1000 / total) : 1000, 999);
            if (permille == shown)
                return true;
            shown = permille;
            return progress_dialog->Update(permille);
        };
    const OutputRunReport report = run_output_to_path(file, request, prepared, progress);
    progress_dialog.reset();

    switch (report.result) {
    case OutputRunResult::Written:
        break;
    case OutputRunResult::Refused:
        tell(wxString::FromUTF8(report.message));
        return;
    case OutputRunResult::NotOpened:
        // The reason matters here: a refused link in a shared folder looks
        // like any other failure otherwise.
        tell("Output file could not be opened!\n\n" + wxString::FromUTF8(report.message));
        return;
    case OutputRunResult::Cancelled:
        tell("The output was cancelled; no document was written to\n" + path);
        return;
    case OutputRunResult::FileFailed:
    case OutputRunResult::DocumentFailed:
        tell("The document could not be written to\n" + path + "\n" +
             wxString::FromUTF8(report.message) +
             (report.left_empty ? wxString()
                                : "\nNo partial document was left, and any earlier file of that "
                                  "name is unchanged."));
        return;
    }

    m_output_page->ShowWritten(path);
    m_written_path = path;
    // What was written, where, shows on the Output page: a run started
    // from another page with Ctrl+G goes there, or nothing would show that
    // anything happened.
    m_notebook->SetSelection(static_cast<size_t>(m_notebook->FindPage(m_output_page)));
    if (request.format == DocumentFormat::Pdf) {
        // The PDF's text is the RTF's, page for page: show that.
        std::istringstream rtf(document_rtf_start(request, prepared, 2 * kPreviewChars));
        show_document_preview(m_output_page->Preview(), rtf, path);
    } else {
        show_document_preview(m_output_page->Preview(), path);
    }
}
