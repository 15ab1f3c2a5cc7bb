#pragma once

#include <cstdint>
#include <string>

#include "sampling/list_record.h"
#include "sampling/page_events.h"

// Describes one 3P list page by page to `sink`, drawing from
// list.generator, which must be initialised. Needs a KZ of at least 1. Returns
// false when the sink stopped the list early.
bool three_p_list_writer(PageSink& sink, ListRecord& list, const std::string& project_id,
                         const OutputOptions& options);
