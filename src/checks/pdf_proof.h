#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "documents/pdf_record.h"

// The byte proof of a PDF: the document is written again in memory from the
// record it carries (pdf_record.h), dated as the document is, and compared
// with it byte for byte as it is written. Needs no PDF reader.

enum class PdfProofOutcome {
    Same,         // every byte is the one this program writes
    Differs,      // bytes differ; `difference` says where
    OtherProgram, // written by another version or build; not comparable byte for byte
    NoRecord,     // the document carries no record to write it again from
    CannotWrite,  // this build writes no PDF
    Stopped,      // stopped by its progress
};

struct PdfProof {
    PdfProofOutcome outcome = PdfProofOutcome::NoRecord;
    PdfRecord record;   // what the document says it was written from
    int64_t sheets = 0; // the sheets written again (Same)
    size_t byte = 0;    // the first differing byte (Differs)
    int sheet = 0;      // the sheet holding it, 1-based; 0 when outside every sheet
    // Differs: what differs where, as a clause ("Marlowen writes other bytes
    // for what this sheet prints (byte 3326)"); otherwise why not proven.
    std::string difference;
};

// `progress` is told the bytes written again of the document's, sheet by
// sheet; false stops the proof.
PdfProof prove_pdf(const std::string& bytes,
                   const std::function<bool(uint64_t done, uint64_t total)>& progress = {});
