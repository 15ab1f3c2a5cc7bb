// The PDF's font on Windows: the Liberation Mono files that the installer and
// the zip put beside the program, read with FreeType.
#include "documents/pdf_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

// FreeType reads from memory here: its own file reading takes narrow paths,
// which cannot name every folder a user may install into.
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

std::wstring program_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return L"";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

std::string utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                            length, nullptr, nullptr);
    return out;
}

bool read_file(const std::wstring& path, std::vector<unsigned char>& bytes) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok && !bytes.empty();
}

} // namespace

cairo_font_face_t* open_pdf_font_face(bool bold, std::string& error) {
    const std::wstring path =
        program_folder() + (bold ? L"LiberationMono-Bold.ttf" : L"LiberationMono-Regular.ttf");
    auto* loaded = new LoadedFace;
    if (!read_file(path, loaded->bytes)) {
        delete loaded;
        error = "The PDF needs the font Liberation Mono (" + utf8(path) +
                "), which is not installed; nothing was written.";
        return nullptr;
    }
    // cairo linked into the program, not loaded as a DLL, sets its locks up
    // at its first pattern, surface or face; a FreeType face takes a lock
    // before that and would wait on one never set up.
    cairo_pattern_destroy(cairo_pattern_create_rgb(0, 0, 0));
    const FT_Library library = freetype();
    if (!library ||
        FT_New_Memory_Face(library, loaded->bytes.data(),
                           static_cast<FT_Long>(loaded->bytes.size()), 0, &loaded->face) != 0) {
        delete loaded;
        error = "The font Liberation Mono (" + utf8(path) + ") could not be read; nothing was " +
                "written.";
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(loaded->face, 0);
    // cairo reads the FreeType face for as long as its own face lives.
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &kLoadedFaceKey, loaded, release_face) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        release_face(loaded);
        error = "The font Liberation Mono (" + utf8(path) + ") could not be read; nothing was " +
                "written.";
        return nullptr;
    }
    return face;
}
