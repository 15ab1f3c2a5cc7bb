/*
 * Turns the command lines of plan, verify and check-sheets into option records, and draws their
 * help texts and a table of the options. Each command has one describe function that binds an
 * option record and a file list to a CLI11 app, and parsing, help and the table all go through it,
 * so an option added there reaches all three. When parsing, CLI11's callbacks write into the
 * record by reference, then a small lambda moves the file arguments over once the line is
 * accepted. The record and the file list must therefore stay alive while the app is in use.
 */
#include "cli/cli_commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "cli/cli_options.h"
#include "cli/cli_parser.h"

const char* const kPlanUsageLine = "usage: marlowen-cli plan PROJECT_FILE [options]";
const char* const kVerifyUsageLine = "usage: marlowen-cli verify DOCUMENT [--project PROJECT_FILE]";
const char* const kSheetsUsageLine = "usage: marlowen-cli check-sheets FILE...";

namespace {

// add_choice keeps a reference to its word table, so these tables live at namespace scope and not
// inside the describe functions.
const ChoiceWords<int> kConfidenceWords = {{"90", 90}, {"95", 95}};
const ChoiceWords<bool> kPlanCsvWords = {{"text", false}, {"csv", true}};

// A percentage above 0: digits with at most one point, nothing else.
bool parse_percent(const std::string& text, double& value) {
    // This filter runs before strtod because strtod alone would also take leading blanks, signs,
    // exponents, hexadecimal, "inf" and "nan". So "12.5" and ".5" go on, while "1e2", "+5" and
    // "1.2.3" stop here with `value` untouched.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return false;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // 1000 itself is accepted; "0" and "1000.1" are refused. By now `value` has been written even
    // if the answer is false, so callers must look at the result first.
    return errno == 0 && *end == '\0' && std::isfinite(value) && value > 0 && value <= 1000;
}

// Gives parse_percent the signature checked_by takes. The number is dropped here and parsed again
// when the option's callback runs.
bool is_percent(const std::string& text) {
    double value = 0;
    return parse_percent(text, value);
}

// `take` keeps the files given (one, or with `several` one or more).
template <typename Parse, typename Options, typename Take>
Parse parse_command(const std::vector<std::string>& args, const std::string& what,
                    void (*describe)(CLI::App&, Options&, std::vector<std::string>&), Take take,
                    bool several = false) {
    // `action` starts as UsageError, so a case below that only breaks out of the switch leaves the
    // command refused.
    Parse parse;
    std::vector<std::string> files;
    CLI::App app;
    describe(app, parse.options, files);
    switch (parse_command_line(app, args, files, what, parse.error, several)) {
    case ParseOutcome::Run:
        // Reached only after parse_command_line has found at least one file, and exactly one
        // unless `several` is set, so `take` may read files[0].
        take(parse.options, files);
        parse.action = CommandAction::Run;
        break;
    case ParseOutcome::Help:
        parse.action = CommandAction::Help;
        break;
    // The commands parsed here call set_up_command without a version flag, so "--version" comes
    // back as an unknown option and not as Version.
    case ParseOutcome::Version:
    case ParseOutcome::UsageError:
        break;
    }
    // The caller must look at `action` before `options`: with "--cv 20" and no file the action is
    // UsageError, yet cv_percent has already been filled in.
    return parse;
}

// Nothing is parsed here. The record is a fresh one, so the defaults quoted in the help are those
// of its member initialisers.
template <typename Options>
std::string command_help(void (*describe)(CLI::App&, Options&, std::vector<std::string>&),
                         const char* usage_line) {
    Options options;
    std::vector<std::string> files;
    CLI::App app;
    describe(app, options, files);
    return help_text(app, usage_line);
}

} // namespace

// Options appear in --help in the order they are added here. The defaults quoted are read from `o`
// at the time of this call, so it should be a freshly made record.
void describe_plan_command(CLI::App& app, PlanCliOptions& o, std::vector<std::string>& files) {
    app.description(
        "Tells, before printing, what each list of a project will yield: its pages, the\n"
        "selections (SRS) or sample trees (3P) to expect with a 90% range, and warnings.");
    app.footer("Exit status: 0 planned; 1 bad project file or a row that cannot be written; 2 "
               "usage\n"
               "error.\n");
    set_up_command(app, false);
    // A name without dashes makes this a positional. Binding it to a vector lets a second file
    // through CLI11, so that parse_command_line can name both files in its message.
    app.add_option("PROJECT_FILE", files);
    add_rows_option(app, o.rows);
    add_page_options(app, o.output_options);
    add_writing_space_option(app, o.output_options, " (3P lists)");
    // The result of parse_percent is ignored because CLI11 runs the is_percent check on the same
    // text before this callback. Without the option cv_percent stays empty, which differs from any
    // value given, since 0 is refused.
    app.add_option_function<std::string>(
           "--cv",
           [&o](const std::string& text) {
               double cv = 0;
               parse_percent(text, cv);
               o.cv_percent = cv;
           },
           "coefficient of variation of measured/predicted (3P)\n"
           "or of tree volume (SRS): adds the sampling error at\n"
           "the expected count and the counts for 5, 10, 15%")
        ->check(checked_by(is_percent))
        ->type_name("PERCENT");
    add_choice(app, "--confidence", o.confidence, kConfidenceWords,
               "for the sampling error; default " + word_for(kConfidenceWords, o.confidence));
    add_choice(app, "--format", o.csv, kPlanCsvWords,
               "default " + word_for(kPlanCsvWords, o.csv) + " (an aligned table and warnings)");
}

