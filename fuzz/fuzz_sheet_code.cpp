// Any text a QR code can carry, read as a sheet's code, ends in a verdict,
// never a crash, a hang or all the memory: "genuine code" only for the text
// the writer draws on that page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "checks/sheet_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SheetCheck check = check_sheet_code(text);
    if (sheet_check_text(check).empty())
        std::abort();
    // A genuine verdict holds the page it was checked against.
    if (check.verdict == SheetVerdict::Genuine && check.page.empty())
        std::abort();
    return 0;
}
