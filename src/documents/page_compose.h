#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "documents/page_words.h"
#include "sampling/page_events.h"

// The text of a list page, told to a form: every form prints the same words
// and figures in the same columns, so they are written down once, here.
//
// A Form has:
//   text(std::string_view)           plain ASCII text
//   project_id(), list_id()          the IDs as typed or loaded (cell text)
//   integer<Width>(int64_t)          "%*d": right-aligned in at least Width
//   ratio(int64_t count, int64_t by) "%7.1f" of count / by
//   emphasis_on(Emphasis), emphasis_off(Emphasis)
//   opening_blank()                  the blank before the first heading of a list
//   line_end(), page_break()
// Templates rather than virtual calls: the RTF form writes a few hundred
// entries a page and must not pay a call for each piece of each one.

// Bold: the IDs of a heading. Figure: a parameter or the all-pages
// frequency. PageFigure: the frequency of one SRS page (its RTF form has
// always had a blank between the colour and bold words).
enum class Emphasis { Bold, Figure, PageFigure };

// Characters of one entry, where its number fits its field (3 digits for
// SRS, 5 for 3P after two blanks): the width of the hidden entries.
constexpr int srs_entry_width() {
    return static_cast<int>(page_words::kSrsHidden.size());
}
constexpr int three_p_entry_width(bool writing_space) {
    return static_cast<int>(writing_space ? page_words::kThreePHiddenWithSpace.size()
                                          : page_words::kThreePHidden.size());
}
static_assert(3 + page_words::kSrsMarked.size() == page_words::kSrsHidden.size() &&
              3 + page_words::kSrsUnmarked.size() == page_words::kSrsHidden.size());
static_assert(7 + page_words::kThreePMarked.size() == page_words::kThreePHidden.size() &&
              7 + page_words::kThreePUnmarked.size() == page_words::kThreePHidden.size());
static_assert(7 + page_words::kThreePMarkedWithSpace.size() ==
                  page_words::kThreePHiddenWithSpace.size() &&
              7 + page_words::kThreePUnmarkedWithSpace.size() ==
                  page_words::kThreePHiddenWithSpace.size());

// Lines of a page besides its entry lines, at most. SRS: heading, two
// parameter lines, rule, the empty line after a full last line of entries,
// two summary lines and the all-pages line. 3P: heading, three parameter
// lines, rule.
constexpr int kSrsLinesBesideEntries = 8;
constexpr int kThreePLinesBesideEntries = 5;

