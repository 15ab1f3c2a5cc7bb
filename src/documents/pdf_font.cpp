/*
 * Turns the two TrueType files compiled into the program into PdfFontFace records and answers
 * which glyph a character has. The first call of pdf_font_face builds both faces through
 * read_face, which reads the metrics with TrueType and the character map with characters_of, and
 * keeps them for the life of the process. PdfFontFace::glyph then answers from the ASCII array or
 * by binary search in the sorted map, with 0 for a character the face lacks.
 */
#include "documents/pdf_font.h"

#include <algorithm>
#include <stdexcept>
#include <string>

extern const unsigned char marlowen_liberation_mono_regular[];
extern const std::size_t marlowen_liberation_mono_regular_size;
extern const unsigned char marlowen_liberation_mono_bold[];
extern const std::size_t marlowen_liberation_mono_bold_size;

namespace {

// Liberation Mono's one advance, 1229 of 2048 units, which its PDFs have
// always given as 600 thousandths.
constexpr int kAdvanceUnits = 1229;

// Reads big-endian fields of a TrueType file. The files are the program's
// own and checked by hash when it is built, so a field out of place is a
// fault of the program, and stops it loudly instead of printing wrong glyphs.
class TrueType {
public:
    explicit TrueType(std::string_view bytes) : m_bytes(bytes) {}

    uint16_t u16(size_t at) const {
        need(at + 2);
        return static_cast<uint16_t>(byte(at) << 8 | byte(at + 1));
    }
    int16_t s16(size_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(size_t at) const { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }

    size_t table(const char* tag) const {
        const uint16_t count = u16(4);
        for (uint16_t k = 0; k < count; ++k) {
            // The table directory follows a 12-byte header with 16 bytes a record; the tag comes
            // first and the table's offset from the start of the file 8 bytes in.
            const size_t record = 12 + 16 * size_t{k};
            need(record + 16);
            if (m_bytes.compare(record, 4, tag) == 0)
                return u32(record + 8);
        }
        throw std::logic_error(std::string("the PDF's font has no table ") + tag);
    }

private:
    // Without the cast a byte from 0x80 up would turn negative where char is signed, and u16 would
    // join wrong values.
    unsigned byte(size_t at) const { return static_cast<unsigned char>(m_bytes[at]); }
    void need(size_t end) const {
        if (end > m_bytes.size())
            throw std::logic_error("the PDF's font file is cut short");
    }
    std::string_view m_bytes;
};

int thousandths(int units, int per_em) {
    // Rounded half away from zero, in whole numbers only.
    const int scaled = units * 1000;
    // 1229 units of 2048 give (1229000 + 1024) / 2048 = 600. A negative value is rounded by its
    // size and the sign put back, since integer division cuts towards zero.
    return scaled >= 0 ? (scaled + per_em / 2) / per_em : -((-scaled + per_em / 2) / per_em);
}

// The Windows Unicode character map (platform 3, encoding 1), format 4.
std::vector<PdfFontFace::Mapping> characters_of(const TrueType& font) {
    const size_t cmap = font.table("cmap");
    const uint16_t tables = font.u16(cmap + 2);
    size_t sub = 0;
    for (uint16_t k = 0; k < tables && sub == 0; ++k) {
        const size_t record = cmap + 4 + 8 * size_t{k};
        if (font.u16(record) == 3 && font.u16(record + 2) == 1)
            sub = cmap + font.u32(record + 4);
    }
    if (sub == 0 || font.u16(sub) != 4)
        throw std::logic_error("the PDF's font has no Unicode character map");
    const size_t segments = font.u16(sub + 6) / 2;
    // The four arrays lie one after another, two bytes a segment; the extra 2 skips a padding word
    // between the ends and the starts.
    const size_t ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                 range_offsets = deltas + 2 * segments;
    std::vector<PdfFontFace::Mapping> map;
    for (size_t s = 0; s < segments; ++s) {
        const uint16_t first = font.u16(starts + 2 * s), last = font.u16(ends + 2 * s);
        const uint16_t delta = font.u16(deltas + 2 * s);
        const size_t range_offset_at = range_offsets + 2 * s;
        const uint16_t range_offset = font.u16(range_offset_at);
        // c is wider than 16 bits so that the loop can pass a last of 0xFFFF; that code closes the
        // map and is no character.
        for (uint32_t c = first; c <= last && c != 0xFFFF; ++c) {
            uint16_t glyph;
            if (range_offset == 0) {
                // The sum wraps at 65536, as the format means it to: 0x41 with delta 0xFFE3 gives
                // glyph 0x24.
                glyph = static_cast<uint16_t>(c + delta);
            } else {
                // The offset counts from the place of its own word in the file, not from the start
                // of the table.
                glyph = font.u16(range_offset_at + range_offset + 2 * (c - first));
                if (glyph != 0)
                    glyph = static_cast<uint16_t>(glyph + delta);
            }
            if (glyph != 0)
                map.push_back({static_cast<char32_t>(c), glyph});
        }
    }
    // PdfFontFace::glyph searches by halves and needs this order; character_of in pdf_form.cpp
    // relies on it too, to find a glyph's lowest character first.
    std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    return map;
}

PdfFontFace read_face(const unsigned char* data, size_t size, bool bold) {
    PdfFontFace face;
    face.file = std::string_view(reinterpret_cast<const char*>(data), size);
    face.bold = bold;
    const TrueType font(face.file);
    const size_t head = font.table("head"), hhea = font.table("hhea"), os2 = font.table("OS/2"),
                 hmtx = font.table("hmtx"), maxp = font.table("maxp");
    const int per_em = font.u16(head + 18);
    for (int k = 0; k < 4; ++k)
        face.bbox[k] = thousandths(font.s16(head + 36 + 2 * k), per_em);
    face.ascent = thousandths(font.s16(hhea + 4), per_em);
    face.descent = thousandths(font.s16(hhea + 6), per_em);
    face.cap_height = thousandths(font.s16(os2 + 88), per_em);
    const uint16_t metrics = font.u16(hhea + 34), glyphs = font.u16(maxp + 4);
    for (uint16_t g = 0; g < glyphs; ++g) {
        // Glyphs past the last full record of hmtx share that record's advance, so the index is
        // held at metrics - 1.
        const int advance = font.u16(hmtx + 4 * size_t{std::min<uint16_t>(g, metrics - 1)});
        if (advance != kAdvanceUnits)
            face.other_widths.push_back({g, thousandths(advance, per_em)});
    }
    face.characters = characters_of(font);
    for (const auto& m : face.characters)
        if (m.code < 128)
            face.glyph_for_ascii[m.code] = m.glyph;
    return face;
}

} // namespace

uint16_t PdfFontFace::glyph(char32_t c) const {
    if (c < 128)
        return glyph_for_ascii[c];
    const auto found = std::lower_bound(characters.begin(), characters.end(), c,
                                        [](const Mapping& m, char32_t v) { return m.code < v; });
    return found != characters.end() && found->code == c ? found->glyph : 0;
}

const PdfFontFace& pdf_font_face(bool bold) {
    static const PdfFontFace regular =
        read_face(marlowen_liberation_mono_regular, marlowen_liberation_mono_regular_size, false);
    static const PdfFontFace bold_face =
        read_face(marlowen_liberation_mono_bold, marlowen_liberation_mono_bold_size, true);
    return bold ? bold_face : regular;
}

bool pdf_font_prints(char32_t c) {
    // Control characters map to nothing a reader would see as a glyph.
    return c >= 0x20 && pdf_font_face(false).glyph(c) != 0 && pdf_font_face(true).glyph(c) != 0;
}
