// Any text read as a PDF's record either is refused or describes a document
// that, once written, is proven byte for byte; the record read back from
// what the writer records is the request it was read as. Any bytes given to
// the proof as a PDF end in a verdict, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "checks/pdf_proof.h"
#include "documents/document.h"
#include "documents/pdf_document.h"
#include "documents/pdf_record.h"

namespace {

// Keeps a run small: the document written from a record.
constexpr int64_t kMostEntries = 2000;

bool same_request(const DocumentRequest& a, const DocumentRequest& b) {
    const OutputOptions& x = a.options;
    const OutputOptions& y = b.options;
    return a.project_id == b.project_id && a.seed == b.seed && x.layout == y.layout &&
           x.font_size == y.font_size && x.paper == y.paper && x.coloured == y.coloured &&
           x.writing_space == y.writing_space && x.obscured == y.obscured &&
           a.lists.definitions() == b.lists.definitions();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The bytes as a whole PDF: a verdict, whatever they hold.
    prove_pdf(text);

    PdfRecord record;
    std::string error;
    if (!read_pdf_record(text, record, error))
        return 0;
    PreparedDocument prepared;
    if (!prepare_document(record.request, prepared).empty())
        return 0;
    PdfRecord again;
    if (!read_pdf_record(pdf_record_text(record.request, prepared), again, error) ||
        !same_request(record.request, again.request))
        std::abort();
    if (prepared.entry_count > kMostEntries)
        return 0;
    std::ostringstream out;
    if (write_prepared_document(out, record.request, prepared, error) != DocumentResult::Written)
        return 0;
    if (prove_pdf(out.str()).outcome != PdfProofOutcome::Same)
        std::abort();
    return 0;
}
