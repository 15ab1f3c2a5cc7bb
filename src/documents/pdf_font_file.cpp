#include "documents/pdf_font_file.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <mutex>

#include "documents/pdf_font.h"

namespace {

struct PinnedFile {
    const char* name;
    size_t size;
    uint64_t fnv1a; // 64-bit FNV-1a of the whole file
};

const PinnedFile kRegular{"LiberationMono-Regular.ttf", 108172, 0x4e3e6b4cefe42aabULL};
const PinnedFile kBold{"LiberationMono-Bold.ttf", 105460, 0x1225a54e0139d2a9ULL};

uint64_t fnv1a(const std::vector<unsigned char>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// FreeType reads from memory here: its own file reading takes narrow paths,
// which cannot name every folder a Windows user may install into.
struct LoadedFace {
    std::vector<unsigned char> bytes;
    FT_Face face = nullptr;
};

void release_face(void* data) {
    auto* loaded = static_cast<LoadedFace*>(data);
    FT_Done_Face(loaded->face);
    delete loaded;
}

const cairo_user_data_key_t kLoadedFaceKey{};

// One FreeType library for the process; cairo's faces keep using it until
// the program ends.
FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

} // namespace

const char* pdf_font_file_name(bool bold) {
    return (bold ? kBold : kRegular).name;
}

namespace {

cairo_font_face_t* face_of_file(std::vector<unsigned char> bytes, bool bold,
                                const std::string& shown_path, std::string& error) {
    const PinnedFile& pinned = bold ? kBold : kRegular;
    if (bytes.size() != pinned.size || fnv1a(bytes) != pinned.fnv1a) {
        error = "The PDF needs Liberation Mono 1.07.4, the font of Debian's fonts-liberation, "
                "but " +
                shown_path +
                " is another version or build of it, which would print other PDF bytes; "
                "nothing was written.";
        return nullptr;
    }
    const std::string unreadable =
        "The font Liberation Mono (" + shown_path + ") could not be read; nothing was written.";
    auto* loaded = new LoadedFace{std::move(bytes), nullptr};
    // cairo linked into the program, not loaded as a library, sets its locks
    // up at its first pattern, surface or face; a FreeType face takes a lock
    // before that and would wait on one never set up.
    cairo_pattern_destroy(cairo_pattern_create_rgb(0, 0, 0));
    const FT_Library library = freetype();
    if (!library ||
        FT_New_Memory_Face(library, loaded->bytes.data(),
                           static_cast<FT_Long>(loaded->bytes.size()), 0, &loaded->face) != 0) {
        delete loaded;
        error = unreadable;
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(loaded->face, 0);
    // cairo reads the FreeType face for as long as its own face lives.
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &kLoadedFaceKey, loaded, release_face) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        release_face(loaded);
        error = unreadable;
        return nullptr;
    }
    return face;
}

} // namespace

// Each face is read once and kept for the process: every document (and
// verify, which writes one again) draws in the same face, and cairo keeps a
// face it has used for a while anyway. A file not found is looked for again
// at the next document.
cairo_font_face_t* open_pdf_font_face(bool bold, std::string& error) {
    static std::mutex mutex;
    static cairo_font_face_t* faces[2] = {nullptr, nullptr};
    const std::lock_guard<std::mutex> lock(mutex);
    cairo_font_face_t*& face = faces[bold ? 1 : 0];
    if (!face) {
        std::vector<unsigned char> bytes;
        std::string shown_path;
        if (!read_pdf_font_file(bold, bytes, shown_path, error))
            return nullptr;
        face = face_of_file(std::move(bytes), bold, shown_path, error);
        if (!face)
            return nullptr;
    }
    return cairo_font_face_reference(face);
}
