/*
 * Checks a document request and writes it as RTF or PDF. prepare_document parses each list's cells
 * into a PreparedDocument or returns the first problem as text; write_prepared_document then hands
 * PDF requests to write_pdf_document, and for RTF writes the head, the pages and the closing brace
 * itself. The pages come from write_document_pages, which runs each list's writer into a PageSink
 * from the same seeded generator state. A seed field's text goes through resolve_run_seed first,
 * since prepare_document refuses a negative seed.
 */
#include "documents/document.h"

#include <cstdio>
#include <memory>
#include <ostream>

#include "common/cell_numbers.h"
#include "common/text_encoding.h"
#include "documents/pdf_document.h"
#include "documents/pdf_font.h"
#include "documents/rtf_page_sink.h"
#include "sampling/parse_list.h"
#include "sampling/ranmar.h"
#include "sampling/srs_writer.h"
#include "sampling/three_p_writer.h"

namespace {

const char* const kSeedRange =
    "the random number seed must be a whole number from 0 to 31328, or negative for a seed "
    "taken from the clock.";

} // namespace

// `seed` is set only on success; on failure it keeps its old value and `error` says why.
bool resolve_run_seed(const std::string& seed_text, std::time_t now, int32_t& seed,
                      std::string& error) {
    // Every number of the document comes from the seed: "1,500" or "2.9"
    // must not quietly become 1 or 2. An empty field has always meant 0.
    int32_t value = 0;
    if (seed_text.find_first_not_of(" \t") != std::string::npos) {
        switch (parse_whole_number(seed_text, value)) {
        case WholeNumber::Read:
            break;
        case WholeNumber::NotWhole:
            error =
                "The seed \"" + message_text(seed_text) + "\" is not a whole number: " + kSeedRange;
            return false;
        case WholeNumber::TooLarge:
            error = "The seed \"" + message_text(seed_text) + "\" is too large: " + kSeedRange;
            return false;
        }
    }
    if (value < 0) {
        // The remainder of a clock before 1970 is negative, and adding 30000 brings it back: now =
        // -1 gives 29999, now = 1700000000 gives 20000. The result stays within 0..29999, below
        // the limit of 31328.
        const std::time_t rest = now % 30000;
        value = static_cast<int32_t>(rest < 0 ? rest + 30000 : rest);
    }
    // Negative values are gone by now, so a problem here can only mean too large.
    if (!seed_problem(value).empty()) {
        error = "The seed " + std::to_string(value) + " is too large: " + kSeedRange;
        return false;
    }
    seed = value;
    return true;
}

// The group opened by the first brace stays open; write_prepared_document closes it after the last
// page. Landscape sets its paper in twips, 1440 to the inch: 15840 by 12240 is 11 by 8.5 inches.
std::string document_head(const OutputOptions& options) {
    std::string head =
        options.layout == PageLayout::Portrait
            ? "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
              "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}"
            : "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\paperw15840\\paperh12240"
              "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}";
    // CR LF written as bytes, so the document is the same on every platform.
    head += "{\\colortbl ;\\red255\\green0\\blue0;}\r\n";
    head += "{\\*\\author Marlowen ver. 1.0;}\\viewkind4\\uc1\\pard\\f0\\fs";
    // No delimiter follows the number, so text beginning with a digit straight after the head
    // would be read as part of the size.
    head += std::to_string(2 * font_points(options.font_size)); // in half-points
    return head;
}

std::string seed_problem(int32_t seed) {
    if (seed < 0 || seed > kLargestFirstSeed)
        return "The seed " + std::to_string(seed) + " cannot be used: " + kSeedRange;
    return {};
}

