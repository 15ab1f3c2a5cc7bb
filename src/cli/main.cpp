// marlowen-cli: writes the lists of a project file into one RTF or PDF
// document, the same the window's "Generate Output!" writes for the same request.
#include <cctype>
#include <cstring>
#include <ctime>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "checks/plan.h"
#include "checks/sheet_scan.h"
#include "checks/verify.h"
#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/cli_platform.h"
#include "cli/output_target.h"
#include "common/cell_numbers.h"
#include "common/text_encoding.h"
#include "common/whole_file.h"
#include "documents/document.h"
#include "project/project_file.h"
#include "sampling/parse_list.h"

#ifndef MARLOWEN_VERSION
#define MARLOWEN_VERSION "unknown"
#endif

namespace {

int fail(const std::string& message) {
    std::cerr << "marlowen-cli: " << message_text(message) << '\n';
    return 1;
}

// The project file read as the window's "Load Project" reads it: empty when
// it holds lists, else why it gives none.
std::string load_lists(const std::string& file, LoadedProject& loaded) {
    loaded = load_project_file(file);
    if (!loaded.refusal.empty())
        return loaded.refusal;
    if (loaded.rows.empty())
        return file + ": no lists";
    return {};
}

// The message for a seed taken from the project file that the generator
// cannot take (`error`, resolve_run_seed's), naming the line that gave it.
std::string file_seed_problem(const std::string& file, const LoadedProject& loaded,
                              std::string error) {
    error[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(error[0])));
    const size_t seed_index = static_cast<size_t>(loaded.seed_row - 1);
    return file + ", line " + std::to_string(loaded.row_lines.at(seed_index)) + " (" +
           list_name(loaded.seed_list_id) + "): " + error;
}

int run(const CliOptions& options) {
    const std::string& file = options.project_file;
    LoadedProject loaded;
    if (const std::string problem = load_lists(file, loaded); !problem.empty())
        return fail(problem);
    // The window loads no file with a list it could not write; nor is one
    // written from here, whichever rows are chosen.
    if (const std::string problem = loaded_project_problem(loaded, file); !problem.empty())
        return fail(problem);

    // What a fresh window shows after loading the file.
    DocumentRequest request;
    request.project_id = options.project_id.value_or(loaded.project_id.value_or(""));
    request.options = options.output_options;
    request.format = options.format.value_or(format_for_path(options.output));
    request.options.paper = options.paper.value_or(paper_from_environment());
    const std::string seed_text = options.seed.value_or(loaded.seed.value_or("-1"));
    std::string error;
    if (options.rows.empty()) {
        request.lists = std::move(loaded.rows); // every row, in file order
    } else {
        std::vector<size_t> indices;
        if (!select_rows(options.rows, loaded.rows.size(), indices, error))
            return fail(file + ": " + error);
        for (size_t index : indices)
            request.lists.push_back(loaded.rows[index]);
    }
    if (!resolve_run_seed(seed_text, std::time(nullptr), request.seed, error)) {
        if (options.seed)
            return fail("--seed: " + error);
        // The seed is the Seed cell of the file's last data line: say which.
        return fail(file_seed_problem(file, loaded, error));
    }

    PreparedDocument prepared;
    error = prepare_document(request, prepared);
    if (!error.empty())
        return fail(file + ": " + error);
    if (options.output != "-" && same_file(options.output, file))
        return fail("refusing to write the document over the project file " + file);

    int32_t asked = 0;
    if (parse_cell_int(seed_text, asked) && asked < 0)
        std::cerr << "marlowen-cli: seed from the clock: " << request.seed << '\n';

    const OutputRunReport report = write_output(options.output, request, prepared);
    switch (report.result) {
    case OutputRunResult::Written:
        return 0;
    case OutputRunResult::Refused:
        return fail(file + ": " + report.message);
    case OutputRunResult::DocumentFailed:
        return fail("cannot write " + options.output + ": " + report.message);
    case OutputRunResult::NotOpened:
    case OutputRunResult::Cancelled:
    case OutputRunResult::FileFailed:
        break;
    }
    return fail(report.message);
}

int usage_error(const std::string& error, const char* usage_line, const std::string& help) {
    std::cerr << "marlowen-cli: " << message_text(error) << '\n'
              << usage_line << "\n"
              << "Try 'marlowen-cli " << help << "--help' for more information.\n";
    return 2;
}

