#include "app/program_directory_ui.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

wxString& recorded_directory() {
    static wxString directory;
    return directory;
}

} // namespace

void set_program_directory(const wxString& start_path) {
    wxString directory = wxPathOnly(start_path);
    // Started by a bare name through PATH: argv[0] says nothing about where
    // the program lives.
    if (directory.empty())
        directory = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
    wxFileName name = wxFileName::DirName(directory);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG);
    recorded_directory() = name.GetPath(wxPATH_GET_VOLUME);
}

wxString program_directory() {
    return recorded_directory();
}

wxString help_file_path() {
    return wxFileName(program_directory(), "Marlowen.chm").GetFullPath();
}
