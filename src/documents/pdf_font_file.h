#pragma once

#include <string>
#include <vector>

// The one font file each face of the PDF is drawn in. A PDF embeds the font
// program it is drawn with, so another version or build of Liberation Mono
// would give the same project other PDF bytes, and verify could no longer
// prove a document by writing it again: only these exact files will do, on
// every platform (the files of Debian's fonts-liberation 1.07.4).
const char* pdf_font_file_name(bool bold);

// Where the platform keeps the font file: its bytes and its path as a
// message shows it; false with `error` saying what is missing.
bool read_pdf_font_file(bool bold, std::vector<unsigned char>& bytes, std::string& shown_path,
                        std::string& error);
