/*
 * Writes the text of the QR code on a sheet, reads such a text back, and works out the symbol's
 * modules and its place on the sheet. The text joins the PDF record's head, one list's field, the
 * page number and a checksum of the sheet's lines. Reading splits it at the same separator, checks
 * the code's own fields and hands the others to the record's reader. The symbol stands at the
 * lower right and is raised or shrunk until it clears the text.
 */
#include "documents/sheet_code.h"

#include <qrcodegen/qrcodegen.hpp>
#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "documents/pdf_form.h"
#include "documents/pdf_record.h"

namespace {

// An escaped ID cut to the limit after its last whole character (never
// inside an escape, nor between the bytes of one UTF-8 character), and
// marked with "*".
std::string within_limit(std::string escaped) {
    if (escaped.size() <= kSheetCodeIdLimit)
        return escaped;
    // True when position k holds an escape from %80 to %BF, a later byte of a UTF-8 character.
    // With a limit of 5, "AB%C3%A9" could be cut after %C3, but %A9 continues that character, so
    // the result is "AB*".
    const auto continues = [&](size_t k) {
        return k + 1 < escaped.size() && escaped[k] == '%' &&
               std::string_view("89AB").find(escaped[k + 1]) != std::string_view::npos;
    };
    size_t cut = 0;
    for (size_t k = 0; k < escaped.size();) {
        const size_t token = escaped[k] == '%' ? 3 : 1;
        if (k + token > kSheetCodeIdLimit)
            break;
        k += token;
        if (!continues(k))
            cut = k;
    }
    // The mark comes on top of the limit, so a cut ID can be one character longer than
    // kSheetCodeIdLimit.
    escaped.resize(cut);
    return escaped + "*";
}

// The record's words name an ID after a fixed word ("project ") or within a
// list's field ("SRS A 1500 ..."); each is cut on its own.
std::string head_within_limit(const std::string& head) {
    const std::string_view project_word = "; project ";
    // Everything after the last such word is taken as the ID, so the project has to be the head's
    // final field.
    const size_t at = head.rfind(project_word);
    if (at == std::string::npos)
        return head;
    const size_t id_at = at + project_word.size();
    return head.substr(0, id_at) + within_limit(head.substr(id_at));
}

std::string list_within_limit(const std::string& list) {
    // The ID is the second word: in "SRS A 1500" it runs from 4 to 5. A blank must follow it, as
    // substr throws when id_end is npos.
    const size_t id_at = list.find(' ') + 1;
    const size_t id_end = list.find(' ', id_at);
    return list.substr(0, id_at) + within_limit(list.substr(id_at, id_end - id_at)) +
           list.substr(id_end);
}

std::string hex8(uint32_t value) {
    static const char kHex[] = "0123456789ABCDEF";
    // Filled from the right, so small values keep their leading zeros: 0x1F gives 0000001F. The
    // reader relies on this fixed width.
    std::string text(8, '0');
    for (int k = 7; k >= 0; --k, value >>= 4)
        text[static_cast<size_t>(k)] = kHex[value & 15];
    return text;
}

} // namespace

uint32_t sheet_text_digest(const TextPage& sheet) {
    // The first line is left out of the checksum. The line feed between lines makes their division
    // count, so "ab", "c" and "a", "bc" differ.
    const std::vector<std::string> lines = text_page_lines(sheet);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t k = 1; k < lines.size(); ++k) {
        if (k > 1)
            crc = crc32(crc, reinterpret_cast<const Bytef*>("\n"), 1);
        // A line is far shorter than zlib's 32-bit length.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(lines[k].data()),
                    static_cast<uInt>(lines[k].size()));
    }
    return static_cast<uint32_t>(crc);
}

std::string sheet_code_text(const DocumentRequest& request, const ListParameters& list,
                            int64_t page, int64_t pages, const TextPage& sheet) {
    // read_sheet_code_text finds these fields by their position, so their order and number must
    // change in both functions together.
    return head_within_limit(pdf_record_head_text(request)) + kPdfRecordSeparator +
           list_within_limit(pdf_record_list_text(list)) + kPdfRecordSeparator + "page " +
           std::to_string(page) + " of " + std::to_string(pages) + kPdfRecordSeparator + "text " +
           hex8(sheet_text_digest(sheet));
}

