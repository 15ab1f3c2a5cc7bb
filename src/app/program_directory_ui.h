#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Records the directory of the program from the path it was started by
// (argv[0]); a bare program name falls back to the directory of the running
// executable. Called once at start-up.
void set_program_directory(const wxString& start_path);

// The recorded directory, absolute; empty before set_program_directory.
wxString program_directory();

// Where "Help" looks for the help file Marlowen.chm, in order: the program
// directory (a build tree, and Windows, where it is installed beside the
// program), then, elsewhere, the data folder of the prefix the program is
// installed under (<prefix>/share/marlowen for <prefix>/bin).
wxArrayString help_file_places();

// The first of those places that holds the file; "" when none does.
wxString help_file_path();
