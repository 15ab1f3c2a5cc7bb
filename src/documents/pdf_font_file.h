#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// The one font file each face of the PDF is drawn in. A PDF embeds the font
// program it is drawn with, so another version or build of Liberation Mono
// would give the same project other PDF bytes, and verify could no longer
// prove a document by writing it again: only these exact files will do, on
// every platform (the files of Debian's fonts-liberation 1.07.4).
const char* pdf_font_file_name(bool bold);

// A cairo face of the font file's bytes, read from `shown_path`; nullptr with
// `error` set when the bytes are not the exact file the PDF is drawn in, or
// cannot be read as a font.
cairo_font_face_t* pdf_font_face_of_file(std::vector<unsigned char> bytes, bool bold,
                                         const std::string& shown_path, std::string& error);
