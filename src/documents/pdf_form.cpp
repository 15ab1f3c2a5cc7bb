/*
 * Writes a document as a PDF file, piece by piece through PdfPieces, and reads back dates and
 * lines of text in the form written here. write_pdf_form sends the header, catalog, information
 * and fonts, hands the laid-out pages one by one to FormWriter::sheet, and ends with
 * FormWriter::finish. Object numbers follow from a fixed scheme, so an object can be referred to
 * before it is written. FormWriter::begin notes where an object starts, and finish turns those
 * positions into the cross-reference table, so it must run last.
 */
#include "documents/pdf_form.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/text_encoding.h"
#include "documents/document_sheets.h"
#include "documents/page_lines.h"
#include "documents/pdf_font.h"
#include "documents/pdf_layout.h"
#include "documents/pdf_record.h"
#include "documents/sheet_code.h"

namespace {

constexpr int kCatalog = 1, kPageTree = 2, kInformation = 3, kFirstFontObject = 4;
// The regular face takes objects 4 to 8 and the bold one 9 to 13, so sheets start at 14, with two
// objects a sheet. The page dictionary in FormWriter::sheet and the trailer spell some of these
// numbers out as text and must change with them.
constexpr int kObjectsPerFace = 5, kFirstSheetObject = kFirstFontObject + 2 * kObjectsPerFace;

// The header's second line marks the file as binary for programs that look.
constexpr std::string_view kHeader = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";

// Lengths in points with at most three decimals, trailing zeros dropped:
// whole thousandths are the same on every machine that rounds as IEEE does.
void append_fixed(std::string& out, long long parts, long long per_unit) {
    // The sign is written apart because the whole part may be 0: -500 parts of 1000 must give
    // -0.5, and -500 / 1000 alone would lose the minus.
    if (parts < 0) {
        out += '-';
        parts = -parts;
    }
    out += std::to_string(parts / per_unit);
    long long rest = parts % per_unit;
    if (rest == 0)
        return;
    out += '.';
    // Stops once nothing is left, which drops the trailing zeros but keeps the inner ones: 12050
    // of 1000 leaves 50, which gives 0, then 5, and so 12.05.
    for (long long unit = per_unit / 10; rest > 0; unit /= 10) {
        out += static_cast<char>('0' + rest / unit);
        rest %= unit;
    }
}

void append_number(std::string& out, double value) {
    append_fixed(out, std::llround(value * 1000), 1000);
}

// A narrowing factor, rounded down to millionths: a narrowed line never ends
// past its limit.
void append_factor(std::string& out, double factor) {
    // 0.9876549 becomes 987654 parts and prints as 0.987654, where rounding to nearest would give
    // 0.987655.
    append_fixed(out, static_cast<long long>(std::floor(factor * 1000000)), 1000000);
}

void append_hex4(std::string& out, unsigned value) {
    static const char kHex[] = "0123456789ABCDEF";
    // Writes the highest four bits first and drops what lies above 16 bits, so 0x24 gives 0024.
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 15];
}

// A glyph number as the two bytes of a literal string, escaped where a
// reader would take the byte for syntax or a line end.
struct GlyphBytes {
    // Room for the worst case, two bytes both escaped; size tells how many are in use.
    char bytes[4] = {};
    unsigned char size = 0;
};

// Glyph 40 is the bytes 00 28, and 28 is an opening parenthesis, so it is stored as 00 5C 28 with
// size 3. A bare carriage return in a literal string would be read as a line feed and name another
// glyph. pdf_line_text undoes exactly these escapes, so the two must change together.
void add_escaped(GlyphBytes& g, unsigned char byte) {
    switch (byte) {
    case '(':
    case ')':
    case '\\':
        g.bytes[g.size++] = '\\';
        g.bytes[g.size++] = static_cast<char>(byte);
        break;
    case '\n':
        g.bytes[g.size++] = '\\';
        g.bytes[g.size++] = 'n';
        break;
    case '\r':
        g.bytes[g.size++] = '\\';
        g.bytes[g.size++] = 'r';
        break;
    default:
        g.bytes[g.size++] = static_cast<char>(byte);
    }
}

