#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "lists/document.h"

// The PDF form of a document: the RTF that write_document writes for the
// same request is read back page by page with the preview's reader and each
// page is laid out on a sheet of its own, so the two forms cannot disagree.
// Pages are drawn as they are written; progress, Cancel and the results are
// those of write_document. Refused also when the font is not installed.
// False in a build made without cairo, where write_pdf_document refuses
// every request.
bool pdf_form_available();

DocumentResult write_pdf_document(std::ostream& out, const DocumentRequest& request,
                                  std::string& error, const DocumentProgress& progress = {});

// The RTF form of the document's first pages, at least `min_bytes` of it
// (all of it when shorter), for showing a PDF's text on screen.
std::string document_rtf_start(const DocumentRequest& request, std::size_t min_bytes);
