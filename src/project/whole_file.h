#pragma once

#include <optional>
#include <string>

// The bytes of a file; nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::string& path);

// Puts `bytes` at `path` without ever leaving a damaged file there: writes a
// new file beside it, makes sure every byte reached the disk, and only then
// renames it over the old one. On failure the old file is as it was, the new
// one is removed, and the result names the file and the reason; on success
// the result is empty.
std::string write_whole_file_replacing(const std::string& path, const std::string& bytes);
