/*
 * Defines the options of the document-writing command and parses its command line. The describe
 * function binds a CliOptions record to a CLI11 app; parsing runs that app through
 * parse_command_line and then adds a rule of its own, that an output must be named. The help text
 * comes from the same description with a throwaway record, so both always show the same options.
 */
#include "cli/cli_options.h"

#include "cli/cli_parser.h"

const char* const kCliUsageLine = "usage: marlowen-cli PROJECT_FILE -o OUTPUT [options]";

namespace {

const ChoiceWords<DocumentFormat> kFormatWords = {{"rtf", DocumentFormat::Rtf},
                                                  {"pdf", DocumentFormat::Pdf}};
const ChoiceWords<Paper> kPaperWords = {{"letter", Paper::Letter}, {"a4", Paper::A4}};

// Takes an optional sign and then at least one digit: "-7" and "+7" pass, while "-", "7.0" and an
// empty text fail. The length is not limited, so whoever converts the text must handle numbers too
// large for its type.
bool is_whole_number(const std::string& s) {
    const size_t from = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    return s.size() > from && s.find_first_not_of("0123456789", from) == std::string::npos;
}

} // namespace

void describe_write_command(CLI::App& app, CliOptions& o, std::vector<std::string>& files) {
    app.description(
        "Writes random number lists of a Marlowen project file into one RTF or PDF document.");
    app.footer("A file whose path holds \".txt\" is read as tab-separated, any other as "
               "comma-separated.\n"
               "Exit status: 0 written; 1 bad project file, refused list or failed write; 2 usage "
               "error.\n"
               "\n"
               "Three more commands (each with its own --help):\n"
               "  marlowen-cli plan PROJECT_FILE [options]      what the lists will yield, before "
               "printing\n"
               "  marlowen-cli verify DOCUMENT [--project FILE] proof that a document holds the "
               "lists of its seed\n"
               "  marlowen-cli check-sheets FILE...             the page each scanned sheet's "
               "code names, checked\n"
               "A project file called plan, verify or check-sheets is given as ./plan and so "
               "on.\n");
    // This is the command that answers --version, hence `true`.
    set_up_command(app, true);
    app.add_option("PROJECT_FILE", files);
    add_text(app, "-o,--output", o.output, "FILE",
             "the document to write; \"-\" writes to standard output", is_not_empty);
    // The seed is stored as the text typed. A negative one such as "--seed -5" arrives here
    // because the argument after a value-taking option is passed on as its value, even with a
    // leading dash.
    add_text(app, "--seed", o.seed, "N",
             "run seed; default: the Seed of the project file's last data line;\n"
             "negative: from the clock",
             is_whole_number);
    // No check is given, so an empty text is accepted and, `project_id` being optional, stays
    // distinct from the option being left out.
    add_text(app, "--project-id", o.project_id, "TEXT",
             "default: the ProjectID of the project file's last data line");
    add_rows_option(app, o.rows);
    add_page_options(app, o.output_options);
    OutputOptions& options = o.output_options;
    add_choice(app, "--color", options.coloured, kYesNoWords,
               "default " + word_for(kYesNoWords, options.coloured));
    add_writing_space_option(app, options, "");
    add_choice(app, "--obscure", options.obscured, kYesNoWords,
               "default " + word_for(kYesNoWords, options.obscured));
    // `format` and `paper` are optionals without a fixed default, so they stay empty when not
    // given and the reader of the record can tell that a default has to be worked out.
    add_choice(app, "--format", o.format, kFormatWords,
               "default: pdf for an OUTPUT ending in .pdf, else rtf");
    add_choice(app, "--paper", o.paper, kPaperWords,
               "the PDF's paper; default: the locale's (LC_ALL, else\n"
               "LC_PAPER, else LANG; on Windows the region\n"
               "settings'), letter where none is set");
    add_choice(app, "--sheet-code", options.sheet_code, kYesNoWords,
               "the PDF: a QR code on each sheet naming its page;\n"
               "default " +
                   word_for(kYesNoWords, options.sheet_code));
}

CliParse parse_cli_options(const std::vector<std::string>& args) {
    CliParse parse;
    std::vector<std::string> files;
    CLI::App app;
    describe_write_command(app, parse.options, files);
    switch (parse_command_line(app, args, files, "project file", parse.error)) {
    case ParseOutcome::Run:
        // Tested only after the rest of the line has been accepted, so --help, --version and a
        // missing project file are answered first. Counting by the long name covers -o as well,
        // and breaking out leaves the action at UsageError.
        if (!app.count("--output")) {
            parse.error = "no output given (-o FILE, or -o - for standard output)";
            break;
        }
        // parse_command_line was called without `several`, so there is exactly one file here and
        // its name is not empty.
        parse.options.project_file = files[0];
        parse.action = CliAction::Run;
        break;
    case ParseOutcome::Help:
        parse.action = CliAction::Help;
        break;
    case ParseOutcome::Version:
        parse.action = CliAction::Version;
        break;
    // parse_command_line has already put its message in parse.error, and the action is UsageError
    // from the start.
    case ParseOutcome::UsageError:
        break;
    }
    return parse;
}

std::string cli_help_text() {
    CliOptions options;
    std::vector<std::string> files;
    CLI::App app;
    describe_write_command(app, options, files);
    return help_text(app, kCliUsageLine);
}
