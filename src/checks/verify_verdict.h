#pragma once

#include <optional>
#include <vector>

#include "checks/verify.h"
#include "checks/verify_differences.h"
#include "checks/verify_stages.h"
#include "documents/document.h"
#include "sampling/list_parameters.h"

namespace verifying {

// The verdict of a document whose lists were held against their seed
// (`genuine` when they are its seed's, the differences found so far in
// `found`): genuine lists are, with `project`, also held against its rows
// (their first pages, 1-based, in `first_pages`), in the stage from `from`
// to `to`. False when stopped meanwhile.
bool conclude(VerifyReport& report, Differences& found, bool genuine,
              const DocumentRequest& request, const std::vector<ListParameters>& lists,
              const std::vector<int>& first_pages, const std::optional<VerifyProject>& project,
              Stages& stages, uint64_t from, uint64_t to);

} // namespace verifying