int run_plan(const PlanCliOptions& options) {
    const std::string& file = options.project_file;
    LoadedProject loaded;
    if (const std::string problem = load_lists(file, loaded); !problem.empty())
        return fail(problem);
    PlanRequest request;
    request.options = options.output_options;
    request.cv_percent = options.cv_percent;
    request.confidence = options.confidence;
    std::vector<size_t> indices;
    std::string error;
    if (!select_rows(options.rows, loaded.rows.size(), indices, error))
        return fail(file + ": " + error);
    if (options.rows.empty())
        request.lists = std::move(loaded.rows);
    else
        for (size_t index : indices)
            request.lists.push_back(loaded.rows[index]);
    const Plan plan = make_plan(request);
    if (options.csv) {
        write_plan_csv(std::cout, plan);
        for (const std::string& warning : plan.warnings)
            std::cerr << "marlowen-cli: warning: " << message_text(warning) << '\n';
    } else {
        write_plan_text(std::cout, plan);
    }
    std::cout << std::flush;
    if (!std::cout)
        return 1;
    return plan.refusals.empty() ? 0 : 1;
}

int run_verify(const VerifyCliOptions& options) {
    // A device, a FIFO or a folder is refused unread.
    InputFileFailure failure;
    const std::unique_ptr<DocumentBytes> document =
        open_document_to_verify(options.document, failure);
    if (!document)
        return fail("cannot read " + message_text(options.document) + ": " +
                    input_file_failure_text(failure));
    std::optional<VerifyProject> project;
    if (options.project_file) {
        const std::string& file = *options.project_file;
        LoadedProject loaded = load_project_file(file);
        if (!loaded.refusal.empty())
            return fail(loaded.refusal);
        // A project the writer refuses is no reference: said as the writer
        // says it, naming the file's line.
        int32_t seed = 0;
        std::string error;
        if (loaded.seed && !resolve_run_seed(*loaded.seed, 0, seed, error))
            return fail(file_seed_problem(file, loaded, error));
        if (const std::string problem = loaded_project_problem(loaded, file); !problem.empty())
            return fail(problem);
        project = VerifyProject{std::move(loaded.rows), loaded.project_id, loaded.seed};
    }
    const VerifyReport report = verify_document(*document, project);
    const std::string text = verify_report_text(report);
    if (report.result == VerifyResult::Refused) {
        std::cerr << "marlowen-cli: " << options.document << ": " << text;
        return 1;
    }
    std::cout << text << std::flush;
    return report.result == VerifyResult::Verified && std::cout ? 0 : 1;
}

int run_check_sheets(const SheetsCliOptions& options) {
    // Each sheet is said as soon as it is read: a PDF of a thousand scans
    // takes minutes.
    const bool genuine = check_scanned_sheets(options.files, [](const SheetReport& said) {
        std::cout << sheet_report_text(said) << std::flush;
    });
    return genuine && std::cout ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    prepare_standard_streams();

    const std::vector<std::string> args = program_arguments(argc, argv);
    // A project file called "plan", "verify" or "check-sheets" is given as
    // ./plan.
    if (!args.empty() && (args[0] == "plan" || args[0] == "verify" || args[0] == "check-sheets")) {
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        try {
            if (args[0] == "check-sheets") {
                const SheetsCliParse parse = parse_sheets_options(rest);
                if (parse.action == CommandAction::Help)
                    return (std::cout << sheets_help_text() << std::flush) ? 0 : 1;
                if (parse.action == CommandAction::UsageError)
                    return usage_error(parse.error, kSheetsUsageLine, "check-sheets ");
                return run_check_sheets(parse.options);
            }
            if (args[0] == "plan") {
                const PlanCliParse parse = parse_plan_options(rest);
                if (parse.action == CommandAction::Help)
                    return (std::cout << plan_help_text() << std::flush) ? 0 : 1;
                if (parse.action == CommandAction::UsageError)
                    return usage_error(parse.error, kPlanUsageLine, "plan ");
                return run_plan(parse.options);
            }
            const VerifyCliParse parse = parse_verify_options(rest);
            if (parse.action == CommandAction::Help)
                return (std::cout << verify_help_text() << std::flush) ? 0 : 1;
            if (parse.action == CommandAction::UsageError)
                return usage_error(parse.error, kVerifyUsageLine, "verify ");
            return run_verify(parse.options);
        } catch (const std::bad_alloc&) {
            std::cerr << "marlowen-cli: out of memory\n";
            return 1;
        }
    }

    const CliParse parse = parse_cli_options(args);
    switch (parse.action) {
    case CliAction::Help:
        std::cout << cli_help_text() << std::flush;
        return std::cout ? 0 : 1;
    case CliAction::Version:
        std::cout << "marlowen-cli " MARLOWEN_VERSION "\n" << std::flush;
        return std::cout ? 0 : 1;
    case CliAction::UsageError:
        std::cerr << "marlowen-cli: " << message_text(parse.error) << '\n'
                  << kCliUsageLine << "\n"
                  << "Try 'marlowen-cli --help' for more information.\n";
        return 2;
    case CliAction::Run:
        break;
    }
    try {
        return run(parse.options);
    } catch (const std::bad_alloc&) {
        // The output run removes its own file; this is what is left to say.
        std::cerr << "marlowen-cli: out of memory\n";
        return 1;
    }
}
