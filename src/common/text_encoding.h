#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cell text is held as UTF-8. Files from elsewhere may hold code page 1252
// bytes instead; a text that is not valid UTF-8 is taken as 1252.
bool is_valid_utf8(const std::string& bytes);

// Valid UTF-8 comes back unchanged; anything else is read as code page 1252
// and re-encoded as UTF-8.
std::string to_utf8_lenient(const std::string& bytes);

// Reads every byte as code page 1252, whatever the text holds, for a file
// already found not to be UTF-8 throughout.
std::string cp1252_to_utf8(std::string_view bytes);

// Text fit to show in a message: read as to_utf8_lenient reads it, with
// control characters and DEL written as escapes (\0, \x1b), and direction
// controls too (\u202e), never raw.
std::string message_text(std::string_view bytes);

// The code points of a text under the same rule.
std::vector<char32_t> decode_lenient(const std::string& bytes);

// The first control character in `text` (below the blank, DEL, or a C1
// control, which a reader shows as a box or a replacement mark), or a
// direction mark, embedding, override or isolate, which reorders the heading
// around it so that it reads otherwise than it was typed; or -1.
int control_character(const std::string& text);

// How a message names that character: "a line feed", "a tab", "a direction
// control (U+202E)", ...
std::string control_character_name(int c);

// What that character would do to the printed `pages` ("page" or "pages"),
// said after "which would".
std::string control_character_effect(int c, const char* pages);

// "U+6797".
std::string code_point_name(char32_t c);

// Code points of valid UTF-8 text (continuation bytes are not counted).
int utf8_code_point_count(std::string_view utf8);

// The code point of valid UTF-8 text at `i`, moving `i` past it. A byte that
// starts no valid sequence is taken alone, as code page 1252 reads it.
char32_t next_utf8_code_point(std::string_view utf8, size_t& i);

// Appends one code point to UTF-8 text.
void append_utf8(std::string& out, char32_t code_point);

// The code page 1252 byte for a code point, or -1 when 1252 has none.
int cp1252_byte_for(char32_t code_point);
