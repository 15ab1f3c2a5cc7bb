// The PDF form in a build without cairo: every request for it is refused
// with a message that says so, and the RTF form is offered instead of it.
#include "documents/pdf_document.h"

bool pdf_form_available() {
    return false;
}

std::string pdf_library() {
    return {};
}

namespace {

const char* const kNoPdf =
    "This build of Marlowen writes RTF documents only; the PDF form is not part of it.";

} // namespace

DocumentResult write_pdf_document(std::ostream&, const DocumentRequest&, const PreparedDocument&,
                                  std::string& error, const DocumentProgress&) {
    error = kNoPdf;
    return DocumentResult::Refused;
}

DocumentResult write_pdf_document_dated(std::ostream&, const DocumentRequest&,
                                        const PreparedDocument&, std::time_t, std::string& error,
                                        const PdfSheetWritten&) {
    error = kNoPdf;
    return DocumentResult::Refused;
}
