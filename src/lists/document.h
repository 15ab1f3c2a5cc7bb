#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "lists/list_record.h"
#include "lists/output_options.h"
#include "project/list_definition.h"

// One list of a document: its cells and the 1-based row number the user
// knows it by (the table row in the window, the data line in the CLI), used
// only to name it in messages.
struct DocumentList {
    int row_number = 0;
    ListDefinition cells;
};

struct DocumentRequest {
    std::string project_id;
    int32_t seed = 0; // the run seed S, already resolved (0..31328)
    OutputOptions options;
    std::vector<DocumentList> lists;
};

// Turns the seed field's text into the run seed S: atoi reading; negative
// means "from the clock" (now in seconds mod 30000). On a seed the generator
// cannot take (above 31328, or beyond 32 bits) returns false with a message.
bool resolve_run_seed(const std::string& seed_text, std::time_t now, int32_t& seed,
                      std::string& error);

// The document head for the chosen layout and font size: paper, font table,
// colour table (ended by CR LF), author and the font size control word.
std::string document_head(const OutputOptions& options);

// Fills the list record's parameters from a row's cells as the run reads
// them (numbers as atoi reads them) and sets the seed. Returns false, leaving
// the record partly filled, when the row's ListType is neither "SRS" nor "3P"
// or a number it reads does not fit in 32 bits; check_document reports those.
bool fill_list_record(const ListDefinition& cells, int32_t seed, ListRecord& record);

// Everything the run refuses before a byte is written: a bad seed, a row
// whose ListType is neither "SRS" nor "3P", an SRS frequency or 3P KZ
// below 1, a number beyond 32 bits. Empty when the request can be written;
// otherwise one message naming the row and its list ID.
std::string check_document(const DocumentRequest& request);

// Number of entries the document holds in all (for progress and preview
// decisions), without writing anything.
int64_t document_entry_count(const DocumentRequest& request);

// Called after each page with entries written so far and the total; return
// false to stop the run.
using DocumentProgress = std::function<bool(int64_t done, int64_t total)>;

enum class DocumentResult { Written, Refused, Cancelled, WriteFailed };

// Writes the whole document (head, every list, closing "}") to `out`,
// page by page, never holding it all in memory. Checks first and writes
// nothing when check_document refuses. `error` gets the message for
// Refused and WriteFailed.
DocumentResult write_document(std::ostream& out, const DocumentRequest& request, std::string& error,
                              const DocumentProgress& progress = {});
