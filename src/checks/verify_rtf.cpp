#include "checks/verify_rtf.h"

#include <algorithm>

#include "checks/project_check.h"
#include "checks/verify_lists.h"
#include "checks/verify_pages.h"
#include "checks/verify_stages.h"
#include "common/text_encoding.h"
#include "documents/document.h"
#include "sampling/page_shape.h"
#include "sampling/srs_selection.h"

namespace verifying {

VerifyReport verify_rtf(const std::string& bytes, const std::optional<VerifyProject>& project,
                        Stages& stages, uint64_t from, uint64_t to) {
    VerifyReport report;
    DocumentText doc;
    std::vector<ParsedPage> parsed;
    std::string error;
    const uint64_t read_end = from + (to - from) * 2 / 5, write_end = from + (to - from) * 3 / 5;
    stages.stage(from, read_end);
    if (bytes.compare(0, 6, "{\\rtf1") == 0) {
        // Each page is parsed as it is read and keeps only its first line,
        // so a document of a gigabyte is held once, as its bytes.
        const auto on_page = [&](DocumentTextPage& page) {
            parsed.push_back(parse_page(page));
            if (parsed.back().kind == kSrsPage || parsed.back().kind == kThreePPage)
                read_entries(page, parsed.back());
            page.lines.resize(1);
            page.lines.shrink_to_fit();
            page.partial = true;
        };
        if (!read_marlowen_rtf(bytes, doc, error, stages.stage_progress(), on_page)) {
            if (stages.stopped())
                return cancelled_report();
            report.refusal = error;
            return report;
        }
    } else {
        report.refusal = std::string(kNotMarlowen) + "it is neither RTF nor PDF.";
        return report;
    }

    VerifyReport result_report = report;
    Differences differences(result_report);

    // Consecutive pages of one list: same kind and ID, page numbers rising.
    std::vector<RecoveredList> lists;
    std::vector<std::string> project_ids;
    std::vector<int64_t> seeds;
    for (size_t k = 0; k < parsed.size(); ++k) {
        const ParsedPage& page = parsed[k];
        if (page.kind == kUnknownPage) {
            differences.add({static_cast<int>(k + 1), 1, 1,
                             doc.pages[k].lines.empty() ? "" : trim_left(doc.pages[k].lines[0]), "",
                             "this page is not a page of a list Marlowen writes"});
            continue;
        }
        if (page.kind != kEmptySrsList) {
            project_ids.push_back(page.project_id);
            if (page.has_seed)
                seeds.push_back(page.seed);
        }
        // A page goes on the list before it while it is of that list and its
        // page number is new to it: a page doubled or put before its
        // predecessor is then named as that, within its list; a page whose
        // number the list already holds begins the next list of that ID.
        RecoveredList* current = lists.empty() ? nullptr : &lists.back();
        // A page doubled is its list's page again, line for line; the next
        // list of the same ID prints other entries under the same number.
        const auto new_or_copied = [&](RecoveredList& list) {
            const std::optional<size_t> held = list.page_numbered(page.page, parsed);
            return !held || whole_page(bytes, doc.pages[*held]).lines ==
                                whole_page(bytes, doc.pages[k]).lines;
        };
        const bool continues = current && page.kind != kEmptySrsList &&
                               current->kind == page.kind && current->list_id == page.list_id &&
                               new_or_copied(*current);
        if (!continues) {
            lists.push_back(RecoveredList{});
            lists.back().kind = page.kind;
            lists.back().list_id = page.kind == kEmptySrsList ? "" : page.list_id;
        }
        lists.back().add_page(k, page.page);
    }
    if (lists.empty()) {
        report.refusal = std::string(kNotMarlowen) + "it holds no page of a Marlowen list.";
        return report;
    }

    DocumentRequest request;
    request.project_id = most_common(project_ids, std::string());
    request.seed = static_cast<int32_t>(most_common(seeds, int64_t{0}));
    if (!seeds.empty() &&
        !seed_problem(static_cast<int32_t>(most_common(seeds, int64_t{0}))).empty()) {
        report.refusal = std::string(kNotMarlowen) + "the seed it shows, " +
                         std::to_string(most_common(seeds, int64_t{0})) +
                         ", is not one Marlowen can use.";
        return report;
    }
    OutputOptions& options = request.options;
    options = doc.options;
    // Every page shows its entries the same way, so the first pages that
    // tell decide, and a long list is not read entry by entry twice.
    options.obscured = true;
    options.writing_space = true;
    bool obscure_known = false, space_known = false;
    for (size_t k = 0; k < parsed.size() && !(obscure_known && space_known); ++k) {
        ParsedPage& page = parsed[k];
        const bool three_p = page.kind == kThreePPage;
        if ((page.kind != kSrsPage && !three_p) || (obscure_known && !three_p))
            continue;
        read_entries(doc.pages[k], page);
        if (!obscure_known && (page.hidden || page.shown_unmarked)) {
            options.obscured = page.hidden;
            obscure_known = true;
        }
        if (three_p && !space_known) {
            options.writing_space = page.writing_space;
            space_known = true;
        }
    }
    // Each list's parameters: the figures most of its pages print.
    std::vector<ListParameters> recovered;
    for (RecoveredList& list : lists) {
        ListParameters& c = list.parameters;
        c.list_id = list.list_id;
        c.kind = list.kind == kThreePPage ? ListKind::ThreeP : ListKind::Srs;
        if (list.kind == kEmptySrsList) {
            c.entry_count = 0;
            c.freq_kz = 1;
            c.selection = Selection::Block;
            recovered.push_back(c);
            continue;
        }
        std::vector<int64_t> freq, largest, sums, samples, counts;
        for (size_t k : list.pages) {
            freq.push_back(parsed[k].freq_kz);
            largest.push_back(parsed[k].largest_kpi);
            sums.push_back(parsed[k].kpi_sum);
            samples.push_back(parsed[k].samples);
            counts.push_back(parsed[k].page_count);
        }
        const int64_t f = most_common(freq, int64_t{1});
        const int64_t page_count = std::max<int64_t>(1, most_common(counts, int64_t{1}));
        const int32_t per_page = page_shape(c.kind, options).entries_per_page;
        // N: full pages before the last and the entries the last holds, so
        // that a count line edited is that line's difference, not a list of
        // another N; without its last page, what the SRS all-pages line says.
        int64_t n = (page_count - 1) * per_page + 1;
        bool last_page_read = false;
        for (size_t k : list.pages) {
            if (parsed[k].page == page_count && !last_page_read) {
                read_entries(doc.pages[k], parsed[k]);
                n = (page_count - 1) * per_page + parsed[k].entries;
                last_page_read = true;
            } else if (parsed[k].has_all_pages && !last_page_read) {
                n = parsed[k].all_entries;
            }
        }
        // A heading or summary edited to claim millions of pages must not
        // make verify write them: a list holds no more than its pages here
        // and a couple of missing ones.
        const int64_t room = (static_cast<int64_t>(list.pages.size()) + 2) * per_page;
        c.entry_count =
            static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::min<int64_t>(room, INT32_MAX)));
        std::string unfit;
        if (!figure(f, c.freq_kz))
            unfit = "F or KZ";
        if (list.kind == kSrsPage) {
            // Block sampling shows on the pages with more entries than F:
            // each selects exactly its quota. Where no page tells, both
            // modes write the same pages.
            bool block = true;
            const auto freq32 = static_cast<int32_t>(std::clamp<int64_t>(f, 1, INT32_MAX));
            const float reciprocal = frequency_reciprocal(freq32);
            for (size_t k : list.pages) {
                const ParsedPage& page = parsed[k];
                if (!page.has_summary || page.page_entries > INT32_MAX)
                    continue;
                const int32_t quota =
                    block_quota(static_cast<int32_t>(page.page_entries), freq32, reciprocal);
                if (quota > 0 && page.selected != quota)
                    block = false;
            }
            c.selection = block ? Selection::Block : Selection::Independent;
        } else {
            if (!figure(most_common(sums, int64_t{0}), c.expected_kpi_sum))
                unfit = "SumKPI";
            if (!figure(most_common(largest, int64_t{0}), c.largest_kpi))
                unfit = "MaxKPI";
            if (!figure(most_common(samples, int64_t{0}), c.desired_three_p_samples))
                unfit = "n3P";
        }
        if (!unfit.empty()) {
            report.refusal = std::string(kNotMarlowen) + "list \"" + message_text(list.list_id) +
                             "\" prints a " + unfit + " beyond the 32 bits of a list definition.";
            return report;
        }
        recovered.push_back(c);
    }

    // The entries of a page decide over the seed it prints: a seed edited in
    // the only heading must show up as that edit, not as every entry wrong.
    if (const int64_t seed = seed_of_entries(bytes, doc, parsed, lists.front(), request.seed);
        seed >= 0)
        request.seed = static_cast<int32_t>(seed);

    Expected expected;
    stages.stage(read_end, write_end);
    if (!write_expected(request, recovered, bytes, expected, error, stages.writer_progress())) {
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
    report.pages = static_cast<int64_t>(doc.pages.size());
    for (const ListParameters& c : recovered)
        report.entries += c.entry_count;

    const bool same_bytes = expected.same;
    if (!same_bytes) {
        stages.stage(write_end, project ? (write_end + to) / 2 : to);
        compare_lists(bytes, doc, parsed, lists, expected, false, found, stages);
        if (stages.stopped())
            return cancelled_report();
        if (!found.any()) {
            // The text agrees; the bold or the colour does not.
            const size_t at = expected.first_difference;
            size_t page = 0;
            while (page + 1 < doc.pages.size() && doc.pages[page].rtf_end <= at)
                ++page;
            found.add({static_cast<int>(page + 1), 0, 0, "", "",
                       "the text agrees, but the bold or colour differs from what Marlowen "
                       "writes (byte " +
                           std::to_string(at) + ")"});
        }
    }

    const bool genuine = !found.any();
    if (project && genuine) {
        // The lists are genuine for their seed: what they were written from
        // is what the project must hold.
        std::vector<ListParameters> recovered_lists;
        std::vector<int> first_pages;
        for (const RecoveredList& list : lists) {
            recovered_lists.push_back(list.parameters);
            first_pages.push_back(static_cast<int>(list.pages.front() + 1));
        }
        check_against_project(recovered_lists, first_pages, request.project_id, request.seed,
                              *project, [&](VerifyDifference d) { found.add(std::move(d)); });
    }
    report.result = !genuine      ? VerifyResult::Differs
                    : found.any() ? VerifyResult::OtherProject
                                  : VerifyResult::Verified;
    return report;
}

} // namespace verifying
