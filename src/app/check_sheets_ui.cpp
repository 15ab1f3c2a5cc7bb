#include <wx/progdlg.h>
#include <wx/utils.h>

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

    // A sheet takes about half a second, and a PDF of scans may hold a
    // thousand: they are read beside the event loop, so the window keeps
    // drawing, counts them, and hears Cancel before each page image.
    const std::string scan_path = path_bytes(path);
    std::atomic<bool> finished{false}, cancel{false};
    std::atomic<int> said{0};
    // The file is named once, above the sheets; a PDF's pages by their place.
    wxString report;
    bool genuine = false;
    std::thread worker([&] {
        try {
            genuine = check_scanned_sheets(
                {scan_path},
                [&](const SheetReport& line) {
                    if (line.image)
                        report += wxString::Format("image %zu: ", line.image);
                    report += wxString::FromUTF8(line.text);
                    ++said;
                },
                [&] { return !cancel; });
        } catch (const std::bad_alloc&) {
            report += "There is not enough memory to read this scan.\n";
            genuine = false;
        }
        finished = true;
        wxWakeUpIdle();
    });
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<wxProgressDialog> progress;
    while (!finished) {
        if (!progress && std::chrono::steady_clock::now() - started > kQuietCheck)
            progress = std::make_unique<wxProgressDialog>(
                "Check Scanned Sheets", "Reading the sheets in\n" + path + "\n", 100, this,
                wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        if (progress && !cancel &&
            !progress->Pulse(
                wxString::Format("Reading the sheets in\n%s\n%d read so far", path, said.load())))
            cancel = true;
        wxMilliSleep(20);
    }
    worker.join();
    progress.reset();

    const wxString headline =
        cancel    ? "Stopped: the sheets read before Cancel are below, the rest not checked:"
        : genuine ? "Every sheet in the scan is a genuine page of its list:"
                  : "Not every sheet in the scan is a genuine page:";
    ReportDialog dialog(this, "Check Scanned Sheets", headline + "\n" + path, wxEmptyString,
                        report);
    dialog.ShowModal();
}
