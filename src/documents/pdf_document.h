#pragma once

#include <cstddef>
#include <ctime>
#include <iosfwd>
#include <string>

#include "documents/document.h"

// The PDF form of a document (pdf_form.h): the same page events as the
// RTF's, laid out one page to a sheet. Progress, Cancel and the results are
// those of write_document.
DocumentResult write_pdf_document(std::ostream& out, const DocumentRequest& request,
                                  const PreparedDocument& prepared, std::string& error,
                                  const DocumentProgress& progress = {});

// The same PDF dated `created` instead of now, its streams compressed at
// zlib's `level` (any level gives the same document).
DocumentResult write_pdf_document_dated(std::ostream& out, const DocumentRequest& request,
                                        const PreparedDocument& prepared, std::time_t created,
                                        std::string& error, const DocumentProgress& progress = {},
                                        int level = -1);

// The RTF form of the document's first pages, at least `min_bytes` of it
// (all of it when shorter), for showing a PDF's text on screen.
std::string document_rtf_start(const DocumentRequest& request, const PreparedDocument& prepared,
                               std::size_t min_bytes);
