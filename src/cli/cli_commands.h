#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "sampling/output_options.h"

// The two commands beside writing a document: "plan" tells what a design
// will yield before it is printed, "verify" proves a printed document is the
// genuine list of its seed. Checked as strictly as the writing command line.

struct PlanCliOptions {
    std::string project_file;
    std::vector<RowRange> rows; // empty: every row in file order
    OutputOptions output_options;
    std::optional<double> cv_percent;
    int confidence = 90;
    bool csv = false;
};

struct VerifyCliOptions {
    std::string document;
    std::optional<std::string> project_file;
};

struct SheetsCliOptions {
    std::vector<std::string> files; // scans: PNG or JPEG
};

enum class CommandAction { Run, Help, UsageError };

struct PlanCliParse {
    CommandAction action = CommandAction::UsageError;
    PlanCliOptions options;
    std::string error;
};

struct VerifyCliParse {
    CommandAction action = CommandAction::UsageError;
    VerifyCliOptions options;
    std::string error;
};

struct SheetsCliParse {
    CommandAction action = CommandAction::UsageError;
    SheetsCliOptions options;
    std::string error;
};

// `args` are the arguments after the command's name.
PlanCliParse parse_plan_options(const std::vector<std::string>& args);
VerifyCliParse parse_verify_options(const std::vector<std::string>& args);
SheetsCliParse parse_sheets_options(const std::vector<std::string>& args);

extern const char* const kPlanUsageLine;
extern const char* const kVerifyUsageLine;
extern const char* const kSheetsUsageLine;
std::string plan_help_text();
std::string verify_help_text();
std::string sheets_help_text();

// The two commands' CLI11 tables, binding the records they fill.
void describe_plan_command(CLI::App& app, PlanCliOptions& options, std::vector<std::string>& files);
void describe_verify_command(CLI::App& app, VerifyCliOptions& options,
                             std::vector<std::string>& files);
void describe_sheets_command(CLI::App& app, SheetsCliOptions& options,
                             std::vector<std::string>& files);

// Every option of marlowen-cli's commands, the writing one and these two:
// the documentation is checked against it.
struct CliOptionEntry {
    std::string command;            // "" for writing a document, "plan", "verify"
    std::vector<std::string> names; // "-o", "--output"
    std::vector<std::string> words; // a choice's words, "portrait", "landscape"
};
std::vector<CliOptionEntry> cli_option_table();
