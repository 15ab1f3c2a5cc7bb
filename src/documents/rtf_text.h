#pragma once

#include <string>

// Cell text (UTF-8 where valid, else code page 1252 bytes) as RTF text for a
// document in code page 1252: "\", "{" and "}" escaped, characters beyond
// ASCII as \'xx or, where 1252 has none, \uN? (UTF-16, N a signed 16-bit
// number), control characters as \'xx so no line end enters the document.
// Plain printable ASCII comes back unchanged.
std::string rtf_escape(const std::string& text);

// The value of a hexadecimal digit (as in \'xx), or -1.
int rtf_hex_digit(int c);
