#include "cli/cli_commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>

const char* const kPlanUsageLine = "usage: marlowen-cli plan PROJECT_FILE [options]";
const char* const kVerifyUsageLine = "usage: marlowen-cli verify DOCUMENT [--project PROJECT_FILE]";

namespace {

// Splits "--name=value" and "--name value"; false when a value is missing.
struct ValuedArgument {
    std::string name;
    std::string value;
};

bool take_value(const std::vector<std::string>& args, size_t& i, ValuedArgument& out,
                std::string& error) {
    const std::string& arg = args[i];
    const size_t equals = arg.find('=');
    if (equals != std::string::npos) {
        out.name = arg.substr(0, equals);
        out.value = arg.substr(equals + 1);
        return true;
    }
    out.name = arg;
    if (i + 1 >= args.size()) {
        error = "option '" + arg + "' needs a value";
        return false;
    }
    out.value = args[++i];
    return true;
}

bool choose(const std::string& value, std::initializer_list<std::pair<const char*, int>> choices,
            int& position) {
    for (const auto& [word, p] : choices)
        if (value == word) {
            position = p;
            return true;
        }
    return false;
}

// A percentage above 0: digits with at most one point, nothing else.
bool parse_percent(const std::string& text, double& value) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value) && value > 0 && value <= 1000;
}

// Reads the arguments of plan or verify: the command's one file name
// (`what` names it in messages), "--" after which every argument is a name,
// --help, and each option, which `option(i)` reads (taking the value after
// it where it has one) and answers with "" or what is wrong with it.
template <typename Option>
CommandAction read_arguments(const std::vector<std::string>& args, std::string& name,
                             const std::string& what, std::string& error, const Option& option) {
    bool have_name = false, options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg.empty() || arg == "-" || arg[0] != '-') {
            if (have_name)
                error = "more than one " + what + " given ('" + name + "', '" + arg + "')";
            else if (arg.empty())
                error = "the " + what + " name is empty";
            if (!error.empty())
                return CommandAction::UsageError;
            name = arg;
            have_name = true;
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--help" || arg == "-h") {
            return CommandAction::Help;
        } else {
            error = option(i);
            if (!error.empty())
                return CommandAction::UsageError;
        }
    }
    if (!have_name) {
        error = "no " + what + " given";
        return CommandAction::UsageError;
    }
    return CommandAction::Run;
}

} // namespace

PlanCliParse parse_plan_options(const std::vector<std::string>& args) {
    PlanCliParse parse;
    PlanCliOptions& o = parse.options;
    std::vector<std::string> seen;
    parse.action = read_arguments(
        args, o.project_file, "project file", parse.error, [&](size_t& i) -> std::string {
            const std::string& arg = args[i];
            ValuedArgument v;
            std::string error;
            static const char* const kNames[] = {"--rows",          "--layout", "--font",
                                                 "--writing-space", "--cv",     "--confidence",
                                                 "--format"};
            const std::string name = arg.substr(0, arg.find('='));
            if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
                return "unknown option '" + arg + "'";
            if (!take_value(args, i, v, error))
                return error;
            if (std::find(seen.begin(), seen.end(), v.name) != seen.end())
                return "option '" + v.name + "' given more than once";
            seen.push_back(v.name);
            bool ok = true;
            if (v.name == "--rows") {
                // The writing command's parser knows the row lists.
                const CliParse rows = parse_cli_options({"x", "-o", "-", "--rows", v.value});
                ok = rows.action == CliAction::Run;
                o.rows = rows.options.rows;
            } else if (v.name == "--layout" || v.name == "--font" || v.name == "--writing-space") {
                ok = read_output_option(v.name, v.value, o.output_options);
            } else if (v.name == "--cv") {
                double cv = 0;
                ok = parse_percent(v.value, cv);
                o.cv_percent = cv;
            } else if (v.name == "--confidence") {
                ok = choose(v.value, {{"90", 90}, {"95", 95}}, o.confidence);
            } else if (v.name == "--format") {
                int csv = 0;
                ok = choose(v.value, {{"text", 0}, {"csv", 1}}, csv);
                o.csv = csv == 1;
            }
            if (!ok)
                return "invalid value '" + v.value + "' for option '" + v.name + "'";
            return {};
        });
    return parse;
}

VerifyCliParse parse_verify_options(const std::vector<std::string>& args) {
    VerifyCliParse parse;
    VerifyCliOptions& o = parse.options;
    parse.action =
        read_arguments(args, o.document, "document", parse.error, [&](size_t& i) -> std::string {
            const std::string& arg = args[i];
            if (arg.substr(0, arg.find('=')) != "--project")
                return "unknown option '" + arg + "'";
            ValuedArgument v;
            std::string error;
            if (!take_value(args, i, v, error))
                return error;
            if (o.project_file)
                return "option '--project' given more than once";
            if (v.value.empty())
                return "invalid value '' for option '--project'";
            o.project_file = v.value;
            return {};
        });
    return parse;
}

std::string plan_help_text() {
    return std::string(kPlanUsageLine) +
           "\n"
           "Tells, before printing, what each list of a project will yield: its pages, the\n"
           "selections (SRS) or sample trees (3P) to expect with a 90% range, and warnings.\n"
           "\n"
           "  --rows LIST                   1-based rows of the file, e.g. 2,5-7; default: all\n"
           "  --layout portrait|landscape   default portrait\n"
           "  --font 8|10|12                default 10\n"
           "  --writing-space yes|no        default yes (3P lists)\n"
           "  --cv PERCENT                  coefficient of variation of measured/predicted (3P)\n"
           "                                or of tree volume (SRS): adds the sampling error at\n"
           "                                the expected count and the counts for 5, 10, 15%\n"
           "  --confidence 90|95            for the sampling error; default 90\n"
           "  --format text|csv             default text (an aligned table and warnings)\n"
           "\n"
           "Exit status: 0 planned; 1 bad project file or a row that cannot be written; 2 usage\n"
           "error.\n";
}

std::string verify_help_text() {
    return std::string(kVerifyUsageLine) +
           "\n"
           "Proves that an RTF or PDF document Marlowen wrote holds the genuine lists of the\n"
           "seed it shows. An RTF: every list is recovered from the pages, written again in\n"
           "memory and compared entry by entry, mark by mark and summary by summary. A PDF:\n"
           "written again in memory from the record it carries and compared byte for byte,\n"
           "its creation date aside; only the version and build that wrote it can do so.\n"
           "\n"
           "  --project FILE   the lists must also match this project file's rows\n"
           "\n"
           "Exit status: 0 verified; 1 NOT verified (the first 20 differences are listed by\n"
           "page, line and column) or a document Marlowen could not have written; 2 usage\n"
           "error.\n";
}
