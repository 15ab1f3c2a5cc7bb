/*
 * Writes a request as RTF into memory, whatever its format, and stops after the first counted page
 * that reaches min_bytes; a shorter document comes back whole.
 */
#include <sstream>

#include "documents/pdf_document.h"

std::string document_rtf_start(const DocumentRequest& request, const PreparedDocument& prepared,
                               std::size_t min_bytes) {
    std::ostringstream rtf;
    DocumentRequest as_rtf = request;
    as_rtf.format = DocumentFormat::Rtf;
    std::string error;
    write_prepared_document(rtf, as_rtf, prepared, error, [&](int64_t, int64_t) {
        return rtf.tellp() < static_cast<std::streamoff>(min_bytes);
    });
    return rtf.str();
}
