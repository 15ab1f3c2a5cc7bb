// Any rows, options and seed must either be refused before a byte is written
// or give a well-formed document: in the RTF form every brace balanced once
// RTF escapes are skipped, nothing outside ASCII, and no line end but the
// colour table's; in the PDF form a whole file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/cell_numbers.h"
#include "documents/document.h"

namespace {

// Keeps a run small: an N that reads above the cap is replaced by a small one.
constexpr int32_t kLargestN = 3000;
constexpr int32_t kLargestPdfN = 400;

std::string cell(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return std::to_string(in.ConsumeIntegral<int32_t>());
    case 1:
        return std::to_string(in.ConsumeIntegralInRange<int64_t>(-3000000000LL, 3000000000LL));
    default:
        return in.ConsumeRandomLengthString(24);
    }
}

std::string list_type(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
    case 1:
        return "SRS";
    case 2:
    case 3:
        return "3P";
    default:
        return in.ConsumeRandomLengthString(6);
    }
}

void check_well_formed(const std::string& text) {
    int depth = 0;
    int line_ends = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            std::abort();
        if (c == '\r' || c == '\n') {
            ++line_ends;
        } else if (c == '\\') {
            ++i; // an escaped character or the first letter of a control word
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0 || (depth == 0 && i + 1 != text.size()))
                std::abort();
        }
    }
    if (depth != 0 || line_ends != 2 || text.find("}\r\n{") == std::string::npos)
        std::abort();
}

// A whole PDF: its header first and its end-of-file mark last.
void check_pdf_frame(const std::string& pdf) {
    const std::string end = "%%EOF\n";
    if (pdf.rfind("%PDF-", 0) != 0 || pdf.size() < end.size() ||
        pdf.compare(pdf.size() - end.size(), end.size(), end) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    DocumentRequest request;
    int32_t seed = 0;
    std::string error;
    if (!resolve_run_seed(in.ConsumeRandomLengthString(12), 1700000000, seed, error))
        seed = in.ConsumeIntegral<int32_t>();
    request.seed = seed;
    request.options.layout = in.PickValueInArray({PageLayout::Portrait, PageLayout::Landscape});
    request.options.coloured = in.ConsumeBool();
    request.options.writing_space = in.ConsumeBool();
    request.options.font_size =
        in.PickValueInArray({FontSize::Pt8, FontSize::Pt10, FontSize::Pt12});
    request.options.obscured = in.ConsumeBool();
    request.project_id = in.ConsumeRandomLengthString(40);
    const int rows = in.ConsumeIntegralInRange(0, 4);
    for (int r = 0; r < rows; ++r) {
        DocumentList list;
        list.row_number = r + 1;
        list.cells[COL_LIST_ID] = in.ConsumeRandomLengthString(40);
        list.cells[COL_LIST_TYPE] = list_type(in);
        for (ListColumn column : {COL_N, COL_FREQ_KZ, COL_SUM_KPI, COL_MAX_KPI, COL_N3P})
            list.cells[column] = cell(in);
        // Mostly the answers that write a list; now and then a spelling
        // that must be refused.
        static const char* const kCards[] = {"Yes", "No", ""};
        const size_t card = in.ConsumeIntegralInRange<size_t>(0, 3);
        list.cells[COL_FREQ_CARD] = card < 3 ? kCards[card] : in.ConsumeRandomLengthString(4);
        int32_t n = 0;
        if (parse_cell_int(list.cells[COL_N], n) && n > kLargestN)
            list.cells[COL_N] = std::to_string(n % kLargestN);
        request.lists.push_back(list);
    }
    const int stop_after = in.ConsumeIntegralInRange(-1, 8); // pages until a cancel; -1 never
    // Now and then the PDF form, of fewer entries: drawing sheets is slow.
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        request.format = DocumentFormat::Pdf;
        ListRows capped;
        for (DocumentList list : request.lists) {
            int32_t n = 0;
            if (parse_cell_int(list.cells[COL_N], n) && n > kLargestPdfN)
                list.cells[COL_N] = std::to_string(n % kLargestPdfN);
            capped.push_back(list);
        }
        request.lists = std::move(capped);
    }

    const std::string refusal = check_document(request);
    std::ostringstream out;
    int pages = 0;
    const DocumentResult result =
        write_document(out, request, error, [&](int64_t done, int64_t total) {
            if (done > total)
                std::abort();
            return stop_after < 0 || ++pages <= stop_after;
        });
    switch (result) {
    case DocumentResult::Refused:
        if (refusal.empty() || error != refusal || !out.str().empty())
            std::abort();
        break;
    case DocumentResult::Written:
        if (!refusal.empty())
            std::abort();
        if (request.format == DocumentFormat::Pdf)
            check_pdf_frame(out.str());
        else
            check_well_formed(out.str());
        break;
    case DocumentResult::Cancelled:
        if (!refusal.empty() || stop_after < 0)
            std::abort();
        break;
    case DocumentResult::WriteFailed:
        std::abort(); // a string stream never fails
    }
    return 0;
}
