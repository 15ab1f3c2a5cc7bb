// The PDF's font on Windows: the Liberation Mono files that the installer and
// the zip put beside the program, read with FreeType.
#include "documents/pdf_font_file.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

std::wstring program_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // The call fills the buffer and returns its full size when the path does not fit, so a
        // length below the size shows a whole path; otherwise the buffer doubles and the call is
        // made again.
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
    // The slash stays on, so a file name can be appended as it is.
    return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

std::string utf8(const std::wstring& text) {
    // The first call measures and the second writes; the length is passed in, so no closing zero
    // is counted or stored.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                            length, nullptr, nullptr);
    return out;
}

// Appends to bytes, so the caller clears it first; an empty file counts as unreadable, as does one
// whose reading broke off.
bool read_file(const std::wstring& path, std::vector<unsigned char>& bytes) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // The error flag belongs to the open file and must be read before fclose.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok && !bytes.empty();
}

} // namespace

bool read_pdf_font_file(bool bold, std::vector<unsigned char>& bytes, std::string& shown_path,
                        std::string& error) {
    const std::wstring path =
        program_folder() + (bold ? L"LiberationMono-Bold.ttf" : L"LiberationMono-Regular.ttf");
    shown_path = utf8(path);
    bytes.clear();
    if (!read_file(path, bytes)) {
        error = "The PDF needs the font Liberation Mono (" + shown_path +
                "), which is not installed; nothing was written.";
        return false;
    }
    return true;
}
