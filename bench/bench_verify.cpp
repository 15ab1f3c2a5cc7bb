// verify of a 1,000,000-entry RTF beside the writing of the same document:
// verify reads the file, recovers the lists, writes them again in memory and
// compares, and should take no more than three times the writing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "checks/verify.h"
#include "common/whole_file.h"
#include "documents/document.h"

namespace {

DocumentRequest million_entries() {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.options.font_size = FontSize::Pt8;
    request.lists = {DocumentList{1, {"A", "SRS", "1000000", "10", "Yes", "", "", ""}}};
    return request;
}

std::string document_path() {
    return (std::filesystem::temp_directory_path() /
            ("marlowen-bench-verify-" + std::to_string(::getpid()) + ".rtf"))
        .string();
}

void write_file(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string error;
    write_document(out, million_entries(), error);
}

void BM_WriteMillionEntryRtf(benchmark::State& st) {
    const std::string path = document_path();
    for (auto _ : st)
        write_file(path);
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * 1000000);
}
BENCHMARK(BM_WriteMillionEntryRtf)->Unit(benchmark::kMillisecond);

void BM_VerifyMillionEntryRtf(benchmark::State& st) {
    const std::string path = document_path();
    write_file(path);
    for (auto _ : st) {
        const VerifyReport report = verify_document(read_whole_file(path).value_or(""));
        if (report.result != VerifyResult::Verified)
            st.SkipWithError("the document did not verify");
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * 1000000);
}
BENCHMARK(BM_VerifyMillionEntryRtf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
