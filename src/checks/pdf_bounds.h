#pragma once

#include <cstdint>
#include <string>

// What a PDF reader may be given to extract a PDF's text, judged from the
// bytes alone before any reader sees them. Every bound follows from what
// Marlowen writes: each sheet its own drawing of a few kilobytes, the font
// subsets once, every stream compressed, nothing drawn twice, so the work of
// reading a genuine document grows with its size. A file beyond them (deep
// nesting, a small stream that inflates to gigabytes, one drawing shared by
// thousands of sheets, objects hidden in object streams) is refused in
// seconds instead of costing the reader hours or all the memory.

// The most sheets a PDF of `file_size` bytes can hold if Marlowen wrote it:
// no sheet of its takes less than a few hundred bytes of the file.
int64_t pdf_most_sheets(uint64_t file_size);

// True when the PDF stays within what Marlowen writes; otherwise false with
// `why` saying what lies beyond, as the end of a sentence ("sheet drawings
// nest 100000 deep; Marlowen's nest 1").
bool pdf_within_bounds(const std::string& bytes, std::string& why);
