#include "documents/pdf_document.h"

#include <zlib.h>

#include <ostream>
#include <vector>

#include "documents/document.h"
#include "documents/pdf_form.h"

namespace {

// The form's pieces written to a stream, each stream's content compressed.
// One compressor serves every stream of a kind: setting one up takes a
// quarter of a megabyte each time. The sheets' text, most of a large
// document, is compressed for speed (the file is a sixth larger than at
// zlib's default, and written in two thirds of the time); the fonts and
// maps, written once, for size.
class PdfFile : public PdfPieces {
public:
    PdfFile(std::ostream& out, int level) : m_out(out) {
        m_ready = deflateInit(&m_zlib[0], level < 0 ? Z_DEFAULT_COMPRESSION : level) == Z_OK;
        m_ready = deflateInit(&m_zlib[1], level < 0 ? Z_BEST_SPEED : level) == Z_OK && m_ready;
    }
    ~PdfFile() override {
        deflateEnd(&m_zlib[0]);
        deflateEnd(&m_zlib[1]);
    }
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    bool ready() const { return m_ready; }

    bool bytes(std::string_view text) override {
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
        m_position += text.size();
        return static_cast<bool>(m_out);
    }

    bool stream(std::string_view dictionary, std::string_view content,
                const PdfStreamPlace& place) override {
        if (!compress(m_zlib[place.sheet > 0 ? 1 : 0], content))
            return false;
        std::string head = "<< /Length " + std::to_string(m_compressed.size());
        head += dictionary;
        head += ">>\nstream\n";
        return bytes(head) &&
               bytes(std::string_view(reinterpret_cast<const char*>(m_compressed.data()),
                                      m_compressed.size())) &&
               bytes("\nendstream\nendobj\n");
    }

    uint64_t position() const override { return m_position; }

private:
    bool compress(z_stream& zlib, std::string_view content) {
        if (deflateReset(&zlib) != Z_OK)
            return false;
        m_compressed.resize(deflateBound(&zlib, static_cast<uLong>(content.size())));
        zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
        zlib.avail_in = static_cast<uInt>(content.size());
        zlib.next_out = m_compressed.data();
        zlib.avail_out = static_cast<uInt>(m_compressed.size());
        if (deflate(&zlib, Z_FINISH) != Z_STREAM_END)
            return false;
        m_compressed.resize(m_compressed.size() - zlib.avail_out);
        return true;
    }

    std::ostream& m_out;
    z_stream m_zlib[2] = {}; // the fonts and maps; the sheets
    bool m_ready = false;
    std::vector<Bytef> m_compressed;
    uint64_t m_position = 0;
};

} // namespace

DocumentResult write_pdf_document_dated(std::ostream& out, const DocumentRequest& request,
                                        const PreparedDocument& prepared, std::time_t created,
                                        std::string& error, const DocumentProgress& progress,
                                        int level) {
    PdfFile file(out, level);
    bool cancelled = false;
    const bool whole =
        file.ready() && write_pdf_form(file, request, prepared, created, progress, cancelled);
    if (cancelled)
        return DocumentResult::Cancelled;
    if (!whole || !out.flush()) {
        error = kDocumentWriteFailed;
        return DocumentResult::WriteFailed;
    }
    return DocumentResult::Written;
}

DocumentResult write_pdf_document(std::ostream& out, const DocumentRequest& request,
                                  const PreparedDocument& prepared, std::string& error,
                                  const DocumentProgress& progress) {
    return write_pdf_document_dated(out, request, prepared, std::time(nullptr), error, progress);
}
