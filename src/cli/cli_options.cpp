#include "cli/cli_options.h"

#include <iterator>
#include <limits>

const char* const kCliUsageLine = "usage: marlowen-cli PROJECT_FILE -o OUTPUT [options]";

namespace {

bool is_digits(const std::string& s, size_t from) {
    if (from >= s.size())
        return false;
    for (size_t i = from; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

bool is_whole_number(const std::string& s) {
    const size_t from = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    return is_digits(s, from);
}

// A positive row number; digits only, so "2x" or "+2" are refused.
bool parse_row_number(const std::string& s, int64_t& value) {
    if (!is_digits(s, 0))
        return false;
    value = 0;
    for (char c : s) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return false;
    }
    return value >= 1;
}

bool parse_rows(const std::string& text, std::vector<RowRange>& rows) {
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        RowRange range;
        const size_t dash = item.find('-');
        if (dash == std::string::npos) {
            if (!parse_row_number(item, range.first))
                return false;
            range.last = range.first;
        } else if (!parse_row_number(item.substr(0, dash), range.first) ||
                   !parse_row_number(item.substr(dash + 1), range.last) ||
                   range.last < range.first) {
            return false;
        }
        rows.push_back(range);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

struct Choice {
    const char* word;
    int position;
};

bool parse_choice(const std::string& value, std::initializer_list<Choice> choices, int& position) {
    for (const Choice& c : choices) {
        if (value == c.word) {
            position = c.position;
            return true;
        }
    }
    return false;
}

bool yes_no(const std::string& value, bool& yes) {
    int position = 0;
    if (!parse_choice(value, {{"yes", 1}, {"no", 0}}, position))
        return false;
    yes = position == 1;
    return true;
}

} // namespace

bool read_output_option(const std::string& flag, const std::string& value, OutputOptions& options) {
    int position = 0;
    if (flag == "--layout") {
        if (!parse_choice(value, {{"portrait", 0}, {"landscape", 1}}, position))
            return false;
        options.layout = position == 1 ? PageLayout::Landscape : PageLayout::Portrait;
        return true;
    }
    if (flag == "--font") {
        if (!parse_choice(value, {{"8", 0}, {"10", 1}, {"12", 2}}, position))
            return false;
        static const FontSize kSizes[3] = {FontSize::Pt8, FontSize::Pt10, FontSize::Pt12};
        options.font_size = kSizes[position];
        return true;
    }
    if (flag == "--color")
        return yes_no(value, options.coloured);
    if (flag == "--writing-space")
        return yes_no(value, options.writing_space);
    if (flag == "--obscure")
        return yes_no(value, options.obscured);
    return false;
}

CliParse parse_cli_options(const std::vector<std::string>& args) {
    CliParse parse;
    CliOptions& o = parse.options;
    auto fail = [&parse](const std::string& message) {
        parse.action = CliAction::UsageError;
        parse.error = message;
        return parse;
    };

    bool have_project_file = false;
    bool have_output = false;
    // Options with a value; `which` below is an index into this table.
    static const char* const kValued[] = {
        "--output", "--seed",          "--project-id", "--rows",   "--layout", "--font",
        "--color",  "--writing-space", "--obscure",    "--format", "--paper"};
    constexpr int kValuedCount = static_cast<int>(std::size(kValued));
    bool seen[kValuedCount] = {};
    bool options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_project_file)
                return fail("more than one project file given ('" + o.project_file + "', '" + arg +
                            "')");
            if (arg.empty())
                return fail("the project file name is empty");
            o.project_file = arg;
            have_project_file = true;
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            parse.action = CliAction::Help;
            return parse;
        }
        if (arg == "--version") {
            parse.action = CliAction::Version;
            return parse;
        }

        // Options with a value, given as "--name value", "--name=value" or "-o value".
        std::string name = arg;
        std::optional<std::string> value;
        const size_t equals = arg.find('=');
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        int which = -1;
        for (int k = 0; k < kValuedCount; ++k)
            if (name == kValued[k] || (k == 0 && name == "-o" && !value))
                which = k;
        if (which < 0)
            return fail("unknown option '" + arg + "'");
        if (!value) {
            if (i + 1 >= args.size())
                return fail("option '" + name + "' needs a value");
            value = args[++i];
        }
        if (seen[which])
            return fail("option '" + std::string(kValued[which]) + "' given more than once");
        seen[which] = true;