namespace {

// Why the PDF's font cannot print an ID: the first character it has no glyph
// for, named; "" when it prints them all.
std::string unprintable_in_pdf(const std::string& id) {
    for (char32_t c : decode_lenient(id)) {
        if (pdf_font_prints(c))
            continue;
        std::string shown;
        append_utf8(shown, c);
        // A combining mark shown alone would attach to the quote before it, so the message calls
        // it a mark instead. An "e" followed by U+0301 is such a case, even where the font prints
        // the single character "é".
        const bool combining = (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
                               (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF);
        return "\"" + message_text(id) + "\" holds " +
               (combining ? "a combining mark" : "\"" + shown + "\"") + " (" + code_point_name(c) +
               "), which the PDF's font, Liberation Mono, cannot print: a box would stand in its "
               "place. " +
               (combining ? "Type the accented letter as one character, or write the RTF form."
                          : "Use another character, or write the RTF form.");
    }
    return {};
}

// The PDF's sheets narrow a heading too long for them; beyond this many
// characters an ID would shrink it past reading (and a page's glyphs past
// what memory holds), so the PDF form refuses it. The RTF has no sheet width.
constexpr int kPdfLongestId = 250;

// An ID too long for a PDF heading, shortened for the message.
std::string id_too_long(const std::string& id) {
    // Length is in code points, not bytes: 200 letters "é" take 400 bytes and still pass.
    const std::string text = to_utf8_lenient(id);
    const int length = utf8_code_point_count(text);
    if (length <= kPdfLongestId)
        return {};
    size_t end = 0;
    // Stepping by code points keeps the cut from splitting a character. At least 251 are present
    // here, so 40 steps stay inside the text.
    for (int k = 0; k < 40; ++k)
        next_utf8_code_point(text, end);
    return "is " + std::to_string(length) + " characters long (\"" +
           message_text(text.substr(0, end)) + "...\"); a PDF page heading shows at most " +
           std::to_string(kPdfLongestId) + ". Shorten it, or write the RTF form.";
}

// Counts what reaches the sink for the progress callback and stops the run
// when the callback says so.
class ProgressSink : public PageSink {
public:
    ProgressSink(PageSink& sink, const DocumentProgress& progress, int64_t total)
        : m_sink(sink), m_progress(progress), m_total(total) {}

    void begin_list(const ListHeading& heading) override { m_sink.begin_list(heading); }
    bool page(const PageEvents& page) override {
        // The page goes to the sink before it is counted, so `done` covers only accepted pages:
        // pages of 25, 25 and 10 entries report 25, 50 and 60. When the callback stops the run,
        // the page it was told about has already been delivered.
        if (!m_sink.page(page))
            return false;
        // Page number 0 is passed on but neither counted nor reported.
        if (page.number == 0 || !m_progress)
            return true;
        m_done += page.entry_count;
        if (!m_progress(m_done, m_total)) {
            cancelled = true;
            return false;
        }
        return true;
    }

    // Set only when the callback stopped the run; a sink that refuses a page leaves it false,
    // which lets the caller tell a cancel from a failed write.
    bool cancelled = false;

private:
    PageSink& m_sink;
    const DocumentProgress& m_progress;
    int64_t m_total;
    int64_t m_done = 0;
};

} // namespace

std::string prepare_document(const DocumentRequest& request, PreparedDocument& prepared) {
    prepared = PreparedDocument{};
    std::string problem = seed_problem(request.seed);
    if (!problem.empty())
        return problem;
    const int project_control = control_character(request.project_id);
    if (project_control >= 0)
        return "The project ID \"" + message_text(request.project_id) + "\" holds " +
               control_character_name(project_control) + ", which would " +
               control_character_effect(project_control, "pages") + "; remove it and try again.";
    const bool pdf = request.format == DocumentFormat::Pdf;
    if (pdf) {
        problem = id_too_long(request.project_id);
        if (problem.empty())
            problem = unprintable_in_pdf(request.project_id);
        if (!problem.empty())
            return "The project ID " + problem;
    }
    prepared.lists.reserve(request.lists.size());
    ListParameters parameters;
    for (const DocumentList& list : request.lists) {
        problem = parse_list(list, parameters);
        if (!problem.empty()) {
            // Lists accepted before this row are dropped too, so a refused request leaves
            // `prepared` empty.
            prepared = PreparedDocument{};
            return problem;
        }
        if (pdf) {
            problem = id_too_long(list.cells[COL_LIST_ID]);
            if (problem.empty())
                problem = unprintable_in_pdf(list.cells[COL_LIST_ID]);
            if (!problem.empty()) {
                prepared = PreparedDocument{};
                return "Row " + std::to_string(list.row_number) + ": the list ID " + problem;
            }
        }
        prepared.entry_count += parameters.entry_count;
        prepared.lists.push_back(std::move(parameters));
    }
    return {};
}

std::string check_document(const DocumentRequest& request) {
    PreparedDocument prepared;
    return prepare_document(request, prepared);
}

// Only rows are judged here, so a bad seed or project ID, or an ID the PDF refuses, does not lower
// the count.
int64_t document_entry_count(const DocumentRequest& request) {
    int64_t total = 0;
    ListParameters parameters;
    for (const DocumentList& list : request.lists)
        if (parse_list(list, parameters).empty())
            total += parameters.entry_count;
    return total;
}

bool write_document_pages(PageSink& sink, const DocumentRequest& request,
                          const PreparedDocument& prepared, const DocumentProgress& progress,
                          bool& cancelled) {
    cancelled = false;
    int32_t first_seed = 0, second_seed = 0;
    run_seed_pair(request.seed, first_seed, second_seed);
    // Every list starts from the same state: seed it once and copy it.
    RanmarState start;
    start.initialised = 0;
    std::string error;
    if (!rmarin(first_seed, second_seed, start, error))
        return false; // unreachable: prepare_document checked the seed
    ProgressSink counted(sink, progress, prepared.entry_count);
    // The record's fixed arrays are too large to keep on the stack comfortably.
    auto record = std::make_unique<ListRecord>();
    record->seed = request.seed;
    for (const ListParameters& list : prepared.lists) {
        record->list = list;
        // The writer advances this copy, not `start`, so a list's numbers do not depend on the
        // lists before it. document_sheets relies on that when it leaves earlier lists out.
        RanmarState generator = start;
        record->generator = &generator;
        const bool whole =
            list.kind == ListKind::Srs
                ? srs_list_writer(counted, *record, request.project_id, request.options)
                : three_p_list_writer(counted, *record, request.project_id, request.options);
        // `generator` dies at the end of this pass, so the record must not keep its address.
        record->generator = nullptr;
        if (!whole) {
            cancelled = counted.cancelled;
            return false;
        }
    }
    return true;
}

DocumentResult write_document(std::ostream& out, const DocumentRequest& request, std::string& error,
                              const DocumentProgress& progress) {
    PreparedDocument prepared;
    error = prepare_document(request, prepared);
    if (!error.empty())
        return DocumentResult::Refused;
    return write_prepared_document(out, request, prepared, error, progress);
}

DocumentResult write_prepared_document(std::ostream& out, const DocumentRequest& request,
                                       const PreparedDocument& prepared, std::string& error,
                                       const DocumentProgress& progress) {
    if (request.format == DocumentFormat::Pdf)
        return write_pdf_document(out, request, prepared, error, progress);
    const std::string head = document_head(request.options);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    RtfPageSink sink(out);
    bool cancelled = false;
    const bool whole = write_document_pages(sink, request, prepared, progress, cancelled);
    // Tested before the stream, so a cancel is not reported as a write failure; the RTF then lacks
    // its closing brace and `error` stays as it was.
    if (cancelled)
        return DocumentResult::Cancelled;
    if (whole && out) {
        out.put('}');
        out.flush();
    }
    // The stream is tested again because buffered bytes may fail only at the flush.
    if (!whole || !out) {
        error = kDocumentWriteFailed;
        return DocumentResult::WriteFailed;
    }
    return DocumentResult::Written;
}
