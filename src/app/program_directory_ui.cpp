/*
 * Keeps the program's directory in one shared string and derives the help file's possible places
 * from it. The places are worked out and looked up again on every call, so set_program_directory
 * has to run before them.
 */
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
    // A relative start path is resolved against the current directory, so this must run before
    // that changes: ./bin/prog started in /opt/x records /opt/x/bin.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG);
    recorded_directory() = name.GetPath(wxPATH_GET_VOLUME);
}

wxString program_directory() {
    return recorded_directory();
}

wxArrayString help_file_places() {
    wxArrayString places;
    places.push_back(wxFileName(program_directory(), "Marlowen.chm").GetFullPath());
#ifdef MARLOWEN_HELP_DIR_FROM_BIN
    // The recorded directory has no trailing separator, so one is added here.
    wxFileName installed(program_directory() + wxFILE_SEP_PATH + MARLOWEN_HELP_DIR_FROM_BIN,
                         "Marlowen.chm");
    installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    places.push_back(installed.GetFullPath());
#endif
    return places;
}

wxString help_file_path() {
    for (const wxString& place : help_file_places())
        if (wxFileName::FileExists(place))
            return place;
    return wxString();
}
