// verify of a 1,000,000-entry RTF beside the writing of the same document:
// verify reads the file a piece at a time, recovers the lists, writes them
// again against the file as it goes, and should take no more than twice the
// writing. A PDF's
// proof writes it again once, against the file, so should cost no more than
// its writing; a hostile one ends at the first byte its form does not allow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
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
        InputFileFailure failure;
        const auto document = open_document_to_verify(path, failure);
        const VerifyReport report = document ? verify_document(*document) : VerifyReport{};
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

// Hostile PDFs, each a small file that once cost a PDF reader gigabytes or
// most of an hour, all but the last beginning as a genuine PDF with sheet 1's
// drawing replaced: 0, four million nested q in a stored stream (16 MB);
// 1, a stream keyword followed by a blank; 2, a stream that inflates to
// 256 MB; 3, 200 inline images filtered twice; 4, 100,000 sheets in an
// object stream. Each should end in well under a second.
std::string with_first_sheet(const std::string& body) {
    std::string pdf = pdf_bytes(10000);
    const size_t at = pdf.find("\n14 0 obj\n") + 9;
    const size_t end = pdf.find("endobj\n", at);
    return pdf.replace(at, end - at, body);
}

std::string hostile_pdf(int64_t which) {
    std::string line;
    switch (which) {
    case 0: {
        const std::string q = nested_q(4000000);
        return with_first_sheet("<< /Length " + std::to_string(q.size()) + " >>\nstream\n" + q +
                                "\nendstream\n");
    }
    case 1:
        return with_first_sheet("<< /Length 9 /Filter /FlateDecode >>\nstream \n" +
                                deflated_repeat(nested_q(1000), 1000) + "\nendstream\n");
    case 2: {
        while (line.size() < (1 << 16))
            line += "0 0 m 1 1 l S\n";
        const std::string packed = deflated_repeat(line, (256u << 20) / line.size());
        return with_first_sheet("<< /Length " + std::to_string(packed.size()) +
                                " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream\n");
    }
    case 3: {
        for (int k = 0; k < 200; ++k)
            line += "BI /W 4000 /H 4000 /BPC 8 /CS /G /F [/AHx /Fl] ID 00> EI\n";
        const std::string packed = deflated_repeat(line, 1);
        return with_first_sheet("<< /Length " + std::to_string(packed.size()) +
                                " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream\n");
    }
    default:
        return shared_drawing_pdf(100000, deflated_repeat(kHeading, 1), true);
    }
}

void BM_VerifyHostilePdf(benchmark::State& st) {
    const std::string pdf = hostile_pdf(st.range(0));
    st.counters["file_bytes"] = static_cast<double>(pdf.size());
    for (auto _ : st) {
        const VerifyReport report = verify_document(pdf);
        if (report.result == VerifyResult::Verified)
            st.SkipWithError("a hostile PDF was verified");
    }
}
BENCHMARK(BM_VerifyHostilePdf)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A genuine PDF followed by three gigabytes (a hole in the file), verified
// from its file: max_rss_kb stays what a small PDF costs.
void BM_VerifyPdfFollowedByThreeGigabytes(benchmark::State& st) {
    const std::string path = document_path() + ".pdf";
    const std::string pdf = pdf_bytes(10000);
    std::ofstream(path, std::ios::binary) << pdf;
    std::filesystem::resize_file(path, (uint64_t{3} << 30) + pdf.size());
    for (auto _ : st) {
        InputFileFailure failure;
        const auto document = open_document_to_verify(path, failure);
        if (!document || verify_document(*document).result == VerifyResult::Verified)
            st.SkipWithError("the PDF was not read, or verified");
    }
    std::filesystem::remove(path);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    st.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_VerifyPdfFollowedByThreeGigabytes)->Unit(benchmark::kMillisecond);

// Verifies the document at `path`, noting in `longest` (seconds) the longest
// time verify went without asking its progress, from start to verdict.
VerifyReport verify_noting_silence(const std::string& path,
                                   const std::optional<VerifyProject>& project, double& longest) {
    InputFileFailure failure;
    const auto document = open_document_to_verify(path, failure);
    if (!document)
        return VerifyReport{};
    auto last = std::chrono::steady_clock::now();
    const auto heard = [&] {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
    };
    const VerifyReport report = verify_document(*document, project, [&](uint64_t, uint64_t) {
        heard();
        return true;
    });
    heard();
    return report;
}

// How long verify goes without asking its progress, the longest silence of
// a check from start to verdict: Cancel is heard no later than that. An RTF
// of st.range(0) entries in one list, genuine (0), its first page's seed
// line edited (1), or an entry on its last page edited (2), checked from
// its file; max_rss_kb is the whole run's peak.
void BM_VerifyLongestSilence(benchmark::State& st) {
    const std::string path = document_path();
    DocumentRequest request = million_entries();
    request.lists = {
        DocumentList{1, {"A", "SRS", std::to_string(st.range(0)), "10", "Yes", "", "", ""}}};
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        std::string error;
        write_document(out, request, error);
    }
    if (st.range(1) > 0) {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        std::string head(4096, '\0');
        if (st.range(1) == 1) {
            file.read(head.data(), static_cast<std::streamsize>(head.size()));
            const size_t at = head.find("seed used is 5000");
            file.seekp(static_cast<std::streamoff>(at + 13));
            file << "6";
        } else {
            const auto size = static_cast<std::streamoff>(std::filesystem::file_size(path));
            file.seekg(size - 4096);
            file.read(head.data(), static_cast<std::streamsize>(head.size()));
            const size_t at = head.rfind("\\line ") + 6;
            const size_t digit = head.find_first_of("0123456789", at);
            file.seekp(size - 4096 + static_cast<std::streamoff>(digit));
            file << (head[digit] == '1' ? '2' : '1');
        }
    }
    double longest = 0;
    for (auto _ : st) {
        const VerifyReport report = verify_noting_silence(path, std::nullopt, longest);
        if ((report.result == VerifyResult::Verified) != (st.range(1) == 0))
            st.SkipWithError(verify_report_text(report).c_str());
    }
    std::filesystem::remove(path);
    st.counters["longest_silence_ms"] = longest * 1000;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    st.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_VerifyLongestSilence)
    ->ArgsProduct({{1000000, 10000000, 100000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same for a document of st.range(0) one-page lists checked against its
// project: recovering a million lists and holding each against its row must
// ask the progress as often.
void BM_VerifyLongestSilenceManyLists(benchmark::State& st) {
    const DocumentRequest request = one_list_per_row(st.range(0), DocumentFormat::Rtf);
    const std::string path = document_path();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        std::string error;
        write_document(out, request, error);
    }
    const VerifyProject project{request.lists, request.project_id, std::to_string(request.seed)};
    double longest = 0;
    for (auto _ : st) {
        const VerifyReport report = verify_noting_silence(path, project, longest);
        if (report.result != VerifyResult::Verified)
            st.SkipWithError(verify_report_text(report).c_str());
    }
    std::filesystem::remove(path);
    st.counters["longest_silence_ms"] = longest * 1000;
}
BENCHMARK(BM_VerifyLongestSilenceManyLists)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