GlyphBytes glyph_bytes(uint16_t glyph) {
    GlyphBytes g;
    // The high byte goes first, as the fonts' Identity-H encoding reads its two-byte codes.
    add_escaped(g, static_cast<unsigned char>(glyph >> 8));
    add_escaped(g, static_cast<unsigned char>(glyph & 0xFF));
    return g;
}

// A face with its ASCII glyphs escaped beforehand, so FormWriter::glyphs can copy them without a
// lookup. The pointer stays good because pdf_font_face returns faces that live as long as the
// process.
struct FaceCodes {
    const PdfFontFace* face;
    std::array<GlyphBytes, 128> ascii;
};

FaceCodes face_codes(bool bold) {
    FaceCodes codes{&pdf_font_face(bold), {}};
    for (char32_t c = 0; c < 128; ++c)
        codes.ascii[c] = glyph_bytes(codes.face->glyph(c));
    return codes;
}

std::string font_name(const PdfFontFace& face) {
    return face.bold ? "/LiberationMono-Bold" : "/LiberationMono";
}

std::string to_unicode_map(const PdfFontFace& face) {
    // Each glyph to the first character that maps to it.
    std::vector<std::pair<uint16_t, char32_t>> glyphs;
    for (const auto& m : face.characters)
        glyphs.emplace_back(m.glyph, m.code);
    // Pairs sort by glyph and then by character, so unique keeps the lowest character of each
    // glyph, the same choice character_of makes.
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 glyphs.end());
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 250 glyphs would go out as blocks of 100,
    // 100 and 50.
    for (size_t at = 0; at < glyphs.size(); at += 100) {
        const size_t count = std::min<size_t>(100, glyphs.size() - at);
        map += std::to_string(count) + " beginbfchar\n";
        for (size_t k = at; k < at + count; ++k) {
            map += '<';
            append_hex4(map, glyphs[k].first);
            map += "> <";
            // Four digits are enough because characters_of reads 16-bit codes and leaves out
            // 0xFFFF.
            append_hex4(map, static_cast<unsigned>(glyphs[k].second));
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /defineresource pop\nend\nend\n";
    return map;
}

std::string object_start(int number) {
    return std::to_string(number) + " 0 obj\n";
}

// The space in front lets references follow one another in a list; fonts() cuts it off where one
// comes right after a bracket.
std::string reference(int number) {
    return " " + std::to_string(number) + " 0 R";
}

// The document information's title: the project ID as UTF-16 with its mark.
std::string title_of(const std::string& project_id) {
    const std::string utf8 = to_utf8_lenient(project_id);
    std::string hex = "<FEFF";
    for (size_t i = 0; i < utf8.size();) {
        // The call moves i past the character it reads, which is why the loop has no step of its
        // own.
        char32_t c = next_utf8_code_point(utf8, i);
        if (c >= 0x10000) {
            // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, whose
            // upper part 0x3D gives D83D and whose lower ten bits 0x200 give DE00.
            c -= 0x10000;
            append_hex4(hex, 0xD800 + static_cast<unsigned>(c >> 10));
            append_hex4(hex, 0xDC00 + static_cast<unsigned>(c & 0x3FF));
        } else {
            append_hex4(hex, static_cast<unsigned>(c));
        }
    }
    return hex + ">";
}

// Which page of which list each sheet is, sheet after sheet: a list fills
// list_sheet_count sheets, a 3P list without entries none.
class SheetPlaces {
public:
    SheetPlaces(const DocumentRequest& request, const PreparedDocument& prepared)
        : m_request(request), m_prepared(prepared) {}
    // Steps to the next sheet; false past the last list.
    bool next() {
        ++m_page;
        // A loop and not a single test, because a list of no sheets leaves m_page at 1 and m_pages
        // at 0 and must be passed over at once.
        while (m_list < m_prepared.lists.size() && m_page > m_pages) {
            // The first call finds m_pages at 0 because nothing has been counted yet; without this
            // flag it would skip the first list.
            if (m_started)
                ++m_list;
            m_started = true;
            m_page = 1;
            m_pages = m_list < m_prepared.lists.size()
                          ? list_sheet_count(m_prepared.lists[m_list], m_request.options)
                          : 0;
        }
        return m_list < m_prepared.lists.size();
    }
    const ListParameters& list() const { return m_prepared.lists[m_list]; }
    int64_t page() const { return m_page; }
    int64_t pages() const { return m_pages; }

private:
    const DocumentRequest& m_request;
    const PreparedDocument& m_prepared;
    size_t m_list = 0;
    bool m_started = false;
    int64_t m_page = 0;
    int64_t m_pages = 0;
};

// The code's dark modules as filled rectangles, a run of a row each, in
// whole thousandths of a point so that neighbouring modules meet exactly.
void append_sheet_code(std::string& content, const SheetCodeModules& code,
                       const SheetCodePlace& place, double sheet_height) {
    const long long module = std::llround(place.module * 1000);
    const long long left = std::llround(place.symbol.left * 1000);
    // The place is measured down from the sheet's top while PDF measures up from its bottom, so
    // the height is turned round once here.
    const long long top = std::llround((sheet_height - place.symbol.top) * 1000);
    content += "q 0 g";
    int row = -1;
    for (const SheetCodeRun& run : sheet_code_runs(code)) {
        content += run.row != row ? '\n' : ' ';
        row = run.row;
        // A rectangle is given by its lower left corner, hence row + 1 below, and end is one past
        // the last module. With modules of 1500 thousandths, a run from 2 to 5 starts 3 points
        // from the left edge and is 4.5 points wide.
        append_fixed(content, left + run.first * module, 1000);
        content += ' ';
        append_fixed(content, top - (run.row + 1) * module, 1000);
        content += ' ';
        append_fixed(content, (run.end - run.first) * module, 1000);
        content += ' ';
        append_fixed(content, module, 1000);
        content += " re";
    }
    // One fill paints the whole set of rectangles, and Q brings back the graphics state saved by
    // q.
    content += "\nf Q\n";
}

// Numbers and writes the objects of one document. The sheet and font sizes must be set before the
// first sheet, and finish comes after the last one. It keeps references to the pieces, geometry,
// request and prepared document, which must outlive it.
class FormWriter {
public:
    FormWriter(PdfPieces& pieces, const PdfGeometry& geometry, const DocumentRequest& request,
               const PreparedDocument& prepared)
        : m_pieces(pieces), m_geometry(geometry), m_faces{face_codes(false), face_codes(true)},
          m_request(request), m_places(request, prepared) {
        m_offsets.assign(kFirstSheetObject, 0);
    }

    // The body brings its own endobj; begin supplies the opening line and notes the position.
    bool object(int number, std::string_view body) { return begin(number) && m_pieces.bytes(body); }
    bool stream(int number, std::string_view dictionary, std::string_view content,
                const PdfStreamPlace& place) {
        return begin(number) && m_pieces.stream(dictionary, content, place);
    }

    bool fonts() {
        for (int f = 0; f < 2; ++f) {
            const PdfFontFace& face = *m_faces[f].face;
            // Five objects in a row: the composite font, its descendant, the descriptor, the font
            // file and the character map. For the bold face first is 4 + 1 * 5 = 9, the number a
            // page gives for /F2.
            const int first = kFirstFontObject + f * kObjectsPerFace;
            const std::string name = font_name(face);
            std::string widths;
            // /DW 600 already covers the common advance, so just the exceptions are listed, each
            // as a glyph number and its width in brackets.
            if (!face.other_widths.empty()) {
                widths = " /W [";
                for (const auto& w : face.other_widths)
                    widths += " " + std::to_string(w.glyph) + " [" + std::to_string(w.width) + "]";
                widths += " ]";
            }
            const char* what_file = f == 0 ? "the regular font's file" : "the bold font's file";
            const char* what_map =
                f == 0 ? "the regular font's character map" : "the bold font's character map";
            // The chain stops at the first piece refused, so nothing is sent after a failure.
            if (!object(first, "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                                   " /Encoding /Identity-H /DescendantFonts [" +
                                   reference(first + 1).substr(1) + "] /ToUnicode" +
                                   reference(first + 4) + " >>\nendobj\n") ||
                !object(first + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                                       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                                       "/Supplement 0 >> /FontDescriptor" +
                                       reference(first + 2) + " /DW 600" + widths +
                                       " /CIDToGIDMap /Identity >>\nendobj\n") ||
                !object(
                    first + 2,
                    "<< /Type /FontDescriptor /FontName " + name +
                        " /FontFamily (Liberation Mono) /Flags 33 /FontBBox [" +
                        std::to_string(face.bbox[0]) + " " + std::to_string(face.bbox[1]) + " " +
                        std::to_string(face.bbox[2]) + " " + std::to_string(face.bbox[3]) +
                        "] /ItalicAngle 0 /Ascent " + std::to_string(face.ascent) + " /Descent " +
                        std::to_string(face.descent) + " /CapHeight " +
                        std::to_string(face.cap_height) + " /StemV " + (face.bold ? "120" : "80") +
                        " /FontFile2" + reference(first + 3) + " >>\nendobj\n") ||
                !stream(first + 3,
                        " /Length1 " + std::to_string(face.file.size()) + " /Filter /FlateDecode ",
                        face.file, {0, what_file}) ||
                !stream(first + 4, " /Filter /FlateDecode ", to_unicode_map(face), {0, what_map}))
                return false;
        }
        return true;
    }

    bool sheet(const TextPage& lines) {
        // Counted before use, so m_sheets is the one-based number of the sheet being written.
        ++m_sheets;
        // The buffer is refilled in place from sheet to sheet, which lets it keep the room it has
        // grown to.
        m_content.assign("BT\n");
        int font = -1; // none yet: the first span of a sheet sets font and colour
        int colour = -1;
        double baseline = m_geometry.first_baseline;
        for (const TextLine& line : lines) {
            if (!line.spans.empty()) {
                // The factor scales the text matrix sideways only, so a narrowed line keeps its
                // height.
                const double condensing = pdf_line_condensing(m_geometry, line.columns);
                append_factor(m_content, condensing);
                m_content += " 0 0 1 ";
                // The starting column shrinks with the text: at column 10, an advance of 6 and a
                // factor of 0.9, the line starts 54 points right of the margin, not 60.
                append_number(m_content, m_geometry.left + line.spans.front().column *
                                                               m_geometry.advance * condensing);
                m_content += ' ';
                append_number(m_content, m_geometry.sheet_height - baseline);
                m_content += " Tm";
                // Showing a string moves the text position to its end, so the next span needs no
                // move. Just the first span's column is used, and the spans of a line have to
                // follow on without gaps.
                for (const TextSpan& span : line.spans) {
                    const int span_font = span.bold ? 1 : 0, span_colour = span.red ? 1 : 0;
                    if (span_font != font) {
                        m_content += span_font == 0 ? " /F1 " : " /F2 ";
                        m_content += m_font_size;
                        m_content += " Tf";
                        font = span_font;
                    }
                    if (span_colour != colour) {
                        m_content += span_colour ? " 1 0 0 rg" : " 0 g";
                        colour = span_colour;
                    }
                    m_content += " (";
                    glyphs(m_faces[span_font], span.text);
                    m_content += ")Tj";
                }
            }
            // A line without spans still takes its line in the stream and its height on the sheet.
            m_content += '\n';
            baseline += m_geometry.line_height;
        }
        m_content += "ET\n";
        // next() stands first so that it steps once for each sheet, whether or not codes are asked
        // for.
        if (m_places.next() && m_request.options.sheet_code) {
            const SheetCodeModules code = sheet_code_modules(sheet_code_text(
                m_request, m_places.list(), m_places.page(), m_places.pages(), lines));
            append_sheet_code(m_content, code, sheet_code_place(m_geometry, code.size, lines),
                              m_geometry.sheet_height);
        }
        // Sheet 1 has its content in object 14 and its page in 15, sheet 2 in 16 and 17. finish
        // lists the page numbers and pdf_sheet_of_object turns a number back into its sheet, both
        // by this rule.
        const int content = kFirstSheetObject + 2 * (m_sheets - 1);
        if (!stream(content, " /Filter /FlateDecode ", m_content,
                    {static_cast<int>(m_sheets), "a sheet's text"}))
            return false;
        return object(content + 1, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + m_sheet_size +
                                       "] /Resources << /Font << /F1 4 0 R /F2 9 0 R >> >> "
                                       "/Contents" +
                                       reference(content) + " >>\nendobj\n");
    }

    bool finish() {
        // The page tree has number 2 but is written after the sheets, because their count is not
        // known earlier.
        std::string tree = "<< /Type /Pages /Count " + std::to_string(m_sheets) + " /Kids [";
        for (int64_t k = 0; k < m_sheets; ++k)
            tree += reference(kFirstSheetObject + 2 * static_cast<int>(k) + 1);
        tree += " ] >>\nendobj\n";
        if (!object(kPageTree, tree))
            return false;
        // Taken before any of the table is sent, since startxref must give the place where the
        // word xref begins.
        const uint64_t table_at = m_pieces.position();
        std::string table =
            "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
        for (size_t k = 1; k < m_offsets.size(); ++k) {
            if (!flush_table(table))
                return false;
            const std::string offset = std::to_string(m_offsets[k]);
            // Readers find an entry by its index, so each one must be 20 bytes: ten digits of
            // offset, then ten bytes ending in the line feed. An offset of 1234 becomes
            // 0000001234.
            table.append(10 - std::min<size_t>(10, offset.size()), '0');
            table += offset;
            table += " 00000 n \n";
        }
        // /Size counts entry 0 as well, so it is one more than the highest object number.
        table += "trailer\n<< /Size " + std::to_string(m_offsets.size()) +
                 " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + std::to_string(table_at) +
                 "\n%%EOF\n";
        return m_pieces.bytes(table);
    }

    void set_sheet_size(std::string size) { m_sheet_size = std::move(size); }
    void set_font_size(std::string size) { m_font_size = std::move(size); }

private:
    bool begin(int number) {
        if (static_cast<size_t>(number) >= m_offsets.size())
            m_offsets.resize(static_cast<size_t>(number) + 1);
        // The position must be noted before the opening line is sent, because the table points at
        // the object's number. Objects may come in any order, as the page tree does.
        m_offsets[static_cast<size_t>(number)] = m_pieces.position();
        return m_pieces.bytes(object_start(number));
    }

    // The table of a large document is handed over in pieces.
    bool flush_table(std::string& table) {
        if (table.size() < (1 << 16))
            return true;
        const bool taken = m_pieces.bytes(table);
        table.clear();
        return taken;
    }

    // A character takes at most four bytes in the string (two escaped), so
    // the span's room is made once and its glyphs written straight into it.
    void glyphs(const FaceCodes& codes, const std::string& text) {
        const size_t start = m_content.size();
        // A byte of text needs four bytes at most, and a character outside ASCII uses up several
        // bytes of text, so the room cannot run short.
        m_content.resize(start + 4 * text.size());
        char* out = m_content.data() + start;
        for (size_t i = 0; i < text.size();) {
            const auto byte = static_cast<unsigned char>(text[i]);
            GlyphBytes g;
            if (byte < 0x80) {
                g = codes.ascii[byte];
                ++i;
            } else {
                g = glyph_bytes(codes.face->glyph(next_utf8_code_point(text, i)));
            }
            // Four bytes are copied whatever the size; the surplus is overwritten by the next
            // glyph or cut off by the last resize, and it stays within the room made above.
            std::memcpy(out, g.bytes, 4);
            out += g.size;
        }
        m_content.resize(static_cast<size_t>(out - m_content.data()));
    }

    PdfPieces& m_pieces;
    const PdfGeometry& m_geometry;
    std::array<FaceCodes, 2> m_faces;
    const DocumentRequest& m_request;
    SheetPlaces m_places;
    // Byte position of each object by its number; entry 0 is left unused, as the table's first
    // line is fixed text.
    std::vector<uint64_t> m_offsets;
    int64_t m_sheets = 0;
    std::string m_content;
    std::string m_sheet_size;
    std::string m_font_size;
};

} // namespace

int pdf_sheet_of_object(int number) {
    // Objects 14 and 15 both give sheet 1 and 16 gives 2; the catalog, page tree, information and
    // fonts give 0.
    return number >= kFirstSheetObject ? (number - kFirstSheetObject) / 2 + 1 : 0;
}

std::string pdf_form_name(int form) {
    return "Marlowen form " + std::to_string(form);
}

std::string pdf_date(std::time_t created) {
    std::tm utc{};
#ifdef _WIN32
    // The Windows function takes the result first and the time second, the other way round from
    // gmtime_r.
    gmtime_s(&utc, &created);
#else
    gmtime_r(&created, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &utc);
    return text;
}

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so a leap day falls at the end of its year and shifts no other
    // month.
    y -= m <= 2;
    // Rounds down for years below zero too: January of year 0 counts as year -1, and (-1 - 399) /
    // 400 gives -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 has y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
    // is 0.
    return era * 146097 + doe - 719468;
}

} // namespace

