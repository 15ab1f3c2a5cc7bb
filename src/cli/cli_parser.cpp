/*
 * Holds what the commands share between their option descriptions and CLI11. The add functions
 * register options whose callbacks write straight into the caller's records, so those records must
 * outlive any parse. parse_command_line first rewrites the arguments, then lets CLI11 read them,
 * turns its exceptions into an outcome and a one-line message, and last checks the file arguments.
 * help_text walks the same registered options to lay out --help.
 */
#include "cli/cli_parser.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace {

// usage_message appends the option's name to this text, so it must read on: "invalid value 'x'"
// becomes "invalid value 'x' for option '--cv'".
std::string invalid_value(const std::string& value) {
    return "invalid value '" + value + "'";
}

ChoiceWords<FontSize> font_words() {
    ChoiceWords<FontSize> words;
    for (const FontSizeChoice& choice : kFontSizeChoices)
        words.emplace_back(std::to_string(choice.points), choice.size);
    return words;
}

// A positive row number; digits only, so "2x" or "+2" are refused.
std::optional<int64_t> row_number(const std::string& s) {
    // The empty text must be refused here, as the loop below would turn it into 0 without seeing a
    // wrong character.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int64_t value = 0;
    for (char c : s) {
        value = value * 10 + (c - '0');
        // Tested after every digit, so `value` never exceeds 2147483647 before it is multiplied
        // again and the 64-bit sum cannot overflow, however long the text. 2147483647 is accepted
        // and 2147483648 is not.
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    if (value < 1)
        return std::nullopt;
    return value;
}

// "2,5-7": single rows and ranges, in the order given.
std::optional<std::vector<RowRange>> row_list(const std::string& text) {
    // For "2,5-7" the first item is "2", stored as the range 2 to 2, and the second is "5-7",
    // stored as 5 to 7. Repeated or overlapping rows are kept as given, since nothing here merges
    // or sorts them.
    std::vector<RowRange> rows;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Only the first dash splits the item, so "1-2-3" leaves "2-3" as the last row, which
        // row_number refuses. Empty items, as in "2," or ",3", and open ranges such as "5-" fail
        // there too.
        const size_t dash = item.find('-');
        const std::optional<int64_t> first = row_number(item.substr(0, dash));
        const std::optional<int64_t> last =
            dash == std::string::npos ? first : row_number(item.substr(dash + 1));
        // "5-5" is a valid range of one row; "7-5" is refused, not turned round.
        if (!first || !last || *last < *first)
            return std::nullopt;
        rows.push_back({*first, *last});
        if (comma == std::string::npos)
            return rows;
        start = comma + 1;
    }
}

bool is_row_list(const std::string& text) {
    return row_list(text).has_value();
}

