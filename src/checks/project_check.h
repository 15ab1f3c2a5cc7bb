#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "checks/verify.h"
#include "sampling/list_parameters.h"

// A document's lists, once proven genuine for their seed, against a
// project's rows: each list must be a row of the same list ID and kind with
// the same figures, each row must have its list, and the project ID and
// seed must be the document's. The same check for an RTF's recovered lists
// and a PDF's record.
//
// `first_pages` gives each list's first page (1-based) to name, or is empty
// when differences are named for the document as a whole. Each difference
// goes to `add`. `progress` is told the lists and rows gone through of all;
// false stops the check (and false is returned).
bool check_against_project(const std::vector<ListParameters>& lists,
                           const std::vector<int>& first_pages, const std::string& project_id,
                           int32_t seed, const VerifyProject& project,
                           const std::function<void(VerifyDifference)>& add,
                           const std::function<bool(uint64_t, uint64_t)>& progress = {});

// "" when the writer would write the project's rows from its seed; otherwise
// the writer's message for the first row or the seed it refuses. A document
// judged against a project that cannot be written would be judged against
// lists that do not exist. An absent or negative seed ("from the clock") is
// taken, as it names no seed to compare.
// `go_on` is asked now and then; false stops the check, which then gives "".
std::string reference_problem(const VerifyProject& project,
                              const std::function<bool()>& go_on = {});