        const std::string& v = *value;
        bool ok = true;
        switch (which) {
        case 0:
            ok = !v.empty();
            o.output = v;
            have_output = true;
            break;
        case 1:
            ok = is_whole_number(v);
            o.seed = v;
            break;
        case 2:
            o.project_id = v;
            break;
        case 3:
            ok = parse_rows(v, o.rows);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            ok = read_output_option(kValued[which], v, o.output_options);
            break;
        case 9: {
            int pdf = 0;
            ok = parse_choice(v, {{"rtf", 0}, {"pdf", 1}}, pdf);
            o.format = pdf ? DocumentFormat::Pdf : DocumentFormat::Rtf;
            break;
        }
        case 10: {
            int a4 = 0;
            ok = parse_choice(v, {{"letter", 0}, {"a4", 1}}, a4);
            o.paper = a4 ? Paper::A4 : Paper::Letter;
            break;
        }
        }
        if (!ok)
            return fail("invalid value '" + v + "' for option '" + std::string(kValued[which]) +
                        "'");
    }
    if (!have_project_file)
        return fail("no project file given");
    if (!have_output)
        return fail("no output given (-o FILE, or -o - for standard output)");
    parse.action = CliAction::Run;
    return parse;
}

std::string cli_help_text() {
    return std::string(kCliUsageLine) +
           "\n"
           "Writes random number lists of a Marlowen project file into one RTF or PDF document.\n"
           "\n"
           "  -o, --output FILE          the document to write; \"-\" writes to standard output\n"
           "  --seed N                   run seed; default: the Seed of the project file's last "
           "data line;\n"
           "                             negative: from the clock\n"
           "  --project-id TEXT          default: the ProjectID of the project file's last data "
           "line\n"
           "  --rows LIST                1-based rows of the file to write, in the order given, "
           "e.g. 2,5-7;\n"
           "                             default: all rows in file order\n"
           "  --layout portrait|landscape   default portrait\n"
           "  --font 8|10|12                default 10\n"
           "  --color yes|no                default yes\n"
           "  --writing-space yes|no        default yes\n"
           "  --obscure yes|no              default yes\n"
           "  --format rtf|pdf              default: pdf for an OUTPUT ending in .pdf, else rtf\n"
           "  --paper letter|a4             the PDF's paper; default: the locale's (LC_ALL, else\n"
           "                                LC_PAPER, else LANG; on Windows the region\n"
           "                                settings'), letter where none is set\n"
           "  --help, --version\n"
           "\n"
           "A file whose path holds \".txt\" is read as tab-separated, any other as "
           "comma-separated.\n"
           "Exit status: 0 written; 1 bad project file, refused list or failed write; 2 usage "
           "error.\n"
           "\n"
           "Two more commands (each with its own --help):\n"
           "  marlowen-cli plan PROJECT_FILE [options]      what the lists will yield, before "
           "printing\n"
           "  marlowen-cli verify DOCUMENT [--project FILE] proof that a document holds the "
           "lists of its seed\n"
           "A project file called plan or verify is given as ./plan or ./verify.\n";
}

bool select_rows(const std::vector<RowRange>& ranges, size_t row_count,
                 std::vector<size_t>& indices, std::string& error) {
    indices.clear();
    if (ranges.empty()) {
        for (size_t k = 0; k < row_count; ++k)
            indices.push_back(k);
        return true;
    }
    for (const RowRange& range : ranges) {
        if (static_cast<uint64_t>(range.last) > row_count) {
            error = "there is no row " + std::to_string(range.last) + "; the file holds " +
                    std::to_string(row_count) + (row_count == 1 ? " row" : " rows");
            return false;
        }
        for (int64_t row = range.first; row <= range.last; ++row)
            indices.push_back(static_cast<size_t>(row - 1));
    }
    return true;
}
