#pragma once

#include <string>
#include <string_view>

#include "documents/document.h"

// What a PDF records of how it was written, in its document information
// (the Keywords entry): the program and its version, the project ID, the
// seed, the options with the paper, and every list's parameters. A PDF's
// bytes follow from these and its creation date, so verify writes the
// document again from this record and compares bytes; a record altered to
// suit a forgery gives other bytes than the document's.

// "Marlowen" and the version of this program.
std::string pdf_program();

// The record of a request as text: ASCII only, fields separated by "; ",
// IDs with every byte but letters, digits, ".", "_" and "-" as %XX, e.g.
// "Marlowen 1.3; seed 5000; Portrait; 10 pt; Letter; colour; writing space;
// obscured; project North%20Block; SRS A 1500 10 block; 3P B 40 50 1000 20 20".
std::string pdf_record_text(const DocumentRequest& request, const PreparedDocument& prepared);

struct PdfRecord {
    std::string program; // the first field, "Marlowen <version>"
    // Project ID, seed, options with the paper, and each list as the cells of
    // a row (numbered from 1), for prepare_document to check as any request.
    DocumentRequest request;
};

// Reads a record. The program is read first and kept even when the rest is
// not in this version's form; false with `error` then saying what is not.
bool read_pdf_record(std::string_view text, PdfRecord& record, std::string& error);