namespace {

// A figure of the code's own fields: digits alone, no leading zero.
bool code_number(std::string_view text, int64_t& value) {
    // Eighteen digits always fit in 64 bits, so the sum below cannot overflow. "0" is accepted,
    // "07" is not.
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0'))
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// An ID's escaped text without its cut mark; true when it had one.
bool take_cut_mark(std::string& field, size_t id_end) {
    // id_end is one past the ID's last character. A failed find passes npos, which the size test
    // turns into false.
    if (id_end == 0 || id_end > field.size() || field[id_end - 1] != '*')
        return false;
    field.erase(id_end - 1, 1);
    return true;
}

} // namespace

bool read_sheet_code_text(std::string_view text, SheetCodeText& code, std::string& error) {
    // Later steps fill `code` as they go, so after a false return it may hold some values and
    // should not be used.
    code = SheetCodeText{};
    const std::string separator = kPdfRecordSeparator;
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
        const size_t end = text.find(separator, at);
        fields.emplace_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos)
            break;
        at = end + separator.size();
    }
    // The record's nine fields of the head, one list, its page and its text.
    if (fields.size() != 12 || fields[0].rfind("Marlowen form ", 0) != 0) {
        error = "it is not a code Marlowen writes on its sheets";
        return false;
    }
    const std::string& page = fields[10];
    const std::string& digest = fields[11];
    const size_t of = page.find(" of ");
    int64_t digest_value = 0;
    // The prefix is tested first, so that substr(5) stays within the field. In "page 3 of 12" the
    // " of " stands at 6, which leaves "3" and "12". The digest's 13 characters are "text " and
    // eight hex digits.
    if (page.rfind("page ", 0) != 0 || of == std::string::npos ||
        !code_number(std::string_view(page).substr(5, of - 5), code.page) ||
        !code_number(std::string_view(page).substr(of + 4), code.pages) ||
        digest.rfind("text ", 0) != 0 || digest.size() != 13) {
        error = "its page or text is not written as Marlowen writes them";
        return false;
    }
    // Only capital letters count as hex digits, as hex8 writes them.
    for (size_t k = 5; k < digest.size(); ++k) {
        const char c = digest[k];
        const int nibble = c >= '0' && c <= '9'   ? c - '0'
                           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (nibble < 0) {
            error = "its text's digest is not written as Marlowen writes it";
            return false;
        }
        digest_value = digest_value * 16 + nibble;
    }
    // Eight hex digits are 32 bits, so the cast loses nothing.
    code.digest = static_cast<uint32_t>(digest_value);
    code.ids_cut = take_cut_mark(fields[8], fields[8].size());
    // The call stands before the || on purpose: the other way round, a mark found on the project
    // ID would leave the list ID's mark in place. The nested find gives the second blank, where
    // the list's ID ends.
    code.ids_cut =
        take_cut_mark(fields[9], fields[9].find(' ', fields[9].find(' ') + 1)) || code.ids_cut;
    // The first ten fields, now without marks, are joined again into a record. Its reader sees a
    // cut ID as an ordinary shorter one, so ids_cut is the caller's sign that an ID may be only a
    // beginning.
    std::string record;
    for (size_t k = 0; k < 10; ++k)
        record += (k ? separator : std::string()) + fields[k];
    PdfRecord read;
    if (!read_pdf_record(record, read, error))
        return false;
    if (read.form < kPdfFormWithSheetCode) {
        error = "it names " + read.program + ", whose sheets carry no code";
        return false;
    }
    code.form = read.form;
    code.request = std::move(read.request);
    return true;
}

