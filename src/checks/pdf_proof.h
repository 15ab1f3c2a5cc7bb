#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/document_bytes.h"
#include "documents/pdf_record.h"

// The proof of a PDF of Marlowen's own form (documents/pdf_form.h). The
// document is read strictly, as form 1 writes it: its record first, then
// the document written again from the record, piece by piece, against the
// file. Every byte outside stream data must be the form's; every stream is
// inflated, within what the form would write, and compared with what the
// form writes; a stream's length and the cross-reference table's offsets,
// which follow from the compressor, must agree with the file itself. It
// stops at the first byte the form does not allow, so no file costs more
// than the document it claims to be. Needs no PDF reader.

enum class PdfProofOutcome {
    Same,        // every piece is what form 1 writes from its record
    Differs,     // the document is not what its record gives; see the differences
    OtherForm,   // Marlowen wrote it in a form this version cannot prove
    NotMarlowen, // not a PDF Marlowen wrote (or too damaged to tell)
    Stopped,     // stopped by its progress
};

// A sheet whose text is not what the record gives: its lines as the
// document draws them and as form 1 draws them, each as text without its
// trailing blanks (the first without its leading ones).
struct PdfSheetTexts {
    int64_t sheet = 0;
    std::vector<std::string> printed;
    std::vector<std::string> expected;
};

// A difference outside the sheets' text: where, and what the form writes
// there, as the end of a sentence.
struct PdfPieceDifference {
    int64_t sheet = 0; // the sheet the piece belongs to; 0 for the document's own pieces
    std::string note;
};

struct PdfProof {
    PdfProofOutcome outcome = PdfProofOutcome::NotMarlowen;
    PdfRecord record;   // what the document says it was written from
    int64_t sheets = 0; // the sheets written again (Same)
    std::string why;    // OtherForm, NotMarlowen: why it cannot be proven
    std::vector<PdfPieceDifference> pieces;
};

// `progress` is told the entries written again of the record's; false stops
// the proof. `sheet_differs` is told of each sheet whose text differs.
// `record_read` is told the record's request once it is read and passes,
// before any sheet.
PdfProof prove_pdf(
    DocumentBytes& bytes, const std::function<bool(uint64_t done, uint64_t total)>& progress = {},
    const std::function<void(const PdfSheetTexts&)>& sheet_differs = {},
    const std::function<void(const DocumentRequest&, const PreparedDocument&)>& record_read = {});
PdfProof prove_pdf(const std::string& bytes);
