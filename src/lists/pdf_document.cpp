/*
 * Turns a document request into a PDF by having write_document produce RTF into a string stream
 * and drawing that text with cairo. At each progress call the RTF gathered so far is read back
 * into runs, split into pages and painted one sheet per page, then dropped, so memory holds only
 * the pages since the last call. Cairo passes the PDF bytes through a Sink to the caller's stream.
 * Both font faces are loaded before the surface exists, so a missing font is refused with nothing
 * written. A stopped run switches the sink to discard before the surface is destroyed.
 */
#include "lists/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <ctime>
#include <limits>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "common/text_encoding.h"
#include "lists/pdf_layout.h"
#include "lists/rtf_preview.h"

namespace {

const char* const kFontFamily = "Liberation Mono";
const char* const kWriteFailed =
    "The document could not be written completely (is the disk full?).";

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct FaceDeleter {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
struct ScaledFontDeleter {
    void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

// One face of the font with its glyph indices; ASCII looked up once, the
// rest as it comes.
struct PdfFont {
    std::unique_ptr<cairo_font_face_t, FaceDeleter> face;
    std::unique_ptr<cairo_scaled_font_t, ScaledFontDeleter> lookup;
    // Filled by load_font for 32 to 126; the control characters keep index 0.
    unsigned long ascii[128] = {};
    std::unordered_map<char32_t, unsigned long> others;

    // Finds the glyph index of c, whose UTF-8 form is utf8. A character that cannot be looked up
    // gets index 0, and that result is stored too, so a repeated character costs one lookup.
    unsigned long glyph(char32_t c, const std::string& utf8) {
        if (c < 128)
            return ascii[c];
        const auto found = others.find(c);
        if (found != others.end())
            return found->second;
        unsigned long index = 0;
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // With a null glyph pointer and a zero count cairo allocates the array itself, so it is
        // freed below whether or not the lookup succeeded.
        if (cairo_scaled_font_text_to_glyphs(lookup.get(), 0, 0, utf8.data(),
                                             static_cast<int>(utf8.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0)
            index = glyphs[0].index;
        cairo_glyph_free(glyphs);
        others.emplace(c, index);
        return index;
    }
};

// Fills font with the regular or bold face and its ASCII glyph indices. On failure it returns
// false with the reason in error.
bool load_font(PdfFont& font, bool bold, std::string& error) {
    const std::string name = std::string(kFontFamily) + (bold ? ":style=Bold" : ":style=Regular");
    std::unique_ptr<FcPattern, PatternDeleter> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (pattern) {
        // Fontconfig expects both substitutions to have been applied to a pattern before it is
        // matched.
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        std::unique_ptr<FcPattern, PatternDeleter> match(
            FcFontMatch(nullptr, pattern.get(), &result));
        FcChar8* family = nullptr;
        // Fontconfig offers a stand-in for a missing font; its columns would
        // not be the RTF's, so only the font itself will do.
        if (match && FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == kFontFamily)
            font.face.reset(cairo_ft_font_face_create_for_pattern(match.get()));
    }
    if (!font.face || cairo_font_face_status(font.face.get()) != CAIRO_STATUS_SUCCESS) {
        error = "The PDF needs the font Liberation Mono (Debian package fonts-liberation), "
                "which is not installed; nothing was written.";
        return false;
    }
    // The size of 10 does not affect the result: this scaled font serves only to look up glyph
    // indices, and draw sets the real size itself.
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 10, 10);
    cairo_matrix_init_identity(&identity);
    std::unique_ptr<cairo_font_options_t, void (*)(cairo_font_options_t*)> options(
        cairo_font_options_create(), cairo_font_options_destroy);
    font.lookup.reset(cairo_scaled_font_create(font.face.get(), &size, &identity, options.get()));
    char printable[96];
    for (int c = 32; c < 127; ++c)
        printable[c - 32] = static_cast<char>(c);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // Exactly 95 glyphs are required, because the copy below pairs them with characters by
    // position: 'A' is 65 and takes glyph 65 - 32 = 33.
    if (cairo_scaled_font_text_to_glyphs(font.lookup.get(), 0, 0, printable, 95, &glyphs, &count,
                                         nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS ||
        count != 95) {
        cairo_glyph_free(glyphs);
        error = "The font Liberation Mono could not be read; nothing was written.";
        return false;
    }
    for (int c = 32; c < 127; ++c)
        font.ascii[c] = glyphs[c - 32].index;
    cairo_glyph_free(glyphs);
    return true;
}

// Where the surface's bytes go: the document stream, or nowhere once the
// run has been given up (the unfinished file is thrown away anyway).
struct Sink {
    std::ostream* out;
    bool discard = false;
};

// Called by cairo whenever it has PDF bytes. A failed stream is reported as a write error, which
// cairo keeps as the surface's status; while discarding, success is reported and the bytes are
// dropped.
cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
    Sink& sink = *static_cast<Sink*>(closure);
    if (sink.discard)
        return CAIRO_STATUS_SUCCESS;
    sink.out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    return *sink.out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Decodes the UTF-8 character at s[i], leaves its bytes in utf8 and moves i past it. For C3 A9 the
// length is 2, the lead gives C3 & 1F = 3, and 3 << 6 | 29 is E9, the code point of é. A sequence
// cut off by the end of the string uses the bytes there are, and i may then lie beyond the end, so
// callers compare with < rather than !=.
char32_t next_code_point(const std::string& s, size_t& i, std::string& utf8) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    utf8.assign(s, i, length);
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length && i + k < s.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += length;
    return c;
}

// Draws laid-out pages on a cairo context. It keeps references to the geometry and both fonts,
// which must outlive it, and reuses its glyph and UTF-8 buffers from span to span.
class PdfPainter {
public:
    PdfPainter(cairo_t* cr, const PdfGeometry& geometry, PdfFont& regular, PdfFont& bold)
        : m_cr(cr), m_geometry(geometry), m_regular(regular), m_bold(bold) {}

    void page(const PdfPage& lines) {
        double baseline = m_geometry.first_baseline;
        for (const PdfLine& line : lines) {
            // Worked out per line rather than per page, so one overlong line does not narrow its
            // neighbours.
            const double condensing = pdf_line_condensing(m_geometry, line.columns);
            for (const PdfSpan& span : line.spans)
                draw(span, baseline, condensing);
            baseline += m_geometry.line_height;
        }
        cairo_show_page(m_cr);
    }

private:
    // Places each glyph by its column number, not by the font's own advance, so that columns line
    // up between lines and between bold and regular spans.
    void draw(const PdfSpan& span, double baseline, double condensing) {
        PdfFont& font = span.bold ? m_bold : m_regular;
        const double advance = m_geometry.advance * condensing;
        m_glyphs.clear();
        int column = span.column;
        for (size_t i = 0; i < span.text.size();) {
            const char32_t c = next_code_point(span.text, i, m_utf8);
            m_glyphs.push_back(
                {font.glyph(c, m_utf8), m_geometry.left + column * advance, baseline});
            ++column;
        }
        if (m_glyphs.empty())
            return;
        cairo_set_font_face(m_cr, font.face.get());
        cairo_matrix_t matrix;
        // Only the width shrinks: at size 10 and a condensing of 0.9 glyphs are 9 wide and 10
        // high, matching the narrowed advance above.
        cairo_matrix_init_scale(&matrix, m_geometry.font_size * condensing, m_geometry.font_size);
        cairo_set_font_matrix(m_cr, &matrix);
        if (span.red)
            cairo_set_source_rgb(m_cr, 1, 0, 0);
        else
            cairo_set_source_rgb(m_cr, 0, 0, 0);
        cairo_show_glyphs(m_cr, m_glyphs.data(), static_cast<int>(m_glyphs.size()));
    }

    cairo_t* m_cr;
    const PdfGeometry& m_geometry;
    PdfFont& m_regular;
    PdfFont& m_bold;
    std::vector<cairo_glyph_t> m_glyphs;
    std::string m_utf8;
};

// The time is broken down in UTC because the text ends in Z.
std::string creation_date(std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

bool pdf_form_available() {
    return true;
}

DocumentResult write_pdf_document(std::ostream& out, const DocumentRequest& request,
                                  std::string& error, const DocumentProgress& progress) {
    error = check_document(request);
    if (!error.empty())
        return DocumentResult::Refused;
    PdfFont regular, bold;
    if (!load_font(regular, false, error) || !load_font(bold, true, error))
        return DocumentResult::Refused;

    const PdfGeometry geometry = pdf_geometry(request.paper, request.options);
    // Declared before the surface and so destroyed after it; cairo may still write to the sink
    // while the surface is being destroyed.
    Sink sink{&out};
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_pdf_surface_create_for_stream(
        write_to_sink, &sink, geometry.sheet_width, geometry.sheet_height));
    // Cell text may be code page 1252; cairo takes UTF-8 only.
    const std::string title = to_utf8_lenient(request.project_id);
    if (!title.empty())
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, "Marlowen");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Marlowen");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                   creation_date(std::time(nullptr)).c_str());
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    PdfPainter painter(cr.get(), geometry, regular, bold);

    // The RTF of the pages written since the last sheet was drawn.
    std::ostringstream rtf;
    bool failed = false;
    // Draws the buffered RTF and empties the buffer, so no page is drawn twice. Returns false once
    // anything has failed, and failed stays set from then on.
    const auto draw_written_pages = [&]() {
        std::istringstream in(rtf.str());
        rtf.str("");
        const RtfPreview read = rtf_preview(in, std::numeric_limits<std::size_t>::max());
        for (const PdfPage& page : pdf_pages_from_runs(read.runs))
            painter.page(page);
        // The stream is tested as well as the context, since a write error belongs to the surface
        // and the stream.
        failed = failed || cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS || !out;
        return !failed;
    };

    DocumentRequest as_rtf = request;
    as_rtf.format = DocumentFormat::Rtf;
    // Drawing comes first, and the caller's progress is not asked after a failed draw. Without a
    // progress function the run simply goes on.
    DocumentResult result = write_document(rtf, as_rtf, error, [&](int64_t done, int64_t total) {
        return draw_written_pages() && (!progress || progress(done, total));
    });
    // Picks up whatever was written after the last progress call.
    if (result == DocumentResult::Written)
        draw_written_pages();
    // The callback's false also stops write_document when drawing fails, so its result is replaced
    // here by the real cause.
    if (failed) {
        result = DocumentResult::WriteFailed;
        error = kWriteFailed;
    }
    if (result != DocumentResult::Written) {
        // Destroying the surface on return finishes the PDF, which would otherwise still send
        // bytes to the caller's stream.
        sink.discard = true;
        return result;
    }
    // The end of the PDF is written only when the surface is finished, so its status and the
    // stream are checked after that. The painter still holds the released context and must not be
    // used from here on.
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS || !out.flush()) {
        error = kWriteFailed;
        return DocumentResult::WriteFailed;
    }
    return DocumentResult::Written;
}
