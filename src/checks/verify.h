#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/document_bytes.h"
#include "common/whole_file.h"
#include "documents/rtf_reading.h"
#include "project/list_rows.h"
#include "sampling/output_options.h"

// Proof that a printed document is the genuine list of its seed. A PDF of
// Marlowen's form is written again from the record it carries of what it
// was written from (pdf_record.h) and compared with it piece by piece
// (pdf_proof.h); where a sheet's text differs, its lines are compared. An
// RTF's lists are recovered from its own pages (IDs, parameters, seed, layout
// and options), written again in memory by the same writers, and compared
// entry by entry, mark by mark and summary by summary.

// Told now and then how far verify has come (`done` of `total`); returning
// false stops it between pages: the report then has `cancelled` set and
// says nothing of the document.
using VerifyProgress = std::function<bool(uint64_t done, uint64_t total)>;

struct VerifyDifference {
    int page = 0;         // 1-based page of the document (sheet of a PDF); 0: the whole document
    int line = 0;         // 1-based line of the page; 0 when it concerns the whole page or list
    int column = 0;       // 1-based character column; 0 with line 0
    std::string printed;  // what the document shows
    std::string expected; // what the seed (or the project) gives
    std::string note;     // what the difference means, when not plain from the two texts
    bool from_project = false; // `expected` comes from the project's rows, not the seed
};

// What a project file holds, to check the document against its rows too.
struct VerifyProject {
    ListRows rows;
    std::optional<std::string> project_id;
    std::optional<std::string> seed;
};

// Unproven: a PDF that Marlowen wrote in a form this version cannot write
// again (one from before PDFs had a form, or of a later form). OtherProject:
// every list is genuine for its seed, but the project checked against holds
// other lists (or another project ID or seed): its differences all say so.
enum class VerifyResult { Verified, Differs, OtherProject, Unproven, Refused };

constexpr size_t kVerifyDifferencesShown = 20;

struct VerifyReport {
    VerifyResult result = VerifyResult::Refused;
    std::string refusal; // why the document cannot be verified at all
    int64_t lists = 0;
    int64_t pages = 0;
    int64_t entries = 0;
    int32_t seed = 0;
    std::string project_id;
    std::vector<VerifyDifference> differences; // the first kVerifyDifferencesShown
    int64_t difference_count = 0;              // all that were found
    std::string unproven;                      // why a PDF cannot be proven
    bool cancelled = false; // stopped by its progress before it came to a verdict
};

// Verifies the document whose bytes are given (RTF or PDF, told by its first
// bytes); with `project`, its lists must also match that project's rows.
VerifyReport verify_document(const std::string& bytes,
                             const std::optional<VerifyProject>& project = std::nullopt,
                             const VerifyProgress& progress = {});

// The document at `path`, open in its file to be verified: it is read a
// piece at a time, so a document of any size costs no more memory than the
// pieces in hand. A FIFO, a device or a folder is refused unopened; nothing
// when it cannot be read, `failure` saying why.
std::unique_ptr<DocumentBytes> open_document_to_verify(const std::string& path,
                                                       InputFileFailure& failure);

// Verifies the document of `bytes`, as verify_document does the document
// held in memory. A file changed while it is verified is refused.
VerifyReport verify_document(DocumentBytes& bytes,
                             const std::optional<VerifyProject>& project = std::nullopt,
                             const VerifyProgress& progress = {});

// The report as lines of text: "verified: ..." or "NOT verified: " with the
// differences or why the PDF cannot be proven, or why the document was
// refused.
std::string verify_report_text(const VerifyReport& report);
