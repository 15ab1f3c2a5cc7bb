#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "documents/document_form.h"
#include "project/list_rows.h"
#include "sampling/list_parameters.h"
#include "sampling/output_options.h"
#include "sampling/page_events.h"

struct DocumentRequest {
    std::string project_id;
    int32_t seed = 0; // the run seed S, already resolved (0..31328)
    OutputOptions options;
    ListRows lists; // each list's cells and row number (see parse_list)
    DocumentFormat format = DocumentFormat::Rtf;
};

// Turns the seed field's text into the run seed S: a whole number (blanks
// around it allowed; empty or blank text is 0); negative means "from the
// clock" (now in seconds mod 30000). Text that is not a whole number, or a
// seed the generator cannot take (above 31328, or beyond 32 bits), returns
// false with a message.
bool resolve_run_seed(const std::string& seed_text, std::time_t now, int32_t& seed,
                      std::string& error);

// The document head for the chosen layout and font size: paper, font table,
// colour table (ended by CR LF), author and the font size control word.
std::string document_head(const OutputOptions& options);

// "" when the generator can start from the run seed S; otherwise why not.
std::string seed_problem(int32_t seed);

// A request that has passed every check, ready to be written: each list's
// cells read into numbers.
struct PreparedDocument {
    std::vector<ListParameters> lists;
    int64_t entry_count = 0; // entries of all lists together
};

// Everything the run refuses before a byte is written: a bad seed, a
// project ID holding a control character (a line end would break the
// printed page), a project or list ID too long for a PDF page heading, an
// ID holding a character the PDF's font cannot print (PDF only), a row that
// parse_list refuses. Empty when the request can be written, `prepared`
// then filled; otherwise one message naming the row and its list ID.
std::string prepare_document(const DocumentRequest& request, PreparedDocument& prepared);

// prepare_document's message alone.
std::string check_document(const DocumentRequest& request);

// Number of entries the document holds in all (for progress and preview
// decisions), without writing anything; rows that would be refused count 0.
int64_t document_entry_count(const DocumentRequest& request);

// Called after each page with entries written so far and the total; return
// false to stop the run.
using DocumentProgress = std::function<bool(int64_t done, int64_t total)>;

// What a write that failed part way says, in either form.
inline constexpr const char* kDocumentWriteFailed =
    "The document could not be written completely (is the disk full?).";

enum class DocumentResult { Written, Refused, Cancelled, WriteFailed };

// Writes the whole document (head, every list, closing "}") to `out`,
// page by page, never holding it all in memory; in the PDF form, one sheet
// per page. Checks first and writes nothing when prepare_document refuses.
// `error` gets the message for Refused and WriteFailed.
DocumentResult write_document(std::ostream& out, const DocumentRequest& request, std::string& error,
                              const DocumentProgress& progress = {});

// The same for a request prepare_document has already passed.
DocumentResult write_prepared_document(std::ostream& out, const DocumentRequest& request,
                                       const PreparedDocument& prepared, std::string& error,
                                       const DocumentProgress& progress = {});

// Describes every list of the document to `sink`, each from the same freshly
// seeded generator state. Stops when the sink or the progress callback says
// so; `cancelled` tells which of the two it was.
bool write_document_pages(PageSink& sink, const DocumentRequest& request,
                          const PreparedDocument& prepared, const DocumentProgress& progress,
                          bool& cancelled);
