#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// A document to verify as it was opened: a PDF left in its file (`pdf_path`)
// and read as it is proven, piece by piece, so a PDF of any size costs no
// more memory than its largest piece; an RTF's `bytes`, read whole.
struct DocumentToVerify {
    std::string bytes;
    std::string pdf_path;
};

// Opens the document at `path`: a regular file that begins as a PDF stays in
// its file; anything else is read as read_document_to_verify reads it.
std::optional<DocumentToVerify> open_document_to_verify(const std::string& path,
                                                        InputFileFailure& failure,
                                                        const ReadProgress& progress = {});

VerifyReport verify_document(const DocumentToVerify& document,
                             const std::optional<VerifyProject>& project = std::nullopt,
                             const VerifyProgress& progress = {});

// The bytes of a document to verify, as read_input_file reads them. A file of
// more than `limit` bytes is read whole only when it begins as a document
// Marlowen writes (one of its RTF heads, or a PDF): whatever size the writer
// made, its document can be verified, and anything else that large is
// refused unread.
std::optional<std::string> read_document_to_verify(const std::string& path,
                                                   InputFileFailure& failure,
                                                   uint64_t limit = kInputFileLimit,
                                                   const ReadProgress& progress = {});

// The report as lines of text: "verified: ..." or "NOT verified: " with the
// differences or why the PDF cannot be proven, or why the document was
// refused.
std::string verify_report_text(const VerifyReport& report);
