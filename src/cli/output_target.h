#pragma once

#include <string>

#include "documents/output_run.h"

// Where marlowen-cli puts a document: "-" is standard output, anything else
// a file written by the output run (complete or not at all).
OutputRunReport write_output(const std::string& path, const DocumentRequest& request,
                             const PreparedDocument& prepared);
