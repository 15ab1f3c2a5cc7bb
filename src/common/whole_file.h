#pragma once

#include <optional>
#include <string>

// The bytes of a file; nothing when it cannot be opened or read, with the
// errno of the failure in `err` when given.
std::optional<std::string> read_whole_file(const std::string& path, int* err = nullptr);
