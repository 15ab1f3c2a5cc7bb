#pragma once

// Windows only. The program keeps paths as UTF-8 text; Windows' file
// functions want UTF-16, and the narrow ones would read the text in the
// ANSI code page, so a folder named with accents would not open.

#include <string>

std::wstring wide_path(const std::string& utf8);
std::string utf8_from_wide(const std::wstring& wide);

// The errno value closest to a Windows error code, so that messages read as
// they do on other systems.
int errno_from_windows_error(unsigned long code);