void describe_verify_command(CLI::App& app, VerifyCliOptions& o, std::vector<std::string>& files) {
    app.description(
        "Proves that an RTF or PDF document Marlowen wrote holds the genuine lists of the\n"
        "seed it shows. An RTF: every list is recovered from the pages, written again in\n"
        "memory and compared entry by entry, mark by mark and summary by summary. A PDF:\n"
        "written again in memory from the record it carries and compared byte for byte,\n"
        "its creation date aside; only the version and build that wrote it can do so.");
    app.footer("Exit status: 0 verified; 1 NOT verified (the first 20 differences are listed by\n"
               "page, line and column) or a document Marlowen could not have written; 2 usage\n"
               "error.\n");
    set_up_command(app, false);
    app.add_option("DOCUMENT", files);
    // The check makes "--project=" an error instead of an empty path; leaving the option out keeps
    // project_file empty.
    add_text(app, "--project", o.project_file, "FILE",
             "the lists must also match this project file's rows", is_not_empty);
}

// The record is unnamed because no option writes to it, but the parameter must stay: parse_command
// and command_help deduce their Options type from it.
void describe_sheets_command(CLI::App& app, SheetsCliOptions&, std::vector<std::string>& files) {
    app.description(
        "Reads the code on each sheet of Marlowen's PDFs found in scans or photos (PNG or\n"
        "JPEG, or a PDF of JPEG scans as scanners write them) and names the page it stands\n"
        "on: project, list, page and seed, each sheet said as soon as it is read. The page is\n"
        "written again from its seed and the code's digest held against it, then laid over\n"
        "the scan, and every entry's number and mark read: a sheet whose code no genuine\n"
        "sheet carries, or whose entries differ from the seed's, is NOT genuine, each\n"
        "differing entry named. The crew's writing in the writing spaces and margins, and\n"
        "the heading and summary lines, are not compared.");
    app.footer("Exit status: 0 every file holds a sheet and every sheet is genuine; 1 a sheet "
               "NOT\n"
               "genuine, a file without a readable code, or a file that cannot be read; 2 usage\n"
               "error.\n");
    set_up_command(app, false);
    app.add_option("FILE", files);
}

// "project file" is the noun used in messages, as in "no project file given". Only the result type
// is spelled out, since the options type follows from the describe function.
PlanCliParse parse_plan_options(const std::vector<std::string>& args) {
    return parse_command<PlanCliParse>(
        args, "project file", describe_plan_command,
        [](PlanCliOptions& o, const std::vector<std::string>& files) {
            o.project_file = files[0];
        });
}

VerifyCliParse parse_verify_options(const std::vector<std::string>& args) {
    return parse_command<VerifyCliParse>(
        args, "document", describe_verify_command,
        [](VerifyCliOptions& o, const std::vector<std::string>& files) { o.document = files[0]; });
}

// The final `true` allows several files, which are kept in the order given; there must still be at
// least one.
SheetsCliParse parse_sheets_options(const std::vector<std::string>& args) {
    return parse_command<SheetsCliParse>(
        args, "scan", describe_sheets_command,
        [](SheetsCliOptions& o, const std::vector<std::string>& files) { o.files = files; }, true);
}

std::string sheets_help_text() {
    return command_help(describe_sheets_command, kSheetsUsageLine);
}

std::string plan_help_text() {
    return command_help(describe_plan_command, kPlanUsageLine);
}

std::string verify_help_text() {
    return command_help(describe_verify_command, kVerifyUsageLine);
}

// Describes every command on records that are thrown away and reads the options back from CLI11,
// so the table cannot drift from what the parser accepts.
std::vector<CliOptionEntry> cli_option_table() {
    std::vector<CliOptionEntry> table;
    auto list = [&table](const std::string& command, const CLI::App& app) {
        for (const CLI::Option* option : app.get_options()) {
            if (!option->nonpositional())
                continue;
            CliOptionEntry entry;
            entry.command = command;
            for (const std::string& s : option->get_snames())
                entry.names.push_back("-" + s);
            for (const std::string& l : option->get_lnames())
                entry.names.push_back("--" + l);
            const std::string value = option->get_type_name();
            // A '|' in the type name is what marks a choice, as words_joined puts it between the
            // words. The value name of a free-text option must therefore not contain one.
            if (value.find('|') != std::string::npos)
                for (size_t start = 0; start <= value.size();) {
                    // For "text|csv" the first bar is at 4, giving "text"; no bar follows 5, so
                    // the end, 8, stands in and gives "csv". `start` then becomes 9, past the
                    // size, and the loop ends.
                    const size_t bar = std::min(value.find('|', start), value.size());
                    entry.words.push_back(value.substr(start, bar - start));
                    start = bar + 1;
                }
            table.push_back(entry);
        }
    };
    // One list can serve all the apps because none of them parses anything.
    std::vector<std::string> files;
    CliOptions write;
    CLI::App write_app;
    describe_write_command(write_app, write, files);
    list("", write_app);
    PlanCliOptions plan;
    CLI::App plan_app;
    describe_plan_command(plan_app, plan, files);
    list("plan", plan_app);
    VerifyCliOptions verify;
    CLI::App verify_app;
    describe_verify_command(verify_app, verify, files);
    list("verify", verify_app);
    SheetsCliOptions sheets;
    CLI::App sheets_app;
    describe_sheets_command(sheets_app, sheets, files);
    list("check-sheets", sheets_app);
    return table;
}
