#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/row_ranges.h"
#include "documents/document_form.h"
#include "sampling/output_options.h"

namespace CLI {
class App;
}

// marlowen-cli's command line, checked strictly: every value is verified here
// so that a mistyped option never turns into a silently different document.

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

// The command's CLI11 table, binding `options` and the positional `files`.
void describe_write_command(CLI::App& app, CliOptions& options, std::vector<std::string>& files);
