/*
 * Turns a request into one RTF document on a stream, passing PDF requests to their own writer.
 * check_document runs each list through parse_list into a scratch record before the first byte
 * goes out, and write_document parses each again as it writes the head, the lists and the closing
 * brace. The generator is started anew for each list from one seed pair. The list writers report
 * page by page through a callback, which is how progress, cancelling and a failed stream reach the
 * run.
 */
#include "lists/document.h"

#include <memory>
#include <ostream>

#include "common/cell_numbers.h"
#include "common/text_encoding.h"
#include "lists/parse_list.h"
#include "lists/pdf_document.h"
#include "lists/ranmar.h"
#include "lists/srs_writer.h"
#include "lists/three_p_writer.h"

namespace {

// Inclusive: 31328 is accepted and 31329 refused. The message text below spells the same limit
// out, so the two must change together.
constexpr int32_t kLargestSeed = 31328;

const char* const kSeedRange =
    "the random number seed must be a whole number from 0 to 31328, or negative for a seed "
    "taken from the clock.";

} // namespace

// `seed` is assigned only on success; after a refusal it keeps its old value and `error` holds the
// message.
bool resolve_run_seed(const std::string& seed_text, std::time_t now, int32_t& seed,
                      std::string& error) {
    // Every number of the document comes from the seed: "1,500" or "2.9"
    // must not quietly become 1 or 2. An empty field has always meant 0.
    int32_t value = 0;
    // A field of nothing but spaces and tabs skips the parser and leaves the value at 0.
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
    // The size of a negative seed does not matter: -1 and -500 both take the clock. % keeps the
    // sign of `now`, so a clock before the epoch is moved up: -1 becomes 29999. The result is 0 to
    // 29999, which the check below always accepts.
    if (value < 0) {
        const std::time_t rest = now % 30000;
        value = static_cast<int32_t>(rest < 0 ? rest + 30000 : rest);
    }
    // The value cannot be negative by now, so the one way to fail is to be above the limit, which
    // is why the message says "too large".
    if (!seed_problem(value).empty()) {
        error = "The seed " + std::to_string(value) + " is too large: " + kSeedRange;
        return false;
    }
    seed = value;
    return true;
}

// Opens the outer RTF group, which write_document closes after the last list. Landscape names its
// paper in twips, 1440 to the inch: 15840 by 12240 is 11 by 8.5 inches. Portrait names none and so
// relies on RTF's default paper.
std::string document_head(const OutputOptions& options) {
    std::string head =
        options.page_layout == 0
            ? "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
              "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}"
            : "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\paperw15840\\paperh12240"
              "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}";
    // CR LF written as bytes, so the document is the same on every platform.
    head += "{\\colortbl ;\\red255\\green0\\blue0;}\r\n";
    head += "{\\*\\author Marlowen ver. 1.0;}\\viewkind4\\uc1\\pard\\f0\\fs";
    static const char* const kHalfPoints[3] = {"16", "20", "24"};
    // The table is in half points, so "20" is 10 pt. The head ends in this bare number, so what
    // follows it must not begin with a digit, or a reader would take that as part of the size.
    head += kHalfPoints[layout_row(0, options.font_size)];
    return head;
}

std::string seed_problem(int32_t seed) {
    if (seed < 0 || seed > kLargestSeed)
        return "The seed " + std::to_string(seed) + " cannot be used: " + kSeedRange;
    return {};
}

// The row number 0 is a filler that nobody sees, since the parser's message is dropped and only
// its emptiness is used.
bool fill_list_record(const ListDefinition& cells, int32_t seed, ListRecord& record) {
    return parse_list(DocumentList{0, cells}, seed, record).empty();
}

// Stops at the first problem, in the order seed, options, lists. The record is scratch, reused for
// each list; only the parser's message matters here.
std::string check_document(const DocumentRequest& request) {
    std::string problem = seed_problem(request.seed);
    if (!problem.empty())
        return problem;
    const OutputOptions& o = request.options;
    if (o.page_layout < 0 || o.page_layout > 1 || o.color_text < 0 || o.color_text > 1 ||
        o.writing_space < 0 || o.writing_space > 1 || o.font_size < 0 || o.font_size > 2 ||
        o.obscure < 0 || o.obscure > 1)
        return "The output options are not valid.";
    auto record = std::make_unique<ListRecord>();
    for (const DocumentList& list : request.lists) {
        problem = parse_list(list, request.seed, *record);
        if (!problem.empty())
            return problem;
    }
    return {};
}

// Adds up in 64 bits, since two lists of 2,000,000,000 entries already pass 32. A list that does
// not parse adds nothing and does not stop the count.
int64_t document_entry_count(const DocumentRequest& request) {
    int64_t total = 0;
    auto record = std::make_unique<ListRecord>();
    for (const DocumentList& list : request.lists)
        if (parse_list(list, request.seed, *record).empty())
            total += record->entry_count;
    return total;
}

DocumentResult write_document(std::ostream& out, const DocumentRequest& request, std::string& error,
                              const DocumentProgress& progress) {
    if (request.format == DocumentFormat::Pdf)
        return write_pdf_document(out, request, error, progress);
    error = check_document(request);
    if (!error.empty())
        return DocumentResult::Refused;
    int32_t first_seed = 0, second_seed = 0;
    run_seed_pair(request.seed, first_seed, second_seed);

    const char* const kWriteFailed =
        "The document could not be written completely (is the disk full?).";
    const int64_t total = document_entry_count(request);
    int64_t done = 0;
    bool cancelled = false;
    // Called by the list writers after a page; false tells them to stop. `done` runs on across
    // lists: a page of 100 after a finished list of 1500 makes it 1600. The stream is tested
    // first, so a failed write is not mistaken for a cancel.
    const PageWritten page_written = [&](int32_t entries) {
        done += entries;
        if (!out)
            return false;
        if (progress && !progress(done, total)) {
            cancelled = true;
            return false;
        }
        return true;
    };

    const std::string head = document_head(request.options);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    // The record's fixed arrays are too large to keep on the stack comfortably.
    auto record = std::make_unique<ListRecord>();
    const OutputOptions& o = request.options;
    for (const DocumentList& list : request.lists) {
        error = parse_list(list, request.seed, *record);
        if (!error.empty())
            return DocumentResult::Refused; // unreachable: every list was checked above
        RanmarState generator;
        generator.initialised = 0;
        if (!rmarin(first_seed, second_seed, generator, error))
            return DocumentResult::Refused; // unreachable: the seed was checked above
        // The record only borrows the generator, which lives for one pass of this loop, so the
        // pointer is cleared once the writer returns; the record outlives it.
        record->generator = &generator;
        const bool whole = record->list_kind == 0
                               ? srs_list_writer(out, *record, request.project_id, o.page_layout,
                                                 o.color_text, o.font_size, o.obscure, page_written)
                               : three_p_list_writer(out, *record, request.project_id,
                                                     o.page_layout, o.writing_space, o.color_text,
                                                     o.font_size, o.obscure, page_written);
        record->generator = nullptr;
        // Tested before the failure below because a cancel also stops the writer early. What was
        // written so far stays in the stream, for the caller to discard.
        if (cancelled)
            return DocumentResult::Cancelled;
        if (!whole || !out) {
            error = kWriteFailed;
            return DocumentResult::WriteFailed;
        }
    }
    out.put('}');
    // Flushed before the last test so that an error held back by buffering still turns the result
    // into WriteFailed.
    out.flush();
    if (!out) {
        error = kWriteFailed;
        return DocumentResult::WriteFailed;
    }
    return DocumentResult::Written;
}
