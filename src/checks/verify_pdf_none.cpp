#include "checks/verify.h"

// A build without poppler reads no PDF; verify takes the RTF form.
bool pdf_reading_available() {
    return false;
}

bool read_marlowen_pdf(const std::string&, DocumentText& text, std::string& error,
                       const VerifyProgress&) {
    text = DocumentText{};
    error = "This build of Marlowen cannot read PDFs; verify the RTF form of the document.";
    return false;
}
