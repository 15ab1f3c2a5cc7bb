#include "documents/sheet_code.h"

#include <qrcodegen/qrcodegen.hpp>
#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "documents/pdf_record.h"

namespace {

// An escaped ID cut to the limit, at the start of an escape if the limit
// falls inside one, and marked with "*".
std::string within_limit(std::string escaped) {
    if (escaped.size() <= kSheetCodeIdLimit)
        return escaped;
    size_t cut = kSheetCodeIdLimit;
    for (size_t back = 1; back <= 2 && cut >= back; ++back)
        if (escaped[cut - back] == '%')
            cut -= back;
    escaped.resize(cut);
    return escaped + "*";
}

// The record's words name an ID after a fixed word ("project ") or within a
// list's field ("SRS A 1500 ..."); each is cut on its own.
std::string head_within_limit(const std::string& head) {
    const std::string_view project_word = "; project ";
    const size_t at = head.rfind(project_word);
    if (at == std::string::npos)
        return head;
    const size_t id_at = at + project_word.size();
    return head.substr(0, id_at) + within_limit(head.substr(id_at));
}

std::string list_within_limit(const std::string& list) {
    const size_t id_at = list.find(' ') + 1;
    const size_t id_end = list.find(' ', id_at);
    return list.substr(0, id_at) + within_limit(list.substr(id_at, id_end - id_at)) +
           list.substr(id_end);
}

std::string hex8(uint32_t value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (int k = 7; k >= 0; --k, value >>= 4)
        text[static_cast<size_t>(k)] = kHex[value & 15];
    return text;
}

} // namespace

std::string sheet_code_text(const DocumentRequest& request, const ListParameters& list,
                            int64_t page, int64_t pages, const TextPage& sheet) {
    uLong crc = crc32(0L, Z_NULL, 0);
    bool first = true;
    for (const std::string& line : text_page_lines(sheet)) {
        if (!first)
            crc = crc32(crc, reinterpret_cast<const Bytef*>("\n"), 1);
        first = false;
        // A line is far shorter than zlib's 32-bit length.
        crc =
            crc32(crc, reinterpret_cast<const Bytef*>(line.data()), static_cast<uInt>(line.size()));
    }
    return head_within_limit(pdf_record_head_text(request)) + kPdfRecordSeparator +
           list_within_limit(pdf_record_list_text(list)) + kPdfRecordSeparator + "page " +
           std::to_string(page) + " of " + std::to_string(pages) + kPdfRecordSeparator + "text " +
           hex8(static_cast<uint32_t>(crc));
}

SheetCodeModules sheet_code_modules(std::string_view text) {
    using qrcodegen::QrCode;
    using qrcodegen::QrSegment;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const std::vector<QrSegment> segments{QrSegment::makeBytes(bytes)};
    // The text is bounded (kSheetCodeIdLimit), so it always fits version 40.
    const QrCode code = QrCode::encodeSegments(segments, QrCode::Ecc::MEDIUM, QrCode::MIN_VERSION,
                                               QrCode::MAX_VERSION, 0, false);
    SheetCodeModules modules;
    modules.size = code.getSize();
    modules.dark.resize(static_cast<size_t>(modules.size) * modules.size);
    for (int y = 0; y < modules.size; ++y)
        for (int x = 0; x < modules.size; ++x)
            modules.dark[static_cast<size_t>(y) * modules.size + x] = code.getModule(x, y);
    return modules;
}

SheetCodePlace sheet_code_place(const PdfGeometry& geometry, int size) {
    const SheetRect block = pdf_text_block(geometry);
    const double right = geometry.sheet_width - kPdfSmallestMargin;
    const double bottom = geometry.sheet_height - kPdfSmallestMargin;
    // In thousandths of a point, as the form writes lengths, so the modules
    // meet exactly.
    const double room = (right - block.right) / (size + kSheetCodeQuietModules);
    SheetCodePlace place;
    place.module = std::floor(std::min(kSheetCodeLargestModule, room) * 1000) / 1000;
    const double side = place.module * size;
    place.symbol = {right - side, bottom - side, right, bottom};
    return place;
}
