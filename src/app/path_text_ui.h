#pragma once

// Paths cross from the window to the file code as std::string: UTF-8 on
// Windows, where the file code widens them again for the system's wide
// functions, and the file system's own bytes elsewhere.

#include <filesystem>
#include <string>

#include <wx/string.h>

inline std::string path_bytes(const wxString& path) {
#ifdef __WXMSW__
    return path.utf8_string();
#else
    return std::string(path.fn_str());
#endif
}

// A path or a message holding one, back as window text.
inline wxString path_text(const std::string& bytes) {
#ifdef __WXMSW__
    return wxString::FromUTF8(bytes);
#else
    return wxString(bytes.c_str(), *wxConvFileName);
#endif
}

// For the standard streams, which on Windows open wide names only through a path.
inline std::filesystem::path stream_path(const wxString& path) {
#ifdef __WXMSW__
    return std::filesystem::path(path.ToStdWstring());
#else
    return std::filesystem::path(path_bytes(path));
#endif
}
