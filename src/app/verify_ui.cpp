#include <wx/msgdlg.h>

#include "app/ask_path_ui.h"
#include "app/my_frame.h"
#include "app/path_text_ui.h"
#include "app/report_dialog_ui.h"
#include "checks/verify.h"
#include "common/whole_file.h"

void MyFrame::OnVerify(wxCommandEvent&) {
    PathQuestion question;
    question.message = "Document to Verify";
    // A PDF is proven by its bytes, with or without a PDF reader.
    question.wildcard = "Documents (*.rtf;*.doc;*.pdf)|*.rtf;*.doc;*.pdf|All files|*";
    const wxString path = AskPath(question);
    if (path.empty())
        return;
    // A device, a FIFO or a huge file is refused unread, as a project file is.
    InputFileFailure failure;
    const std::optional<std::string> bytes =
        read_input_file(path_bytes(path), kInputFileLimit, failure);
    if (!bytes) {
        wxMessageBox("The document could not be read:\n" + path + "\n" +
                         wxString::FromUTF8(input_file_failure_text(failure)),
                     "Message", wxOK | wxCENTRE);
        return;
    }
    const VerifyReport report = verify_document(*bytes);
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
    case VerifyResult::Refused:
        headline = "The document cannot be verified:";
        break;
    }
    ReportDialog dialog(this, "Verify", headline + "\n" + path, wxEmptyString,
                        wxString::FromUTF8(verify_report_text(report)));
    dialog.ShowModal();
}
