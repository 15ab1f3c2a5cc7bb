#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documents/document_form.h"
#include "sampling/output_options.h"

// marlowen-cli's command line, checked strictly: every value is verified here
// so that a mistyped option never turns into a silently different document.

// One item of --rows: a single 1-based row (first == last) or a range.
struct RowRange {
    int64_t first = 0;
    int64_t last = 0;
};

struct CliOptions {
    std::string project_file;
    std::string output; // "-" is standard output
    std::optional<std::string> seed;
    std::optional<std::string> project_id;
    std::vector<RowRange> rows; // empty: every row in file order
    OutputOptions output_options;
    std::optional<DocumentFormat> format; // default: by the output's name
    std::optional<Paper> paper;           // default: by the locale
};

enum class CliAction { Run, Help, Version, UsageError };

struct CliParse {
    CliAction action = CliAction::UsageError;
    CliOptions options;
    std::string error; // for UsageError: what is wrong, in one line
};

// `args` are the arguments after the program name.
CliParse parse_cli_options(const std::vector<std::string>& args);

// The one-line synopsis and the full --help text, drawn from the options.
extern const char* const kCliUsageLine;
std::string cli_help_text();

// Every option of marlowen-cli's commands: the documentation is checked
// against it.
struct CliOptionEntry {
    std::string command;            // "" for writing a document, "plan", "verify"
    std::vector<std::string> names; // "-o", "--output"
    std::vector<std::string> words; // a choice's words, "portrait", "landscape"
};
std::vector<CliOptionEntry> cli_option_table();

// Turns --rows into 0-based row indices of a file with `row_count` rows, in
// the order given. Fails with a message when a row is beyond the file.
bool select_rows(const std::vector<RowRange>& ranges, size_t row_count,
                 std::vector<size_t>& indices, std::string& error);