namespace page_compose_detail {

namespace w = page_words;

template <typename Form> void figure(Form& form, Emphasis emphasis, int64_t value) {
    form.emphasis_on(emphasis);
    form.template integer<0>(value);
    form.text(" ");
    form.emphasis_off(emphasis);
}

template <typename Form> void heading(Form& form, const ListHeading& heading, int32_t page) {
    const ListKind kind = heading.list->kind;
    if (page == 1) {
        form.opening_blank();
    } else {
        form.page_break();
    }
    form.text(w::kProject);
    form.emphasis_on(Emphasis::Bold);
    form.project_id();
    form.text(" ");
    form.emphasis_off(Emphasis::Bold);
    form.text(w::kList);
    // Later SRS pages have always shown the list ID plain.
    const bool bold_list = page == 1 || kind == ListKind::ThreeP;
    if (bold_list)
        form.emphasis_on(Emphasis::Bold);
    form.list_id();
    form.text(" ");
    if (bold_list)
        form.emphasis_off(Emphasis::Bold);
    form.text(w::kPage);
    form.template integer<0>(page);
    form.text(w::kOf);
    form.template integer<0>(heading.page_count);
    if (kind == ListKind::Srs)
        form.text(" ");
    form.line_end();
}

template <typename Form> void seed_and_rule(Form& form, const ListHeading& heading) {
    form.text(w::kSeed);
    form.template integer<0>(heading.seed);
    form.text(" ");
    form.line_end();
    // The widest layout's rule is 125 hyphens.
    static constexpr std::string_view kHyphens = "------------------------------------------------"
                                                 "------------------------------------------------"
                                                 "--------------------------------";
    form.text(kHyphens.substr(0, static_cast<size_t>(std::max(heading.shape.rule_length, 0))));
    form.line_end();
}

template <typename Form> void parameters(Form& form, const ListHeading& heading) {
    const ListParameters& list = *heading.list;
    if (list.kind == ListKind::Srs) {
        form.text(w::kSrsFrequency);
        form.template integer<0>(list.freq_kz);
        form.text(" ");
        form.line_end();
    } else {
        form.text(w::kThreePKz);
        figure(form, Emphasis::Figure, list.freq_kz);
        form.text(w::kLargestKpi);
        figure(form, Emphasis::Figure, list.largest_kpi);
        form.line_end();
        form.text(w::kSumKpi);
        figure(form, Emphasis::Figure, list.expected_kpi_sum);
        form.text(w::kDesiredSamples);
        figure(form, Emphasis::Figure, list.desired_three_p_samples);
        form.line_end();
    }
    seed_and_rule(form, heading);
}

template <typename Form> void srs_entry(Form& form, EntryMark mark, int32_t number) {
    switch (mark) {
    case EntryMark::Marked:
        form.template integer<3>(number);
        form.text(w::kSrsMarked);
        break;
    case EntryMark::Unmarked:
        form.template integer<3>(number);
        form.text(w::kSrsUnmarked);
        break;
    case EntryMark::Hidden:
        form.text(w::kSrsHidden);
        break;
    }
}

template <typename Form>
void three_p_entry(Form& form, EntryMark mark, int32_t number, bool writing_space) {
    if (mark == EntryMark::Hidden) {
        form.text(writing_space ? w::kThreePHiddenWithSpace : w::kThreePHidden);
        return;
    }
    form.text("  ");
    form.template integer<5>(number);
    if (writing_space)
        form.text(mark == EntryMark::Marked ? w::kThreePMarkedWithSpace
                                            : w::kThreePUnmarkedWithSpace);
    else
        form.text(mark == EntryMark::Marked ? w::kThreePMarked : w::kThreePUnmarked);
}

template <typename Form>
void srs_all_pages_line(Form& form, const ListParameters& list, const PageEvents& page) {
    form.text(w::kAllPages);
    form.template integer<0>(page.total_selected_count);
    form.text(w::kOutOf);
    form.template integer<0>(list.entry_count);
    form.text(w::kAllPagesFrequency);
    form.emphasis_on(Emphasis::Figure);
    if (page.total_selected_count > 0)
        form.ratio(list.entry_count, page.total_selected_count);
    else
        form.text(w::kNoFrequency);
    form.text(" ");
    form.emphasis_off(Emphasis::Figure);
    form.page_break();
}

template <typename Form> void srs_page_summary(Form& form, const PageEvents& page) {
    form.line_end();
    form.text(w::kThisPage);
    form.template integer<4>(page.selected_count);
    form.text(w::kOutOf);
    form.template integer<4>(page.entry_count);
    form.text(w::kWereSelected);
    form.line_end();
    if (page.selected_count < 1) {
        form.text(w::kNoneThisPage);
    } else {
        form.text(w::kActualThisPage);
        form.emphasis_on(Emphasis::PageFigure);
        form.ratio(page.entry_count, page.selected_count);
        form.text(" ");
        form.emphasis_off(Emphasis::PageFigure);
    }
    form.line_end();
}

} // namespace page_compose_detail

// Tells `form` one whole page of `list`.
template <typename Form>
void compose_page(Form& form, const ListHeading& heading, const PageEvents& page) {
    namespace d = page_compose_detail;
    const ListParameters& list = *heading.list;
    const bool srs = list.kind == ListKind::Srs;
    const bool writing_space = heading.options.writing_space;
    if (page.number == 0) {
        // A list without entries: no page of its own, only the SRS all-pages line.
        if (srs)
            d::srs_all_pages_line(form, list, page);
        return;
    }
    d::heading(form, heading, page.number);
    d::parameters(form, heading);
    const int32_t per_line =
        heading.shape.entries_per_line > 0 ? heading.shape.entries_per_line : 1;
    int32_t in_line = 0;
    for (int32_t i = 1; i <= page.entry_count; ++i) {
        if (srs)
            d::srs_entry(form, page.marks[i], page.entry_numbers[i]);
        else
            d::three_p_entry(form, page.marks[i], page.entry_numbers[i], writing_space);
        if (++in_line == per_line) {
            form.line_end();
            in_line = 0;
        }
    }
    if (srs) {
        d::srs_page_summary(form, page);
        if (page.last)
            d::srs_all_pages_line(form, list, page);
    } else if (page.last) {
        form.page_break();
    }
}
