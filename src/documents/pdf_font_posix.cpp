// The PDF's font on Linux: the Liberation Mono files of Debian's
// fonts-liberation, by their path. Fontconfig would offer whichever Liberation
// Mono the machine prefers (fonts-liberation2's 2.x where it is installed),
// and each prints other PDF bytes.
#include "documents/pdf_font_file.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

const char* const kFontFolder = "/usr/share/fonts/truetype/liberation/";

} // namespace

bool read_pdf_font_file(bool bold, std::vector<unsigned char>& bytes, std::string& shown_path,
                        std::string& error) {
    shown_path = std::string(kFontFolder) + pdf_font_file_name(bold);
    std::ifstream in(shown_path, std::ios::binary);
    bytes.clear();
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        bytes.clear();
    if (bytes.empty()) {
        error = "The PDF needs the font Liberation Mono (" + shown_path +
                ", Debian package fonts-liberation), which is not installed; nothing was "
                "written.";
        return false;
    }
    return true;
}