// CLI11 reads "--name=" as "--name" taking the next argument as its value,
// and "-oFILE" or "-o=FILE" as -o with "FILE" or "=FILE". marlowen-cli has
// always read an empty value after "=" as that empty value, and a short
// option's value only as the next argument. So "--name=VALUE" goes to CLI11
// as "--name" and "VALUE", which it reads alike whether VALUE is empty or
// not, and "-oFILE" is refused as an unknown option. An option's value is
// passed on as it is, whatever it looks like ("--project-id --x=").
std::string attached_values_apart(const CLI::App& app, std::vector<std::string>& args) {
    // The result is built apart and replaces `args` only at the end, so a refused line leaves
    // `args` unchanged.
    std::vector<std::string> apart;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Everything from "--" on is copied untouched, so a file name after it that begins with a
        // dash is not taken for an option. A "--" that is itself an option's value never gets
        // here, as the step below has already consumed it.
        if (arg == "--") {
            apart.insert(apart.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        const bool long_form = arg.rfind("--", 0) == 0;
        // "-o" alone is two characters and passes, as does a lone "-". An argument such as "-5"
        // passes too, because its second character is not a letter.
        if (!long_form && arg.size() > 2 && arg[0] == '-' &&
            std::isalpha(static_cast<unsigned char>(arg[1])))
            return "unknown option '" + arg + "'";
        const std::string name = long_form ? arg.substr(0, arg.find('=')) : arg;
        const CLI::Option* option = app.get_option_no_throw(name);
        // A file argument that happens to be spelled like a positional's own name, such as
        // PROJECT_FILE, would be found by the lookup; the nonpositional test keeps it from
        // swallowing the next argument. Flags take no value and unknown names give null, so both
        // go to CLI11 as they are.
        const bool takes_value =
            option && option->nonpositional() && option->get_items_expected_max() > 0;
        // "--seed=7" becomes "--seed" and "7"; "--seed=" becomes "--seed" and an empty argument.
        // Only the first "=" splits, so the value may contain others.
        if (takes_value && name.size() < arg.size()) {
            apart.push_back(name);
            apart.push_back(arg.substr(name.size() + 1));
            continue;
        }
        apart.push_back(arg);
        // Stepping `i` past the value keeps it from being examined as an option on the next turn.
        // When the option comes last, nothing is added and CLI11 reports the missing value.
        if (takes_value && i + 1 < args.size())
            apart.push_back(args[++i]); // a value, whatever it looks like
    }
    args = std::move(apart);
    return {};
}

// CLI11's message for a refused command line, in the words marlowen-cli has
// always used. CLI11 begins the messages about one option with its name and
// ": ".
std::string usage_message(const CLI::App& app, const CLI::ParseError& e) {
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && !app.remaining().empty())
        return "unknown option '" + app.remaining().front() + "'";
    const std::string what = e.what();
    const size_t colon = what.find(": ");
    const std::string name = what.substr(0, colon);
    // The text before the colon counts as an option only if the app knows it; other messages that
    // happen to contain ": " fall through to the end unchanged.
    const CLI::Option* option =
        colon == std::string::npos ? nullptr : app.get_option_no_throw(name);
    // CLI11 uses this one exception both for a repeated option and for a missing value, so the
    // number of values collected tells them apart.
    if (option && dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        return "option '" + name +
               (option->count() > 1 ? "' given more than once" : "' needs a value");
    if (option && dynamic_cast<const CLI::ValidationError*>(&e))
        return what.substr(colon + 2) + " for option '" + name + "'";
    return what;
}

// CLI11 stores names without dashes, so they are put back here, short names first: "-o, --output".
std::string option_names(const CLI::Option& option) {
    std::string names;
    for (const std::string& s : option.get_snames())
        names += (names.empty() ? "-" : ", -") + s;
    for (const std::string& l : option.get_lnames())
        names += (names.empty() ? "--" : ", --") + l;
    return names;
}

} // namespace

const ChoiceWords<PageLayout> kLayoutWords = {{"portrait", PageLayout::Portrait},
                                              {"landscape", PageLayout::Landscape}};
// Filled during static initialisation, so a describe function that uses it must not be called from
// another file's static initialiser.
const ChoiceWords<FontSize> kFontWords = font_words();
const ChoiceWords<bool> kYesNoWords = {{"yes", true}, {"no", false}};

// A CLI11 validator answers with an error text, where an empty one means accepted; this wraps a
// plain yes-or-no test in that form.
CLI::Validator checked_by(bool (*accept)(const std::string&)) {
    return CLI::Validator(
        [accept](std::string& value) {
            return accept(value) ? std::string() : invalid_value(value);
        },
        "");
}

bool is_not_empty(const std::string& text) {
    return !text.empty();
}

// cli_option_table splits the result at each '|' again, so no word may contain that character.
std::string words_joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& w : words)
        joined += (joined.empty() ? "" : "|") + w;
    return joined;
}

void add_rows_option(CLI::App& app, std::vector<RowRange>& rows) {
    // The callback dereferences row_list's result without a test, which holds only because
    // is_row_list has already accepted the same text. Removing the check would dereference an
    // empty optional.
    app.add_option_function<std::string>(
           "--rows", [&rows](const std::string& text) { rows = *row_list(text); },
           "1-based rows of the file, in the order given, e.g. 2,5-7;\n"
           "default: all rows in file order")
        ->check(checked_by(is_row_list))
        ->type_name("LIST");
}