bool read_pdf_date(std::string_view text, std::time_t& created) {
    // The form pdf_date writes: two characters, fourteen digits and a Z, 17 in all.
    if (text.size() != 17 || text.substr(0, 2) != "D:" || text[16] != 'Z')
        return false;
    for (size_t k = 2; k < 16; ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    const auto n = [&](size_t at, size_t length) {
        int64_t value = 0;
        for (size_t k = at; k < at + length; ++k)
            value = value * 10 + (text[k] - '0');
        return value;
    };
    const int64_t month = n(6, 2), day = n(8, 2), hour = n(10, 2), minute = n(12, 2),
                  second = n(14, 2);
    // The day is held to 31 whatever the month. 30 February 2023 passes here, counts as 2 March,
    // and is refused by the last comparison because it is written back differently. By then
    // created has been set, so it means something only when the result is true.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    created = static_cast<std::time_t>(days_from_civil(n(2, 4), month, day) * 86400 + hour * 3600 +
                                       minute * 60 + second);
    // Only a date the writer itself gives back reads as one.
    return pdf_date(created) == text;
}

bool write_pdf_form(PdfPieces& pieces, const DocumentRequest& request,
                    const PreparedDocument& prepared, std::time_t created,
                    const DocumentProgress& progress, bool& cancelled) {
    cancelled = false;
    const PdfGeometry geometry = pdf_geometry(request.options);
    // The writer refers to this geometry, so both live to the end of the function.
    FormWriter form(pieces, geometry, request, prepared);
    std::string size;
    append_number(size, geometry.sheet_width);
    size += ' ';
    append_number(size, geometry.sheet_height);
    form.set_sheet_size(size);
    std::string font_size;
    append_number(font_size, geometry.font_size);
    form.set_font_size(font_size);

    std::string information = "<< /Keywords (" + pdf_record_text(request, prepared) + ")";
    if (!request.project_id.empty())
        information += " /Title " + title_of(request.project_id);
    information += " /Author (Marlowen) /Creator (Marlowen) /Producer (" +
                   pdf_form_name(pdf_form_of(request.options)) + ") /CreationDate (" +
                   pdf_date(created) + ") >>\nendobj\n";
    // The header goes first, as a PDF must begin with it; the catalog may name the page tree at
    // once because its number is fixed.
    if (!pieces.bytes(kHeader) ||
        !form.object(kCatalog, "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n") ||
        !form.object(kInformation, information) || !form.fonts())
        return false;

    bool stopped = false;
    PageLinesSink sheets([&](const TextPage& sheet) {
        stopped = !form.sheet(sheet);
        return !stopped;
    });
    // The page tree and table follow only when the pages and the sink have both finished well,
    // since the sheet count must be final by then. A false result leaves an incomplete file
    // behind.
    if (!write_document_pages(sheets, request, prepared, progress, cancelled) || !sheets.finish())
        return false;
    return form.finish();
}

