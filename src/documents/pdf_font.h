#pragma once

#include <cairo.h>

#include <string>

// The face of Liberation Mono, regular or bold, that the PDF is drawn in: a
// new reference for the caller to destroy, or nullptr with `error` saying
// what is missing. Only the font itself will do: a stand-in would not keep
// the RTF's columns. How the font file is found is the platform's.
cairo_font_face_t* open_pdf_font_face(bool bold, std::string& error);