void add_page_options(CLI::App& app, OutputOptions& options) {
    add_choice(app, "--layout", options.layout, kLayoutWords,
               "default " + word_for(kLayoutWords, options.layout));
    add_choice(app, "--font", options.font_size, kFontWords,
               "default " + word_for(kFontWords, options.font_size));
}

void add_writing_space_option(CLI::App& app, OutputOptions& options, const std::string& note) {
    add_choice(app, "--writing-space", options.writing_space, kYesNoWords,
               "default " + word_for(kYesNoWords, options.writing_space) + note);
}

void set_up_command(CLI::App& app, bool with_version) {
    app.allow_windows_style_options(false);
    // Called without a name, this removes CLI11's built-in help flag. It must come before the next
    // line, which would otherwise register names already in use.
    app.set_help_flag();
    app.add_flag_callback("-h,--help", [] { throw CLI::CallForHelp(); })->trigger_on_parse();
    if (with_version)
        app.add_flag_callback("--version", [] { throw CLI::CallForVersion(); })->trigger_on_parse();
}

ParseOutcome parse_command_line(CLI::App& app, std::vector<std::string> args,
                                const std::vector<std::string>& files, const std::string& what,
                                std::string& error, bool several) {
    // This runs before CLI11 sees anything, so an argument such as "-oFILE" is refused even when
    // --help is also on the line.
    error = attached_values_apart(app, args);
    if (!error.empty())
        return ParseOutcome::UsageError;
    std::reverse(args.begin(), args.end()); // CLI11 takes them from the back
    try {
        // The help and version exceptions derive from ParseError, so their handlers must stay
        // ahead of the general one, or asking for help would be reported as a usage error.
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        return ParseOutcome::Help;
    } catch (const CLI::CallForVersion&) {
        return ParseOutcome::Version;
    } catch (const CLI::ParseError& e) {
        error = usage_message(app, e);
        return ParseOutcome::UsageError;
    }
    // `files` is const here but is the vector the app's positional is bound to, so the parse above
    // has filled it. Passing any other vector would always end in this message.
    if (files.empty())
        error = "no " + what + " given";
    else if (files.size() > 1 && !several)
        error = "more than one " + what + " given ('" + files[0] + "', '" + files[1] + "')";
    // Only the first problem is reported, so an empty name is looked for only while `error` is
    // still empty.
    for (const std::string& file : files)
        if (error.empty() && file.empty())
            error = "the " + what + " name is empty";
    return error.empty() ? ParseOutcome::Run : ParseOutcome::UsageError;
}

std::string help_text(const CLI::App& app, const std::string& usage_line) {
    struct Line {
        std::string left;
        std::string description;
    };
    // The lines are collected first because the description column depends on the widest left
    // part, which is known only after the last option.
    std::vector<Line> lines;
    std::string flags;
    for (const CLI::Option* option : app.get_options()) {
        if (!option->nonpositional())
            continue;
        if (option->get_items_expected_max() == 0) {
            // --help and --version go on one line of their own, long names only.
            for (const std::string& l : option->get_lnames())
                flags += (flags.empty() ? "--" : ", --") + l;
            continue;
        }
        lines.push_back({"  " + option_names(*option) + " " + option->get_type_name(),
                         option->get_description()});
    }
    size_t column = 0;
    // At least three blanks follow each left part. "  --layout portrait|landscape" has 29
    // characters, so it asks for column 32.
    for (const Line& line : lines)
        column = std::max(column, line.left.size() + 3);
    std::string text = usage_line + "\n" + app.get_description() + "\n\n";
    for (const Line& line : lines) {
        text += line.left + std::string(column - line.left.size(), ' ');
        // A line break inside a description is followed by enough blanks to bring the next line
        // under the same column.
        for (char c : line.description)
            text += c == '\n' ? "\n" + std::string(column, ' ') : std::string(1, c);
        text += '\n';
    }
    if (!flags.empty())
        text += "  " + flags + "\n";
    // The footer is added as it stands, so it must carry its own final line break.
    if (!app.get_footer().empty())
        text += "\n" + app.get_footer();
    return text;
}
