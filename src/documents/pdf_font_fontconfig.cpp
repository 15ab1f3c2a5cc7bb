// The PDF's font where fontconfig knows the installed fonts (Linux).
#include "documents/pdf_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

const char* const kFontFamily = "Liberation Mono";

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

} // namespace

cairo_font_face_t* open_pdf_font_face(bool bold, std::string& error) {
    const std::string name = std::string(kFontFamily) + (bold ? ":style=Bold" : ":style=Regular");
    cairo_font_face_t* face = nullptr;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (pattern) {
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
            face = cairo_ft_font_face_create_for_pattern(match.get());
    }
    if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        error = "The PDF needs the font Liberation Mono (Debian package fonts-liberation), "
                "which is not installed; nothing was written.";
        return nullptr;
    }
    return face;
}
