#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "app/ask_path_ui.h"
#include "app/my_frame.h"
#include "app/path_text_ui.h"
#include "app/report_dialog_ui.h"
#include "checks/sheet_scan.h"

namespace {

// A check that ends sooner shows no progress dialog at all.
constexpr auto kQuietCheck = std::chrono::milliseconds(300);

} // namespace

void MyFrame::OnCheckSheets(wxCommandEvent&) {
    PathQuestion question;
    question.message = "Scan or Photo of Printed Sheets";
    question.wildcard = "Scans and photos (*.png;*.jpg;*.jpeg;*.pdf)|*.png;*.jpg;*.jpeg;*.pdf;"
                        "*.PNG;*.JPG;*.JPEG;*.PDF|All files|*";
    question.folder_key = "CheckSheets";
    const wxString path = AskPath(question);
    if (path.empty())
        return;

    // Reading a large scan and its entries takes a second or two: it is done
    // beside the event loop, so the window keeps drawing.
    const std::string scan_path = path_bytes(path);
    std::atomic<bool> finished{false};
    std::string report;
    bool genuine = false;
    std::thread worker([&] {
        try {
            genuine =
                check_scanned_sheets({scan_path}, [&](const std::string& said) { report += said; });
        } catch (const std::bad_alloc&) {
            report = "There is not enough memory to read this scan.\n";
            genuine = false;
        }
        finished = true;
        wxWakeUpIdle();
    });
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<wxProgressDialog> progress;
    while (!finished) {
        if (!progress && std::chrono::steady_clock::now() - started > kQuietCheck)
            progress = std::make_unique<wxProgressDialog>("Check Scanned Sheets",
                                                          "Reading the sheets in\n" + path, 100,
                                                          this, wxPD_APP_MODAL | wxPD_SMOOTH);
        if (progress)
            progress->Pulse();
        wxMilliSleep(20);
    }
    worker.join();
    progress.reset();

    // Each line names the file; the dialog names it once, above them.
    wxString lines;
    const std::string prefix = scan_path + ": ";
    for (size_t at = 0; at < report.size();) {
        const size_t end = std::min(report.find('\n', at), report.size());
        std::string line = report.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0)
            line.erase(0, prefix.size());
        lines += wxString::FromUTF8(line) + "\n";
        at = end + 1;
    }
    const wxString headline = genuine ? "Every sheet in the scan is a genuine page of its list:"
                                      : "Not every sheet in the scan is a genuine page:";
    ReportDialog dialog(this, "Check Scanned Sheets", headline + "\n" + path, wxEmptyString, lines);
    dialog.ShowModal();
}
