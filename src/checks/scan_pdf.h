#pragma once

#include <functional>
#include <string>

#include "common/document_bytes.h"

// The page images of a PDF of scans as scanners write them: image objects
// compressed as JPEG (/DCTDecode), each handed over in the order the file
// holds them, read from the file a piece at a time. Images compressed
// otherwise are not found. `each` is told an image's bytes and its number
// (from 1) and returns false to stop. False, with `error` set, when an
// image's bytes run past the file's end or past kScanFileLimit.
bool each_pdf_scan(DocumentBytes& pdf,
                   const std::function<bool(const std::string& jpeg, size_t number)>& each,
                   std::string& error);
