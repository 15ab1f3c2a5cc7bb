/*
 * Rebuilds the lists an RTF claims to hold and lets the rebuilt document judge the printed one.
 * Pages stream into the recovery, whose votes become list parameters once reading ends; these and
 * the settled seed are written again against the document's bytes. Text is compared only when
 * those bytes differ, and the outcome goes on to the verdict. A stop is remembered by the stages
 * and asked after each failing step.
 */
#include "checks/verify_rtf.h"

#include <algorithm>

#include "checks/verify_lists.h"
#include "checks/verify_pages.h"
#include "checks/verify_stages.h"
#include "checks/verify_verdict.h"
#include "documents/document.h"

namespace verifying {

VerifyReport verify_rtf(DocumentBytes& bytes, const std::optional<VerifyProject>& project,
                        Stages& stages, uint64_t from, uint64_t to) {
    VerifyReport report;
    if (bytes.view(0, 6) != "{\\rtf1") {
        report.refusal = std::string(kNotMarlowen) + "it is neither RTF nor PDF.";
        return report;
    }
    // Each page is weighed as it is read and let go, so a document of a
    // gigabyte costs what its lists do, not what its text does.
    VerifyReport result_report;
    // Differences met while reading gather in a report of their own, so a refusal returned below
    // carries none of them.
    Differences differences(result_report);
    ListRecovery recovery(bytes, differences);
    DocumentText doc;
    std::string error;
    // From 0 to 1000, reading ends at 400 and writing at 600.
    const uint64_t read_end = from + (to - from) * 2 / 5, write_end = from + (to - from) * 3 / 5;
    stages.stage(from, read_end);
    if (!read_marlowen_rtf(bytes, doc, error, stages.stage_progress(),
                           [&](const DocumentTextPage& page) {
                               recovery.add(page);
                               return true;
                           })) {
        // A stop also ends the reading early, so it is asked first: a cancelled run must not pass
        // for a refusal.
        if (stages.stopped())
            return cancelled_report();
        report.refusal = error;
        return report;
    }
    const RecoveredLists& lists = recovery.lists();
    if (lists.empty()) {
        report.refusal = std::string(kNotMarlowen) + "it holds no page of a Marlowen list.";
        return report;
    }
    DocumentRequest request;
    request.project_id = recovery.project_id();
    const std::optional<int64_t> printed_seed = recovery.printed_seed();
    // The range is tested before the cast, which would otherwise turn a seed beyond 32 bits into
    // another one.
    if (printed_seed && (*printed_seed < INT32_MIN || *printed_seed > INT32_MAX ||
                         !seed_problem(static_cast<int32_t>(*printed_seed)).empty())) {
        report.refusal = std::string(kNotMarlowen) + "the seed it shows, " +
                         std::to_string(*printed_seed) + ", is not one Marlowen can use.";
        return report;
    }
    request.seed = static_cast<int32_t>(printed_seed.value_or(0));
    // Settles the parameters and the options, so both are taken only after it. Asking at 1 of 1
    // polls for a stop while progress stands at the end of reading.
    if (!recovery.finish(doc.options, [&] { return stages.at(1, 1); })) {
        if (stages.stopped())
            return cancelled_report();
        report.refusal = recovery.refusal();
        return report;
    }
    request.options = recovery.options();

    // The entries of a page decide over the seed it prints: a seed edited in
    // the only heading must show up as that edit, not as every entry wrong.
    const PageSpots& spots = recovery.spots();
    if (const std::optional<ParsedPage>& first = recovery.first_page()) {
        // The first page's text was let go after reading, so it is read again from its bytes. A
        // negative result keeps the printed seed, or 0 where none was printed.
        const int64_t seed =
            seed_of_entries(spots.text(bytes, lists.front().pages.front()), *first, request.seed);
        if (seed >= 0)
            request.seed = static_cast<int32_t>(seed);
    }

    Expected expected;
    stages.stage(read_end, write_end);
    if (!write_expected(request, std::move(recovery.parameters()), bytes, expected, error,
                        stages.writer_progress())) {
        if (stages.stopped())
            return cancelled_report();
        report.refusal = "This document holds a list that Marlowen does not write: " + error;
        return report;
    }
    report = result_report;
    Differences found(report);
    report.seed = request.seed;
    report.project_id = request.project_id;
    report.lists = static_cast<int64_t>(lists.size());
    report.pages = static_cast<int64_t>(spots.size());
    const std::vector<ListParameters>& recovered = expected.prepared.lists;
    report.entries = expected.prepared.entry_count;

    const bool same_bytes = expected.same;
    if (!same_bytes) {
        // With a project, comparing takes only half of what is left, 600 to 800 of 1000, and the
        // project check the rest.
        stages.stage(write_end, project ? (write_end + to) / 2 : to);
        compare_lists(bytes, spots, lists, expected, false, found, stages);
        if (stages.stopped())
            return cancelled_report();
        if (!found.any()) {
            // The text agrees; the bold or the colour does not.
            const uint64_t at = expected.first_difference;
            const size_t page = spots.holding(at);
            found.add({static_cast<int>(page + 1), 0, 0, "", "",
                       "the text agrees, but the bold or colour differs from what Marlowen "
                       "writes (byte " +
                           std::to_string(at) + ")"});
        }
    }

    std::vector<int> first_pages;
    if (project)
        for (const RecoveredList& list : lists)
            first_pages.push_back(static_cast<int>(list.pages.front() + 1));
    // Whether the lists are genuine is fixed before the project check adds its own differences,
    // which then give OtherProject instead of Differs.
    if (!conclude(report, found, !found.any(), request, recovered, first_pages, project, stages,
                  (write_end + to) / 2, to))
        return cancelled_report();
    return report;
}

} // namespace verifying
