#include "documents/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <ctime>
#include <memory>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text_encoding.h"
#include "documents/page_lines.h"
#include "documents/pdf_font.h"
#include "documents/pdf_layout.h"
#include "documents/pdf_record.h"

namespace {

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

// One face of the font with its glyph indices; ASCII looked up once, the
// rest as it comes.
struct PdfFont {
    std::unique_ptr<cairo_font_face_t, FaceDeleter> face;
    std::unique_ptr<cairo_scaled_font_t, ScaledFontDeleter> lookup;
    unsigned long ascii[128] = {};
    std::unordered_map<char32_t, unsigned long> others;

    unsigned long glyph(char32_t c, std::string_view utf8) {
        if (c < 128)
            return ascii[c];
        const auto found = others.find(c);
        if (found != others.end())
            return found->second;
        unsigned long index = 0;
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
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

bool load_font(PdfFont& font, bool bold, std::string& error) {
    font.face.reset(open_pdf_font_face(bold, error));
    if (!font.face)
        return false;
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
struct StreamTarget {
    std::ostream* out;
    bool discard = false;
};

cairo_status_t write_to_stream(void* closure, const unsigned char* data, unsigned int length) {
    StreamTarget& target = *static_cast<StreamTarget*>(closure);
    if (target.discard)
        return CAIRO_STATUS_SUCCESS;
    target.out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    return *target.out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Draws sheets of text lines. cairo turns each show_glyphs call into
// operators of its own, so a sheet is drawn in as few calls as it has
// styles: every glyph of one style in one run, blanks left out (they leave
// no ink, and their place is kept by the glyphs' positions).
class PdfPainter {
public:
    PdfPainter(cairo_t* cr, const PdfGeometry& geometry, PdfFont& regular, PdfFont& bold)
        : m_cr(cr), m_geometry(geometry), m_regular(regular), m_bold(bold) {}

    void sheet(const TextPage& lines) {
        for (auto& run : m_runs)
            run.clear();
        double baseline = m_geometry.first_baseline;
        for (const TextLine& line : lines) {
            const double condensing = pdf_line_condensing(m_geometry, line.columns);
            if (condensing < 1) {
                // A line too long for the sheet is narrowed on its own.
                for (auto& run : m_condensed)
                    run.clear();
                for (const TextSpan& span : line.spans)
                    place(span, baseline, condensing, m_condensed);
                show(m_condensed, condensing);
            } else {
                for (const TextSpan& span : line.spans)
                    place(span, baseline, 1.0, m_runs);
            }
            baseline += m_geometry.line_height;
        }
        show(m_runs, 1.0);
        cairo_show_page(m_cr);
    }

private:
    // Regular, bold, bold red.
    using Runs = std::array<std::vector<cairo_glyph_t>, 3>;

    static size_t style_of(const TextSpan& span) { return span.red ? 2 : span.bold ? 1 : 0; }

    void place(const TextSpan& span, double baseline, double condensing, Runs& runs) {
        PdfFont& font = span.bold ? m_bold : m_regular;
        std::vector<cairo_glyph_t>& run = runs[style_of(span)];
        const double advance = m_geometry.advance * condensing;
        int column = span.column;
        for (size_t i = 0; i < span.text.size(); ++column) {
            const size_t at = i;
            const char32_t c = next_utf8_code_point(span.text, i);
            if (c == ' ')
                continue;
            run.push_back({font.glyph(c, std::string_view(span.text).substr(at, i - at)),
                           m_geometry.left + column * advance, baseline});
        }
    }

    void show(const Runs& runs, double condensing) {
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, m_geometry.font_size * condensing, m_geometry.font_size);
        for (size_t style = 0; style < runs.size(); ++style) {
            const std::vector<cairo_glyph_t>& run = runs[style];
            if (run.empty())
                continue;
            cairo_set_font_face(m_cr, (style == 0 ? m_regular : m_bold).face.get());
            cairo_set_font_matrix(m_cr, &matrix);
            if (style == 2)
                cairo_set_source_rgb(m_cr, 1, 0, 0);
            else
                cairo_set_source_rgb(m_cr, 0, 0, 0);
            cairo_show_glyphs(m_cr, run.data(), static_cast<int>(run.size()));
        }
    }

    cairo_t* m_cr;
    const PdfGeometry& m_geometry;
    PdfFont& m_regular;
    PdfFont& m_bold;
    Runs m_runs;
    Runs m_condensed;
};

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

std::string pdf_library() {
    return std::string("cairo ") + cairo_version_string();
}

namespace {

DocumentResult write_pdf(std::ostream& out, const DocumentRequest& request,
                         const PreparedDocument& prepared, std::time_t created, std::string& error,
                         const DocumentProgress& progress, const PdfSheetWritten& sheet_written) {
    int64_t sheet_count = 0;
    PdfFont regular, bold;
    if (!load_font(regular, false, error) || !load_font(bold, true, error))
        return DocumentResult::Refused;

    const PdfGeometry geometry = pdf_geometry(request.options);
    StreamTarget target{&out};
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_pdf_surface_create_for_stream(
        write_to_stream, &target, geometry.sheet_width, geometry.sheet_height));
    // Cell text may be code page 1252; cairo takes UTF-8 only.
    const std::string title = to_utf8_lenient(request.project_id);
    if (!title.empty())
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, "Marlowen");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Marlowen");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_KEYWORDS,
                                   pdf_record_text(request, prepared).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                   creation_date(created).c_str());
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    PdfPainter painter(cr.get(), geometry, regular, bold);

    bool failed = false;
    PageLinesSink sheets([&](const TextPage& sheet) {
        painter.sheet(sheet);
        if (sheet_written)
            sheet_written(++sheet_count);
        failed = cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS || !out;
        return !failed;
    });
    bool cancelled = false;
    const bool whole =
        write_document_pages(sheets, request, prepared, progress, cancelled) && sheets.finish();
    if (cancelled) {
        target.discard = true;
        return DocumentResult::Cancelled;
    }
    if (!whole || failed) {
        target.discard = true;
        error = kWriteFailed;
        return DocumentResult::WriteFailed;
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS || !out.flush()) {
        error = kWriteFailed;
        return DocumentResult::WriteFailed;
    }
    return DocumentResult::Written;
}

} // namespace

DocumentResult write_pdf_document(std::ostream& out, const DocumentRequest& request,
                                  const PreparedDocument& prepared, std::string& error,
                                  const DocumentProgress& progress) {
    return write_pdf(out, request, prepared, std::time(nullptr), error, progress, {});
}

DocumentResult write_pdf_document_dated(std::ostream& out, const DocumentRequest& request,
                                        const PreparedDocument& prepared, std::time_t created,
                                        std::string& error, const PdfSheetWritten& sheet_written) {
    return write_pdf(out, request, prepared, created, error, {}, sheet_written);
}
