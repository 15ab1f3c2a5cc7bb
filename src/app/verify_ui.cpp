#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <numeric>
#include <optional>
#include <thread>

#include "app/ask_path_ui.h"
#include "app/my_frame.h"
#include "app/path_text_ui.h"
#include "app/report_dialog_ui.h"
#include "checks/verify.h"
#include "common/whole_file.h"

namespace {

// A verify that ends sooner shows no progress dialog at all.
constexpr auto kQuietVerify = std::chrono::milliseconds(300);

} // namespace

void MyFrame::OnVerify(wxCommandEvent&) {
    CommitCellEdit();
    PathQuestion question;
    question.message = "Document to Verify";
    question.wildcard = "Documents (*.rtf;*.doc;*.pdf)|*.rtf;*.doc;*.pdf|All files|*";
    const wxString path = AskPath(question);
    if (path.empty())
        return;
    // With lists in the table, the document must also hold just those lists,
    // with the Project ID and seed above them.
    std::optional<VerifyProject> project;
    if (m_project.row_count() > 0) {
        std::vector<int> rows(m_project.row_count());
        std::iota(rows.begin(), rows.end(), 0);
        project = VerifyProject{m_project.lists(rows), m_project.project_id(), m_project.seed()};
    }

    // Verify works beside the event loop, so the window keeps drawing and
    // the progress dialog's Cancel is heard; the work stops at its next page.
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false}, finished{false};
    VerifyReport report;
    // The file is read beside the event loop too, a piece at a time as it is
    // verified: a large one takes seconds, and the window keeps drawing its
    // progress meanwhile. A device, a FIFO or a folder is refused unread.
    const std::string document_path = path_bytes(path);
    std::optional<InputFileFailure> unreadable;
    std::thread worker([&] {
        try {
            InputFileFailure failure;
            const std::unique_ptr<DocumentBytes> document =
                open_document_to_verify(document_path, failure);
            if (!document) {
                unreadable = failure;
            } else {
                report = verify_document(*document, project, [&](uint64_t done, uint64_t total) {
                    permille =
                        total > 0 ? static_cast<int>(std::min(done, total) * 1000 / total) : 0;
                    return !cancel;
                });
            }
        } catch (const std::bad_alloc&) {
            report = VerifyReport{};
            report.refusal = "There is not enough memory to verify this document.";
        }
        finished = true;
        wxWakeUpIdle();
    });
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<wxProgressDialog> progress;
    while (!finished) {
        if (!progress && std::chrono::steady_clock::now() - started > kQuietVerify)
            progress = std::make_unique<wxProgressDialog>(
                "Verify", "Verifying\n" + path, 1000, this,
                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
        if (progress && !cancel && !progress->Update(std::min(permille.load(), 999)))
            cancel = true;
        wxMilliSleep(20);
    }
    worker.join();
    progress.reset();
    if (unreadable) {
        wxMessageBox("The document could not be read:\n" + path + "\n" +
                         wxString::FromUTF8(input_file_failure_text(*unreadable)),
                     "Message", wxOK | wxCENTRE);
        return;
    }
    if (report.cancelled)
        return; // the user asked for no verdict

    wxString headline;
    switch (report.result) {
    case VerifyResult::Verified:
        headline = "The document holds the genuine lists of the seed it shows.";
        break;
    case VerifyResult::Unproven:
        headline = "This Marlowen cannot prove the document:";
        break;
    case VerifyResult::Differs:
        headline = "The document differs from the lists of its seed:";
        break;
    case VerifyResult::OtherProject:
        headline = "The document holds genuine lists of its seed, but not the project's lists:";
        break;
    case VerifyResult::Refused:
        headline = "The document cannot be verified:";
        break;
    }
    headline += "\n" + path;
    if (project && report.result != VerifyResult::Refused)
        headline +=
            wxString::Format("\nChecked against the %zu %s in the table.", m_project.row_count(),
                             m_project.row_count() == 1 ? "list" : "lists");
    ReportDialog dialog(this, "Verify", headline, wxEmptyString,
                        wxString::FromUTF8(verify_report_text(report)));
    dialog.ShowModal();
}
