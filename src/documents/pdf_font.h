#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The PDF's font: Liberation Mono 1.07.4, regular and bold, compiled into the
// program (fonts/ in the source tree). A PDF embeds these exact files whole,
// so what a sheet prints never depends on the fonts a machine has installed.

struct PdfFontFace {
    std::string_view file; // the TrueType file's bytes
    bool bold = false;
    // From the file's own tables, in thousandths of an em as a PDF gives them.
    int bbox[4] = {};
    int ascent = 0;
    int descent = 0;
    int cap_height = 0;
    // Each character's glyph number (0: none), for the characters the face
    // holds, ascending; and the glyphs whose width is not the face's one
    // advance (600), with their widths.
    struct Mapping {
        char32_t code;
        uint16_t glyph;
    };
    std::vector<Mapping> characters;
    struct OtherWidth {
        uint16_t glyph;
        int width;
    };
    std::vector<OtherWidth> other_widths;
    uint16_t glyph_for_ascii[128] = {};

    uint16_t glyph(char32_t c) const;
};

// The face, read from its compiled-in file once.
const PdfFontFace& pdf_font_face(bool bold);

// Whether both faces have a glyph for the character. Where one has none a
// box stands in the character's place on the sheet, so two IDs that differ
// only there print the same: the PDF refuses such an ID.
bool pdf_font_prints(char32_t c);
