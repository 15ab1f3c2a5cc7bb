#pragma once

#include <wx/string.h>

// Records the directory of the program from the path it was started by
// (argv[0]); a bare program name falls back to the directory of the running
// executable. Called once at start-up.
void set_program_directory(const wxString& start_path);

// The recorded directory, absolute; empty before set_program_directory.
wxString program_directory();

// Where "Help" looks for the help file: Marlowen.chm in the program directory.
wxString help_file_path();
