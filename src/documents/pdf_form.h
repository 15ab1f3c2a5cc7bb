#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "documents/document.h"

// Marlowen's own PDF form. A form is a frozen way of writing a document:
// every byte of a form-1 PDF follows from the record it carries (seed,
// options, lists) and its creation date, except the compressed bytes of its
// streams, which follow from the compressor. A later Marlowen writes form 1
// again byte for byte, so it proves today's PDFs; a change to what a PDF
// holds is a new form, and the old one stays as it is.
//
// Form 1: the header; the catalog (object 1); the document information
// (object 3) with the record; the two faces of Liberation Mono, each a
// Type0 font with Identity-H codes (glyph numbers), its CIDFontType2, its
// descriptor, the TrueType file whole and a ToUnicode map (objects 4-8 and
// 9-13); then per sheet its content stream and its page; then the page tree
// (object 2), the cross-reference table and the trailer. Every stream is
// Flate-compressed. A content stream is "BT", one stream line per text line
// of the sheet (an empty one for a blank line), and "ET".
//
// Form 2 is form 1 with a code on every sheet: after "ET", a QR code in the
// sheet's bottom-right margin naming the page (sheet_code.h), drawn as
// "q 0 g", one line of "x y w h re" per row of the code holding dark
// modules, "f Q". A request without the code is written in form 1.
constexpr int kPdfFormWithSheetCode = 2;
// The latest form this Marlowen writes and proves; it proves every earlier one.
constexpr int kPdfForm = kPdfFormWithSheetCode;

// The form a PDF of these options is written in.
constexpr int pdf_form_of(const OutputOptions& options) {
    return options.sheet_code ? kPdfFormWithSheetCode : 1;
}

// What a stream is, to name the place of a difference.
struct PdfStreamPlace {
    int sheet = 0;         // 1-based sheet of a content stream; 0 for any other
    const char* what = ""; // what the stream holds, e.g. "the regular font's file"
};

// Where the form's pieces go, in the order of the file: to a file (the
// writer) or against a document (the proof).
class PdfPieces {
public:
    virtual ~PdfPieces() = default;
    // Bytes the form fixes.
    virtual bool bytes(std::string_view text) = 0;
    // A stream object's body after "N 0 obj\n": "<< /Length L" `dictionary`
    // ">>\nstream\n", the compressed `content`, "\nendstream\nendobj\n".
    virtual bool stream(std::string_view dictionary, std::string_view content,
                        const PdfStreamPlace& place) = 0;
    // Where the next byte goes in the file.
    virtual uint64_t position() const = 0;
};

// The sheet (1-based) whose content stream or page is object `number` of a
// form-1 PDF; 0 for the document's own objects.
int pdf_sheet_of_object(int number);

// The record's form name, "Marlowen form 1", that a PDF's record begins with.
std::string pdf_form_name(int form);

// Hands the whole PDF of a prepared request to `pieces`, dated `created`.
// Stops when `pieces` or `progress` says so; `cancelled` tells which.
bool write_pdf_form(PdfPieces& pieces, const DocumentRequest& request,
                    const PreparedDocument& prepared, std::time_t created,
                    const DocumentProgress& progress, bool& cancelled);

// The document information's date of `created`, "D:YYYYMMDDHHMMSSZ"; and
// back, false when the text is not such a date.
std::string pdf_date(std::time_t created);
bool read_pdf_date(std::string_view text, std::time_t& created);

// The text a content stream's line draws, as UTF-8 (glyphs taken back to
// characters through the faces' maps); false when the line is not drawn as
// form 1 draws text.
bool pdf_line_text(std::string_view stream_line, std::string& text);
