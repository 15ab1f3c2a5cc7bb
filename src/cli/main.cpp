// marlowen-cli: writes the lists of a project file into one RTF or PDF
// document, the same the window's "Generate Output!" writes for the same request.
#include <cctype>
#include <ctime>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_platform.h"
#include "cli/output_target.h"
#include "common/cell_numbers.h"
#include "common/text_encoding.h"
#include "lists/document.h"
#include "project/project_file.h"

#ifndef MARLOWEN_VERSION
#define MARLOWEN_VERSION "unknown"
#endif

namespace {

int fail(const std::string& message) {
    std::cerr << "marlowen-cli: " << message_text(message) << '\n';
    return 1;
}

int run(const CliOptions& options) {
    const std::string& file = options.project_file;
    // Read as the window's "Load Project" reads it.
    LoadedProject loaded = load_project_file(file);
    if (!loaded.refusal.empty())
        return fail(loaded.refusal);
    if (loaded.rows.empty())
        return fail(file + ": no lists");

    // What a fresh window shows after loading the file.
    DocumentRequest request;
    request.project_id = options.project_id.value_or(loaded.project_id.value_or(""));
    request.options = options.output_options;
    request.format = options.format.value_or(format_for_path(options.output));
    request.paper = options.paper.value_or(paper_from_environment());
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
        error[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(error[0])));
        return fail(file + ": Row " + std::to_string(loaded.seed_row) + " (list \"" +
                    loaded.seed_list_id + "\"): " + error);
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

} // namespace

int main(int argc, char** argv) {
    prepare_standard_streams();

    const CliParse parse = parse_cli_options(program_arguments(argc, argv));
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
