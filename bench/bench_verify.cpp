// verify of a 1,000,000-entry RTF beside the writing of the same document:
// verify reads the file, recovers the lists, writes them again in memory and
// compares, and should take no more than three times the writing. A PDF's
// byte proof writes it again once, so should cost about its writing; one
// whose bytes differ is read as text as well, to say where.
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
#include "documents/pdf_document.h"
#include "hostile_pdf.h"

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

DocumentRequest pdf_of(int64_t entries) {
    DocumentRequest request = million_entries();
    request.format = DocumentFormat::Pdf;
    request.lists = {
        DocumentList{1, {"A", "SRS", std::to_string(entries), "10", "Yes", "", "", ""}}};
    return request;
}

std::string pdf_bytes(int64_t entries) {
    std::ostringstream out;
    std::string error;
    write_document(out, pdf_of(entries), error);
    return std::move(out).str();
}

void BM_WritePdf(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(pdf_bytes(st.range(0)));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_WritePdf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_VerifyPdf(benchmark::State& st) {
    const std::string pdf = pdf_bytes(st.range(0));
    for (auto _ : st) {
        const VerifyReport report = verify_document(pdf);
        if (report.result != VerifyResult::Verified)
            st.SkipWithError("the document did not verify");
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_VerifyPdf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A PDF whose record claims another seed than its sheets show: every sheet
// differs from what is written again, and the text comparison reads every
// sheet to say where (its text agrees with the seed it prints).
void BM_VerifyPdfThatDiffers(benchmark::State& st) {
    std::string pdf = pdf_bytes(st.range(0));
    pdf.replace(pdf.find("; seed 5000;"), 12, "; seed 5001;");
    for (auto _ : st) {
        const VerifyReport report = verify_document(pdf);
        if (report.result == VerifyResult::Verified)
            st.SkipWithError("an altered document verified");
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_VerifyPdfThatDiffers)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// verify --project: a document of one small list per project row, checked
// against those rows; should grow with the rows, not with their square.
DocumentRequest one_list_per_row(int64_t rows, DocumentFormat format) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.format = format;
    ListRows lists;
    for (int64_t r = 0; r < rows; ++r) {
        const std::string id = "L" + std::to_string(r);
        const std::string_view cells[] = {id, "SRS", "3", "2", "Yes"};
        lists.append(static_cast<int>(r + 1), cells, 5);
    }
    request.lists = std::move(lists);
    return request;
}

void verify_with_project(benchmark::State& st, DocumentFormat format) {
    const DocumentRequest request = one_list_per_row(st.range(0), format);
    std::ostringstream out;
    std::string error;
    if (write_document(out, request, error) != DocumentResult::Written) {
        st.SkipWithError(error.c_str());
        return;
    }
    const std::string document = std::move(out).str();
    const VerifyProject project{request.lists, request.project_id, std::to_string(request.seed)};
    for (auto _ : st) {
        const VerifyReport report = verify_document(document, project);
        if (report.result != VerifyResult::Verified)
            st.SkipWithError("the document did not verify against its project");
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_VerifyRtfWithProject(benchmark::State& st) {
    verify_with_project(st, DocumentFormat::Rtf);
}
BENCHMARK(BM_VerifyRtfWithProject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_VerifyPdfWithProject(benchmark::State& st) {
    verify_with_project(st, DocumentFormat::Pdf);
}
BENCHMARK(BM_VerifyPdfWithProject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Hostile PDFs, each a small file that once cost poppler gigabytes or most of
// an hour: 0, five million nested q on one sheet (20 KB); 1, one stream that
// inflates to 256 MB drawn by 1,000 sheets; 2, 100,000 sheets in an object
// stream. Each should end in well under a second.
std::string hostile_pdf(int64_t which) {
    if (which == 0)
        return shared_drawing_pdf(1, deflated_repeat(nested_q(500), 10000), false);
    if (which == 1) {
        std::string line;
        while (line.size() < (1 << 16))
            line += "0 0 m 1 1 l S\n";
        return shared_drawing_pdf(1000, deflated_repeat(line, (256u << 20) / line.size()), false);
    }
    return shared_drawing_pdf(100000, deflated_repeat(kHeading, 1), true);
}

void BM_VerifyHostilePdf(benchmark::State& st) {
    const std::string pdf = hostile_pdf(st.range(0));
    st.counters["file_bytes"] = static_cast<double>(pdf.size());
    for (auto _ : st) {
        const VerifyReport report = verify_document(pdf);
        if (report.result != VerifyResult::Refused)
            st.SkipWithError("a hostile PDF was not refused");
    }
}
BENCHMARK(BM_VerifyHostilePdf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
