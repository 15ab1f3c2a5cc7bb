// The PDF's font on Linux: the Liberation Mono files of Debian's
// fonts-liberation, by their path. Fontconfig would offer whichever Liberation
// Mono the machine prefers (fonts-liberation2's 2.x where it is installed),
// and each prints other PDF bytes.
#include "documents/pdf_font.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "documents/pdf_font_file.h"

namespace {

const char* const kFontFolder = "/usr/share/fonts/truetype/liberation/";

} // namespace

cairo_font_face_t* open_pdf_font_face(bool bold, std::string& error) {
    const std::string path = std::string(kFontFolder) + pdf_font_file_name(bold);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        bytes.clear();
    if (bytes.empty()) {
        error = "The PDF needs the font Liberation Mono (" + path +
                ", Debian package fonts-liberation), which is not installed; nothing was "
                "written.";
        return nullptr;
    }
    return pdf_font_face_of_file(std::move(bytes), bold, path, error);
}
