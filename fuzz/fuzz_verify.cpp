// Any bytes given to verify end in a verdict, never a crash, a hang or all
// the memory: as they are, after a PDF's first bytes, and after the head of
// one of Marlowen's RTFs (the PDF's bounds and the RTF reader both see them).
// Verify told to stop at its first step never says "verified".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "checks/verify.h"
#include "documents/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string as_given[] = {text, "%PDF-1.5\n" + text,
                                    document_head(OutputOptions{}) + " " + text};
    for (const std::string& bytes : as_given) {
        if (verify_report_text(verify_document(bytes)).empty())
            std::abort();
        const VerifyReport stopped =
            verify_document(bytes, std::nullopt, [](uint64_t, uint64_t) { return false; });
        if (stopped.result == VerifyResult::Verified)
            std::abort();
    }
    return 0;
}
