// marlowen-cli: writes the lists of a project file into one RTF document,
// the same bytes the window's "Generate Output!" writes for the same request.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_options.h"
#include "cli/output_target.h"
#include "common/cell_numbers.h"
#include "common/text_encoding.h"
#include "common/whole_file.h"
#include "lists/document.h"
#include "project/project_file.h"

#ifndef MARLOWEN_VERSION
#define MARLOWEN_VERSION "unknown"
#endif

namespace {

int fail(const std::string& message) {
    std::cerr << "marlowen-cli: " << message << '\n';
    return 1;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

int run(const CliOptions& options) {
    const std::string& file = options.project_file;
    int err = 0;
    const std::optional<std::string> bytes = read_whole_file(file, &err);
    if (!bytes)
        return fail("cannot read project file " + file + ": " + std::strerror(err));

    // As the window loads it: a file that is not UTF-8 throughout is code page 1252.
    const LoadedProject loaded =
        read_project_text(to_utf8_lenient(*bytes), project_read_form_for_path(file));
    if (loaded.rows.empty())
        return fail(file + ": no lists");

    std::vector<size_t> indices;
    std::string error;
    if (!select_rows(options.rows, loaded.rows.size(), indices, error))
        return fail(file + ": " + error);

    // What a fresh window shows after loading the file.
    DocumentRequest request;
    request.project_id = options.project_id.value_or(loaded.project_id.value_or(""));
    request.options = options.output_options;
    const std::string seed_text = options.seed.value_or(loaded.seed.value_or("-1"));
    if (!resolve_run_seed(seed_text, std::time(nullptr), request.seed, error))
        return fail((options.seed ? std::string("--seed") : file) + ": " + error);
    for (size_t index : indices)
        request.lists.push_back({static_cast<int>(index + 1), loaded.rows[index]});

    error = check_document(request);
    if (!error.empty())
        return fail(file + ": " + error);
    if (options.output != "-" && same_file(options.output, file))
        return fail("refusing to write the document over the project file " + file);

    int32_t asked = 0;
    if (parse_cell_int(seed_text, asked) && asked < 0)
        std::cerr << "marlowen-cli: seed from the clock: " << request.seed << '\n';

    std::string document_error;
    const bool ok = write_output(
        options.output,
        [&](std::ostream& out) {
            return write_document(out, request, document_error) == DocumentResult::Written;
        },
        error);
    if (!ok)
        return fail(!error.empty() ? error
                                   : "cannot write " + options.output + ": " + document_error);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A reader that goes away must show up as a failed write, not end us silently.
    std::signal(SIGPIPE, SIG_IGN);

    const CliParse parse = parse_cli_options(std::vector<std::string>(argv + 1, argv + argc));
    switch (parse.action) {
    case CliAction::Help:
        std::cout << cli_help_text() << std::flush;
        return std::cout ? 0 : 1;
    case CliAction::Version:
        std::cout << "marlowen-cli " MARLOWEN_VERSION "\n" << std::flush;
        return std::cout ? 0 : 1;
    case CliAction::UsageError:
        std::cerr << "marlowen-cli: " << parse.error << '\n'
                  << kCliUsageLine << "\n"
                  << "Try 'marlowen-cli --help' for more information.\n";
        return 2;
    case CliAction::Run:
        break;
    }
    return run(parse.options);
}
