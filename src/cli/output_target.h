#pragma once

#include <functional>
#include <ostream>
#include <string>

// Where marlowen-cli puts a document. A file is written under a temporary
// name beside it and renamed into place only when everything was written, so
// a refused or failed run leaves an existing file as it was.
//
// `write` fills the stream and returns false when it gave up (its own
// message then stands); write failures of the stream itself are detected
// here. Returns false with `error` set to one line naming what failed.
bool write_output(const std::string& path, const std::function<bool(std::ostream&)>& write,
                  std::string& error);
