#pragma once

#include <string>

#include "documents/document.h"

enum class OutputRunResult {
    Written,
    Refused,        // check_document refused the request; nothing was created
    NotOpened,      // the file could not be created or is read-only
    Cancelled,      // the progress callback asked to stop
    FileFailed,     // writing, flushing or renaming the file failed
    DocumentFailed, // the document itself could not be written, or memory ran out
};

// The end of an output run: what happened and one message saying why. For
// Refused it is check_document's message; for NotOpened and FileFailed it
// names the file and the system's reason; for DocumentFailed it is the
// document's own reason.
struct OutputRunReport {
    OutputRunResult result = OutputRunResult::DocumentFailed;
    std::string message;
    // The folder could not take a new file, the document was being written
    // over the old one in place, and it failed: the old contents are gone and
    // the file was left empty (the message says so).
    bool left_empty = false;
};

// Runs a whole output run to `path`: checks the request, writes the document
// into a new file beside `path` and renames it into place only when it is
// complete, so a refused, cancelled or failed run leaves no partial document
// and any earlier file of that name unchanged. Running out of memory ends the
// run as DocumentFailed, not the program.
OutputRunReport run_output_to_path(const std::string& path, const DocumentRequest& request,
                                   const DocumentProgress& progress = {});

// The same for a request prepare_document has already passed.
OutputRunReport run_output_to_path(const std::string& path, const DocumentRequest& request,
                                   const PreparedDocument& prepared,
                                   const DocumentProgress& progress = {});

// The same run straight to standard output; what was written before a
// failure stays written.
OutputRunReport run_output_to_standard_output(const DocumentRequest& request,
                                              const PreparedDocument& prepared);
