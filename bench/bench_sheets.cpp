// check-sheets on scans of full sheets: the time a sheet takes (its image
// decoded, its code found and checked, its page laid over it and every entry
// read) and the peak memory, at 200 and 300 dots an inch. A thousand-sheet
// scan is the per-sheet time a thousand times, a PDF's page images being
// read one at a time. The scans are drawn by poppler's
// pdftoppm from the program's own PDF (a 3P sheet of 156 entries), as the
// tests draw them.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "checks/sheet_scan.h"
#include "documents/pdf_document.h"

namespace {

double max_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// Sheet 1 of a 3P list's PDF drawn at `dpi` as a PNG; its path.
std::string drawn_scan(int dpi) {
    const std::string stem = "/tmp/marlowen-bench-sheet-" + std::to_string(dpi);
    DocumentRequest request;
    request.project_id = "North Block";
    request.seed = 5000;
    request.format = DocumentFormat::Pdf;
    request.lists = {DocumentList{1, {"B", "3P", "400", "50", "", "1000", "20", "20"}}};
    PreparedDocument prepared;
    std::ostringstream pdf;
    std::string error;
    if (!prepare_document(request, prepared).empty() ||
        write_pdf_document(pdf, request, prepared, error) != DocumentResult::Written)
        return "";
    std::ofstream(stem + ".pdf", std::ios::binary) << pdf.str();
    const std::string command = "pdftoppm -r " + std::to_string(dpi) +
                                " -f 1 -l 1 -singlefile -png " + stem + ".pdf " + stem;
    return std::system(command.c_str()) == 0 ? stem + ".png" : "";
}

void BM_CheckScannedSheet(benchmark::State& st) {
    const std::string scan = drawn_scan(static_cast<int>(st.range(0)));
    if (scan.empty()) {
        st.SkipWithError("pdftoppm could not draw the sheet");
        return;
    }
    bool genuine = false;
    for (auto _ : st)
        genuine = check_scanned_sheets({scan}, [](const SheetReport&) {});
    if (!genuine)
        st.SkipWithError("the sheet was not read as genuine");
    st.counters["max_rss_kb"] = max_rss_kb();
    std::remove(scan.c_str());
}
BENCHMARK(BM_CheckScannedSheet)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
