#include "checks/verify_verdict.h"

#include "checks/project_check.h"

namespace verifying {

bool conclude(VerifyReport& report, Differences& found, bool genuine,
              const DocumentRequest& request, const std::vector<ListParameters>& lists,
              const std::vector<int>& first_pages, const std::optional<VerifyProject>& project,
              Stages& stages, uint64_t from, uint64_t to) {
    // The lists are genuine for their seed: what they were written from is
    // what the project must hold.
    if (project && genuine) {
        stages.stage(from, to);
        if (!check_against_project(
                lists, first_pages, request.project_id, request.seed, *project,
                [&](VerifyDifference d) { found.add(std::move(d)); }, stages.stage_progress()))
            return false;
    }
    report.result = !genuine      ? VerifyResult::Differs
                    : found.any() ? VerifyResult::OtherProject
                                  : VerifyResult::Verified;
    return true;
}

} // namespace verifying