namespace {

// The character a glyph of either face stands for.
char32_t character_of(int face, uint16_t glyph) {
    // Built once from both faces, with the glyph number as index and 0 for a glyph without a
    // character.
    static const std::array<std::vector<char32_t>, 2> characters = [] {
        std::array<std::vector<char32_t>, 2> made;
        for (int f = 0; f < 2; ++f) {
            const PdfFontFace& font = pdf_font_face(f == 1);
            for (const auto& m : font.characters) {
                if (m.glyph >= made[f].size())
                    made[f].resize(m.glyph + 1u, 0);
                // The characters come in ascending order, so the first one stored is the lowest
                // and later ones do not replace it.
                if (made[f][m.glyph] == 0)
                    made[f][m.glyph] = m.code;
            }
        }
        return made;
    }();
    const auto& map = characters[static_cast<size_t>(face)];
    // A glyph that no character maps to reads as the replacement character U+FFFD.
    return glyph < map.size() && map[glyph] != 0 ? map[glyph] : 0xFFFD;
}

} // namespace

// Reads the strings of a content line and turns their glyph numbers into UTF-8. On false, text may
// already hold what earlier strings of the line gave.
bool pdf_line_text(std::string_view line, std::string& text) {
    text.clear();
    int face = 0;
    for (size_t k = 0; k < line.size();) {
        if (line.compare(k, 4, "/F1 ") == 0 || line.compare(k, 4, "/F2 ") == 0) {
            face = line[k + 2] - '1';
            k += 4;
        } else if (line[k] == '(') {
            std::string bytes;
            // An escaped character is taken together with its backslash, so an escaped closing
            // parenthesis does not end the string.
            for (++k; k < line.size() && line[k] != ')'; ++k) {
                if (line[k] == '\\') {
                    if (++k >= line.size())
                        return false;
                    bytes += line[k] == 'n' ? '\n' : line[k] == 'r' ? '\r' : line[k];
                } else {
                    bytes += line[k];
                }
            }
            // A string left open, or one with half a glyph number, makes the whole line
            // unreadable.
            if (k >= line.size() || bytes.size() % 2 != 0)
                return false;
            ++k;
            // Two bytes make a glyph, high byte first: 00 28 is glyph 40. The casts keep bytes
            // from 0x80 up from turning negative.
            for (size_t b = 0; b < bytes.size(); b += 2)
                append_utf8(text,
                            character_of(face, static_cast<uint16_t>(
                                                   static_cast<unsigned char>(bytes[b]) << 8 |
                                                   static_cast<unsigned char>(bytes[b + 1]))));
        } else {
            // Numbers and operators between the strings are passed over one character at a time.
            ++k;
        }
    }
    return true;
}
