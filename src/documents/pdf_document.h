#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <string>

#include "documents/document.h"

// The PDF form of a document: the same page events as the RTF's, laid out
// one page to a sheet. Progress, Cancel and the results are those of
// write_document; Refused also when the font is not installed. False in a
// build made without cairo, where write_pdf_document refuses every request.
bool pdf_form_available();

// The library that draws the PDF, as its documents name their producer:
// "cairo" and its version ("" in a build without it).
std::string pdf_library();

DocumentResult write_pdf_document(std::ostream& out, const DocumentRequest& request,
                                  const PreparedDocument& prepared, std::string& error,
                                  const DocumentProgress& progress = {});

// Called after each sheet is drawn and its bytes written, with its number.
using PdfSheetWritten = std::function<void(int64_t sheet)>;

// The same PDF dated `created` instead of now: what verify writes again to
// compare with a document.
DocumentResult write_pdf_document_dated(std::ostream& out, const DocumentRequest& request,
                                        const PreparedDocument& prepared, std::time_t created,
                                        std::string& error, const PdfSheetWritten& sheet_written);

// The RTF form of the document's first pages, at least `min_bytes` of it
// (all of it when shorter), for showing a PDF's text on screen.
std::string document_rtf_start(const DocumentRequest& request, const PreparedDocument& prepared,
                               std::size_t min_bytes);
