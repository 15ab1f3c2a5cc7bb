#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "checks/verify.h"

namespace verifying {

class Stages;

// Verifies an RTF by its pages: its lists are recovered from what the pages
// print, written again by the same writers and compared; the entries decide
// the seed and each list's size. Its stages take the share of the whole from
// `from` to `to` (thousandths): reading two fifths, writing again one fifth,
// comparing the rest.
VerifyReport verify_rtf(DocumentBytes& bytes, const std::optional<VerifyProject>& project,
                        Stages& stages, uint64_t from, uint64_t to);

} // namespace verifying
