#include "checks/verify.h"

#include "checks/pdf_proof.h"
#include "checks/project_check.h"
#include "checks/sheet_places.h"
#include "checks/verify_lists.h"
#include "checks/verify_pages.h"
#include "checks/verify_rtf.h"
#include "checks/verify_stages.h"
#include "checks/verify_verdict.h"
#include "common/document_bytes.h"
#include "documents/document.h"
#include "documents/document_sheets.h"

using namespace verifying;

namespace {

// A PDF is proven by writing it again from its record against its bytes;
// where a sheet's text differs, its lines are compared as an RTF's pages are.
VerifyReport verify_pdf(DocumentBytes& bytes, const std::optional<VerifyProject>& project,
                        Stages& stages) {
    VerifyReport report;
    Differences found(report);
    // Against a project, its check takes the last tenth.
    stages.stage(0, project ? 900 : 1000);
    // A sheet from elsewhere is named as a whole; any other is compared line
    // by line with its own.
    std::optional<SheetPlaces> places;
    const PdfProof proof = prove_pdf(
        bytes, stages.stage_progress(),
        [&](const PdfSheetTexts& texts) {
            DocumentTextPage printed, expected;
            printed.lines = texts.printed;
            expected.lines = texts.expected;
            const auto sheet = static_cast<int>(texts.sheet);
            if (const std::string note = places ? places->explain(sheet, printed) : "";
                !note.empty()) {
                found.add({sheet, 0, 0, "", "", note});
                return;
            }
            compare_pages(printed, expected, sheet, false,
                          [&](VerifyDifference d) { found.add(std::move(d)); });
        },
        [&](const DocumentRequest& request, const PreparedDocument& prepared) {
            places.emplace(request, prepared);
        });
    if (places)
        places->missing([&](VerifyDifference d) { found.add(std::move(d)); });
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
    PreparedDocument prepared;
    std::vector<int> first_pages;
    const bool genuine = proof.outcome == PdfProofOutcome::Same && !found.any();
    if (genuine) {
        prepare_document(request, prepared); // it passed in the proof
        report.lists = static_cast<int64_t>(prepared.lists.size());
        report.pages = proof.sheets;
        report.entries = prepared.entry_count;
        int64_t sheet = 1;
        if (project)
            for (const int64_t sheets : list_sheet_counts(request, prepared)) {
                first_pages.push_back(static_cast<int>(sheet));
                sheet += sheets;
            }
    }
    if (!conclude(report, found, genuine, request, prepared.lists, first_pages, project, stages,
                  900, 1000))
        return cancelled_report();
    return report;
}

} // namespace

namespace {

// A report refusing a project that cannot be the reference, if it cannot.
// A stop meanwhile gives the report of a stop.
std::optional<VerifyReport> refused_reference(const std::optional<VerifyProject>& project,
                                              Stages& stages) {
    if (!project)
        return std::nullopt;
    const std::string problem = reference_problem(*project, [&] { return stages.at(0, 1); });
    if (stages.stopped())
        return cancelled_report();
    if (problem.empty())
        return std::nullopt;
    VerifyReport report;
    report.refusal = "The project to check against is refused: " + problem;
    return report;
}

} // namespace

VerifyReport verify_document(DocumentBytes& bytes, const std::optional<VerifyProject>& project,
                             const VerifyProgress& progress) {
    Stages stages(progress);
    if (std::optional<VerifyReport> refused = refused_reference(project, stages))
        return *refused;
    VerifyReport report = bytes.view(0, 5) == "%PDF-" ? verify_pdf(bytes, project, stages)
                                                      : verify_rtf(bytes, project, stages, 0, 1000);
    // Read twice (once to recover its lists, once against them written
    // again), a file saved over meanwhile could be judged by two documents.
    if (bytes.changed() && !report.cancelled) {
        report = VerifyReport{};
        report.refusal = "The document's file changed while it was verified (or could not be "
                         "read to its end). Verify it again once nothing is writing to it.";
    }
    return report;
}

VerifyReport verify_document(const std::string& bytes, const std::optional<VerifyProject>& project,
                             const VerifyProgress& progress) {
    DocumentBytesInMemory in_memory(bytes);
    return verify_document(in_memory, project, progress);
}

std::unique_ptr<DocumentBytes> open_document_to_verify(const std::string& path,
                                                       InputFileFailure& failure) {
    auto file = std::make_unique<DocumentBytesInFile>();
    if (!file->open(path, failure))
        return nullptr;
    return file;
}
