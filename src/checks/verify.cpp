#include "checks/verify.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "checks/pdf_bytes.h"
#include "checks/pdf_proof.h"
#include "checks/project_check.h"
#include "checks/verify_lists.h"
#include "checks/verify_pages.h"
#include "checks/verify_rtf.h"
#include "checks/verify_stages.h"
#include "documents/document.h"
#include "documents/document_sheets.h"

using namespace verifying;

namespace {

// A PDF is proven by writing it again from its record against its bytes;
// where a sheet's text differs, its lines are compared as an RTF's pages are.
VerifyReport verify_pdf(PdfBytes& bytes, const std::optional<VerifyProject>& project,
                        Stages& stages) {
    VerifyReport report;
    Differences found(report);
    stages.stage(0, 1000);
    const PdfProof proof =
        prove_pdf(bytes, stages.stage_progress(), [&](const PdfSheetTexts& texts) {
            DocumentTextPage printed, expected;
            printed.lines = texts.printed;
            expected.lines = texts.expected;
            compare_pages(printed, expected, static_cast<int>(texts.sheet), false, found);
        });
    switch (proof.outcome) {
    case PdfProofOutcome::Stopped:
        return cancelled_report();
    case PdfProofOutcome::NotMarlowen:
        report.refusal = std::string(kNotMarlowen) + proof.why + ".";
        return report;
    case PdfProofOutcome::OtherForm:
        report.result = VerifyResult::Unproven;
        report.unproven = proof.why;
        return report;
    case PdfProofOutcome::Same:
    case PdfProofOutcome::Differs:
        break;
    }
    const DocumentRequest& request = proof.record.request;
    report.seed = request.seed;
    report.project_id = request.project_id;
    for (const PdfPieceDifference& piece : proof.pieces)
        found.add({static_cast<int>(piece.sheet), 0, 0, "", "", piece.note});
    const bool genuine = proof.outcome == PdfProofOutcome::Same && !found.any();
    if (genuine) {
        PreparedDocument prepared;
        prepare_document(request, prepared); // it passed in the proof
        report.lists = static_cast<int64_t>(prepared.lists.size());
        report.pages = proof.sheets;
        report.entries = prepared.entry_count;
        if (project) {
            std::vector<int> first_pages;
            int64_t sheet = 1;
            for (const int64_t sheets : list_sheet_counts(request, prepared)) {
                first_pages.push_back(static_cast<int>(sheet));
                sheet += sheets;
            }
            check_against_project(prepared.lists, first_pages, request.project_id, request.seed,
                                  *project, [&](VerifyDifference d) { found.add(std::move(d)); });
        }
    }
    report.result = !genuine      ? VerifyResult::Differs
                    : found.any() ? VerifyResult::OtherProject
                                  : VerifyResult::Verified;
    return report;
}

} // namespace

namespace {

// A report refusing a project that cannot be the reference, if it cannot.
std::optional<VerifyReport> refused_reference(const std::optional<VerifyProject>& project) {
    if (!project)
        return std::nullopt;
    const std::string problem = reference_problem(*project);
    if (problem.empty())
        return std::nullopt;
    VerifyReport report;
    report.refusal = "The project to check against is refused: " + problem;
    return report;
}

} // namespace

VerifyReport verify_document(const std::string& bytes, const std::optional<VerifyProject>& project,
                             const VerifyProgress& progress) {
    if (std::optional<VerifyReport> refused = refused_reference(project))
        return *refused;
    Stages stages(progress);
    if (bytes.compare(0, 5, "%PDF-") == 0) {
        PdfBytesInMemory pdf(bytes);
        return verify_pdf(pdf, project, stages);
    }
    return verify_rtf(bytes, project, stages, 0, 1000);
}

VerifyReport verify_document(const DocumentToVerify& document,
                             const std::optional<VerifyProject>& project,
                             const VerifyProgress& progress) {
    if (document.pdf_path.empty())
        return verify_document(document.bytes, project, progress);
    if (std::optional<VerifyReport> refused = refused_reference(project))
        return *refused;
    PdfBytesInFile pdf;
    if (!pdf.open(document.pdf_path)) {
        VerifyReport report;
        report.refusal = "The document could not be read.";
        return report;
    }
    Stages stages(progress);
    return verify_pdf(pdf, project, stages);
}

std::optional<DocumentToVerify> open_document_to_verify(const std::string& path,
                                                        InputFileFailure& failure,
                                                        const ReadProgress& progress) {
    std::error_code error;
    const auto path_name = std::filesystem::u8path(path);
    if (std::filesystem::is_regular_file(path_name, error)) {
        char head[5] = {};
        std::ifstream in(path_name, std::ios::binary);
        in.read(head, sizeof head);
        if (in.gcount() == sizeof head && std::string_view(head, sizeof head) == "%PDF-")
            return DocumentToVerify{{}, path};
    }
    std::optional<std::string> bytes =
        read_document_to_verify(path, failure, kInputFileLimit, progress);
    if (!bytes)
        return std::nullopt;
    return DocumentToVerify{std::move(*bytes), {}};
}

std::optional<std::string> read_document_to_verify(const std::string& path,
                                                   InputFileFailure& failure, uint64_t limit,
                                                   const ReadProgress& progress) {
    std::optional<std::string> bytes = read_input_file(path, limit, failure, progress);
    std::error_code error;
    const auto path_name = std::filesystem::u8path(path);
    if (bytes || failure.err != 0 || failure.stopped ||
        !std::filesystem::is_regular_file(path_name, error) ||
        std::filesystem::file_size(path_name, error) <= limit || error)
        return bytes;
    // Larger than any file that is not a document: judged by its first bytes.
    std::string head(64, '\0');
    std::ifstream in(path_name, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    bool marlowen = head.compare(0, 5, "%PDF-") == 0;
    for (const PageLook& look : kPageLooks) {
        OutputOptions options;
        take_look(look, options);
        const std::string rtf_head = document_head(options);
        const size_t n = std::min(head.size(), rtf_head.size());
        marlowen = marlowen || (n > 0 && head.compare(0, n, rtf_head, 0, n) == 0);
    }
    if (!marlowen) {
        failure.reason = "it holds more than " + std::to_string(limit) +
                         " bytes and does not begin as a document Marlowen writes";
        return std::nullopt;
    }
    return read_input_file(path, std::numeric_limits<uint64_t>::max(), failure, progress);
}
