#pragma once

#include <string>
#include <string_view>

#include "documents/document.h"

// What a PDF records of how it was written, in its document information
// (the Keywords entry): the form it is written in (pdf_form.h), the project
// ID, the seed, the options with the paper, and every list's parameters. A
// PDF's bytes follow from these and its creation date, so verify writes the
// document again from this record and compares; a record altered to suit a
// forgery gives other sheets than the document's.

// The record of a request as text: ASCII only, fields separated by "; ",
// IDs with every byte but letters, digits, ".", "_" and "-" as %XX, e.g.
// "Marlowen form 1; seed 5000; Portrait; 10 pt; Letter; colour; writing space;
// obscured; project North%20Block; SRS A 1500 10 block; 3P B 40 50 1000 20 20".
std::string pdf_record_text(const DocumentRequest& request, const PreparedDocument& prepared);

// Its parts: the form, seed, options and project ID; and one list.
std::string pdf_record_head_text(const DocumentRequest& request);
std::string pdf_record_list_text(const ListParameters& list);
// Between the record's fields.
constexpr const char* kPdfRecordSeparator = "; ";

struct PdfRecord {
    std::string program; // the first field: "Marlowen form 1", or "Marlowen 1.3" before forms
    int form = 0;        // the form it names; 0 for a record written before forms
    // Project ID, seed, options with the paper, and each list as the cells of
    // a row (numbered from 1), for prepare_document to check as any request.
    DocumentRequest request;
};

// Reads a record. The first field is read first and kept even when the rest
// is not in form 1's words; false with `error` then saying what is not.
bool read_pdf_record(std::string_view text, PdfRecord& record, std::string& error);
