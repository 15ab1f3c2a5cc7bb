#pragma once

#include <string>
#include <vector>

// What marlowen-cli needs from the system that differs between Windows and
// the others; one source file each.

// The arguments after the program name, as UTF-8 on Windows (where argv is
// in the ANSI code page and loses what it cannot hold) and as given elsewhere.
std::vector<std::string> program_arguments(int argc, char** argv);

// Standard output takes the document's bytes unchanged, and a reader that
// goes away shows up as a failed write instead of ending the program.
void prepare_standard_streams();

// Whether both paths name the same existing file.
bool same_file(const std::string& a, const std::string& b);
