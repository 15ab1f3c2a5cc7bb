#pragma once

#include <cstdint>
#include <string>

#include "sampling/list_record.h"
#include "sampling/page_events.h"

// Describes one SRS list page by page to `sink`, drawing from
// list.generator, which must be initialised. Needs a frequency of at least 1.
// Returns false when the sink stopped the list early (the all-pages line is
// then missing).
bool srs_list_writer(PageSink& sink, ListRecord& list, const std::string& project_id,
                     const OutputOptions& options);
