// The PDF form beside the RTF form of the same lists: a 1,000,000-entry SRS
// list and a 1,000,000-entry 3P list, each written whole through
// write_document. max_rss_kb shows that peak memory stays flat from 100,000
// to 1,000,000 entries (sheets are drawn as their pages are written).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "documents/document.h"

namespace {

double max_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// Portrait, 8 pt, the window's other initial choices.
DocumentRequest request_for(bool srs, int64_t n, DocumentFormat format) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.options.font_size = FontSize::Pt8;
    request.format = format;
    const std::string count = std::to_string(n);
    if (srs)
        request.lists = {DocumentList{1, {"A", "SRS", count, "10", "Yes", "", "", ""}}};
    else
        request.lists = {DocumentList{1, {"B", "3P", count, "50", "", "1000", "20", "20"}}};
    return request;
}

void write_form(benchmark::State& st, bool srs, DocumentFormat format) {
    const DocumentRequest request = request_for(srs, st.range(0), format);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("marlowen_bench_" + std::to_string(getpid()) + "_form"))
                                 .string();
    std::ofstream(path, std::ios::binary).put('x');
    for (auto _ : st) {
        std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        std::string error;
        if (write_document(out, request, error) != DocumentResult::Written)
            st.SkipWithError(error.c_str());
    }
    st.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * st.range(0));
    st.counters["max_rss_kb"] = max_rss_kb();
}

void BM_SrsRtf(benchmark::State& st) {
    write_form(st, true, DocumentFormat::Rtf);
}
void BM_SrsPdf(benchmark::State& st) {
    write_form(st, true, DocumentFormat::Pdf);
}
void BM_ThreePRtf(benchmark::State& st) {
    write_form(st, false, DocumentFormat::Rtf);
}
void BM_ThreePPdf(benchmark::State& st) {
    write_form(st, false, DocumentFormat::Pdf);
}

// The 100,000-entry runs come first, so their max_rss_kb is the peak before
// the 1,000,000-entry ones.
BENCHMARK(BM_SrsRtf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SrsPdf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreePRtf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreePPdf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