SheetCodeModules sheet_code_modules(std::string_view text) {
    using qrcodegen::QrCode;
    using qrcodegen::QrSegment;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Byte mode takes the text as it is. In the call below, the library picks the smallest version
    // that fits, while mask 0 is fixed and the correction level stays at medium even where a
    // higher one would fit.
    const std::vector<QrSegment> segments{QrSegment::makeBytes(bytes)};
    // The text is bounded (kSheetCodeIdLimit), so it always fits version 40.
    const QrCode code = QrCode::encodeSegments(segments, QrCode::Ecc::MEDIUM, QrCode::MIN_VERSION,
                                               QrCode::MAX_VERSION, 0, false);
    SheetCodeModules modules;
    modules.size = code.getSize();
    // Stored row by row, so module (x, y) is at y * size + x.
    modules.dark.resize(static_cast<size_t>(modules.size) * modules.size);
    for (int y = 0; y < modules.size; ++y)
        for (int x = 0; x < modules.size; ++x)
            modules.dark[static_cast<size_t>(y) * modules.size + x] = code.getModule(x, y);
    return modules;
}

// Joins neighbouring dark modules of a row so that each stretch is drawn as one rectangle. The end
// is exclusive: dark modules 2, 3 and 4 of row y give {y, 2, 5}.
std::vector<SheetCodeRun> sheet_code_runs(const SheetCodeModules& code) {
    std::vector<SheetCodeRun> runs;
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size;) {
            if (!code.at(x, y)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < code.size && code.at(end, y))
                ++end;
            runs.push_back({y, x, end});
            x = end;
        }
    return runs;
}

SheetCodePlace sheet_code_place(const PdfGeometry& geometry, int size, const TextPage& sheet) {
    const SheetRect block = pdf_text_block(geometry);
    const double right = geometry.sheet_width - kPdfSmallestMargin;
    const double lowest = geometry.sheet_height - kPdfSmallestMargin;
    // The widest module with which the code and a quiet zone on its left fit beside the text
    // block.
    const double room = (right - block.right) / (size + kSheetCodeQuietModules);
    // In thousandths of a point, as the form writes lengths, so the modules
    // meet exactly.
    double module = std::floor(std::min(kSheetCodeLargestModule, room) * 1000) / 1000;
    // Each round tries one module size and halves it if the code finds no room. The 0.01 bound
    // ends the loop even on a full sheet, and the place returned then may lie above the top
    // margin.
    while (true) {
        const double side = module * size;
        const double quiet = module * kSheetCodeQuietModules;
        // The lines reaching into the code's column with its quiet zone,
        // each as the band of the sheet it takes.
        std::vector<std::pair<double, double>> bands;
        double baseline = geometry.first_baseline;
        for (const TextLine& line : sheet) {
            // Where the line ends on the sheet, with long lines condensed as they are when drawn.
            const double reach = geometry.left + line.columns * geometry.advance *
                                                     pdf_line_condensing(geometry, line.columns);
            if (!line.spans.empty() && reach > right - side - quiet)
                bands.emplace_back(baseline - kPdfFontAscent * geometry.font_size - quiet,
                                   baseline + kPdfFontDescent * geometry.font_size + quiet);
            // Blank and short lines take no band but still move the baseline down.
            baseline += geometry.line_height;
        }
        // From the bottom up: each band the code would cross lifts it above.
        std::sort(bands.begin(), bands.end(),
                  [](const auto& a, const auto& b) { return a.second > b.second; });
        // Distances grow downwards. With a side of 60 and a bottom of 800, a band from 730 to 745
        // lifts the bottom to 730; the next, from 660 to 675, now reaches past 670 and lifts it to
        // 660. One pass is enough only because the bands come lowest first.
        double bottom = lowest;
        for (const auto& [top, below] : bands)
            if (below > bottom - side && top < bottom)
                bottom = top;
        if (bottom - side >= kPdfSmallestMargin || module < 0.01) {
            SheetCodePlace place;
            place.module = module;
            place.symbol = {right - side, bottom - side, right, bottom};
            return place;
        }
        module = std::floor(module / 2 * 1000) / 1000;
    }
}
