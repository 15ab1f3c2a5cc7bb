#pragma once

// Whether the PDF's font has a glyph for the character. Where it has none a
// box stands in the character's place on the sheet, so two IDs that differ
// only there print the same: the PDF refuses such an ID.
bool pdf_font_prints(char32_t c);
