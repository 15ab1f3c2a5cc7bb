/*
 * Exercises three command-line parsers and the function that turns row ranges into indices. Each
 * parser takes the words of a line and returns an action, the options read and an error text, so
 * the tests assert the action before they look at the options. Bad lines must give a usage error
 * with a message, and one table compares messages word for word. The tests share no state, only
 * two helpers that make words from a line and text from a row list.
 */
#include "cli/cli_commands.h"
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at white space with no quoting, so an empty word or one holding a blank cannot be written
// this way. An empty line gives no words at all, which is how the tables below stand for a command
// without arguments.
std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    // The condition does the reading: extraction fails at the end of the line, so no empty word is
    // pushed.
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Keeps the stored order, so one string comparison checks the count, the order and both ends of
// each range.
std::string describe(const std::vector<RowRange>& rows) {
    std::string s;
    for (const RowRange& r : rows)
        s += std::to_string(r.first) + "-" + std::to_string(r.last) + ";";
    return s;
}

} // namespace

TEST(cli_options, defaults_are_the_output_page_initial_choices) {
    const CliParse parse = parse_cli_options({"p.csv", "-o", "out.rtf"});
    ASSERT_EQ(parse.action, CliAction::Run);
    const CliOptions& o = parse.options;
    EXPECT_EQ(o.project_file, "p.csv");
    EXPECT_EQ(o.output, "out.rtf");
    EXPECT_FALSE(o.seed);
    // Absent differs from empty: `--project-id=` below sets an empty string, while here nothing is
    // set.
    EXPECT_FALSE(o.project_id);
    // An empty list stands for the whole file, as select_rows shows further down.
    EXPECT_TRUE(o.rows.empty());
    // The options a fresh window starts with are the record's own defaults.
    const OutputOptions window;
    EXPECT_EQ(o.output_options.layout, window.layout);
    EXPECT_EQ(o.output_options.font_size, window.font_size);
    EXPECT_EQ(o.output_options.coloured, window.coloured);
    EXPECT_EQ(o.output_options.writing_space, window.writing_space);
    EXPECT_EQ(o.output_options.obscured, window.obscured);
    // Unset although the output ends in .rtf: the parser does not work out a format from the name.
    EXPECT_FALSE(o.format);
    EXPECT_FALSE(o.paper);
}

TEST(cli_options, reads_every_option) {
    const CliParse parse = parse_cli_options(
        split("--layout landscape --font 12 --color no --writing-space no --obscure no "
              "--seed -1 --project-id --odd --rows 2,5-7,1 --output - p.txt"));
    ASSERT_EQ(parse.action, CliAction::Run) << parse.error;
    const CliOptions& o = parse.options;
    EXPECT_EQ(o.project_file, "p.txt");
    EXPECT_EQ(o.output, "-");
    // An option takes the next word as its value even if it starts with a dash, so -1 is the seed
    // and --odd the project id, not an unknown option.
    EXPECT_EQ(o.seed, "-1");
    EXPECT_EQ(o.project_id, "--odd");
    // A single number becomes a range with equal ends, and the ranges are not sorted: 2,5-7,1
    // keeps row 1 last.
    EXPECT_EQ(describe(o.rows), "2-2;5-7;1-1;");
    EXPECT_EQ(o.output_options.layout, PageLayout::Landscape);
    EXPECT_EQ(o.output_options.font_size, FontSize::Pt12);
    EXPECT_FALSE(o.output_options.coloured);
    EXPECT_FALSE(o.output_options.writing_space);
    EXPECT_FALSE(o.output_options.obscured);

    // The other spelling joins name and value with '='. The project id may be empty that way,
    // though an empty output is refused below. A bare `--` ends the options, which lets a file
    // name start with a dash.
    const CliParse equals =
        parse_cli_options({"--output=x.rtf", "--font=8", "--project-id=", "--", "-p.csv"});
    ASSERT_EQ(equals.action, CliAction::Run) << equals.error;
    EXPECT_EQ(equals.options.output, "x.rtf");
    EXPECT_EQ(equals.options.output_options.font_size, FontSize::Pt8);
    EXPECT_EQ(equals.options.project_id, "");
    EXPECT_EQ(equals.options.project_file, "-p.csv");
}

// Windows programs often read a leading slash as an option; here such a word must arrive unchanged
// as project file, output or document.
TEST(cli_options, a_path_beginning_with_a_slash_is_a_file_on_every_system) {
    const CliParse parse = parse_cli_options({"/lists/p.csv", "-o", "/out"});
    ASSERT_EQ(parse.action, CliAction::Run) << parse.error;
    EXPECT_EQ(parse.options.project_file, "/lists/p.csv");
    EXPECT_EQ(parse.options.output, "/out");
    const VerifyCliParse verify = parse_verify_options({"/lists.rtf"});
    ASSERT_EQ(verify.action, CommandAction::Run) << verify.error;
    EXPECT_EQ(verify.options.document, "/lists.rtf");
}

TEST(cli_options, format_and_paper) {
    const CliParse pdf = parse_cli_options(split("p.csv -o - --format pdf --paper a4"));
    ASSERT_EQ(pdf.action, CliAction::Run) << pdf.error;
    EXPECT_EQ(pdf.options.format, DocumentFormat::Pdf);
    EXPECT_EQ(pdf.options.paper, Paper::A4);
    // The format given is kept although the output ends in .pdf; the parser does not treat the
    // mismatch as an error.
    const CliParse rtf = parse_cli_options(split("p.csv -o x.pdf --format=rtf --paper=letter"));
    ASSERT_EQ(rtf.action, CliAction::Run) << rtf.error;
    EXPECT_EQ(rtf.options.format, DocumentFormat::Rtf);
    EXPECT_EQ(rtf.options.paper, Paper::Letter);
}

TEST(cli_options, help_and_version_need_nothing_else) {
    EXPECT_EQ(parse_cli_options({"--help"}).action, CliAction::Help);
    // Without -h this line would be a usage error for want of an output, so help has to win over
    // that check.
    EXPECT_EQ(parse_cli_options({"p.csv", "-h"}).action, CliAction::Help);
    EXPECT_EQ(parse_cli_options({"--version"}).action, CliAction::Version);
    EXPECT_NE(cli_help_text().find(kCliUsageLine), std::string::npos);
}

TEST(cli_options, refuses_bad_command_lines) {
    // Most lines start with a complete `p.csv -o a.rtf` and add one fault, so the refusal comes
    // from that fault and not from a missing file or output. Values must match in full and in
    // case: 10pt, Portrait and PDF are refused. Rows count from 1 and a range may not run
    // backwards. The short -o takes its value only as a separate word.
    const char* const bad[] = {
        "",
        "p.csv",
        "-o out.rtf",
        "p.csv q.csv -o out.rtf",
        "p.csv -o",
        "p.csv --output=",
        "p.csv -o a.rtf -o b.rtf",
        "p.csv -o a.rtf --bogus",
        "p.csv -o a.rtf -x",
        "p.csv -o a.rtf --seed",
        "p.csv -o a.rtf --seed 1.5",
        "p.csv -o a.rtf --seed 12abc",
        "p.csv -o a.rtf --seed -",
        "p.csv -o a.rtf --seed 5 --seed 6",
        "p.csv -o a.rtf --rows 0",
        "p.csv -o a.rtf --rows 7-5",
        "p.csv -o a.rtf --rows 2,",
        "p.csv -o a.rtf --rows ,2",
        "p.csv -o a.rtf --rows 1--3",
        "p.csv -o a.rtf --rows 1-",
        "p.csv -o a.rtf --rows +2",
        "p.csv -o a.rtf --rows 99999999999",
        "p.csv -o a.rtf --layout Portrait",
        "p.csv -o a.rtf --layout 1",
        "p.csv -o a.rtf --font 0",
        "p.csv -o a.rtf --font 9",
        "p.csv -o a.rtf --font 10pt",
        "p.csv -o a.rtf --color 1",
        "p.csv -o a.rtf --writing-space Yes",
        "p.csv -o a.rtf --obscure maybe",
        "p.csv -o a.rtf --format PDF",
        "p.csv -o a.rtf --format doc",
        "p.csv -o a.rtf --paper legal",
        "p.csv -o a.rtf --paper a4 --paper letter",
        "p.csv -o=a.rtf",
        "p.csv -oa.rtf",
    };
    for (const char* line : bad) {
        const CliParse parse = parse_cli_options(split(line));
        EXPECT_EQ(parse.action, CliAction::UsageError) << line;
        EXPECT_FALSE(parse.error.empty()) << line;
        // The message must fit on one line.
        EXPECT_EQ(parse.error.find('\n'), std::string::npos) << line;
    }
}

TEST(cli_options, rows_select_in_the_order_given_and_stay_within_the_file) {
    std::vector<size_t> indices;
    std::string error;
    // Ranges are counted from 1 with both ends included, while the indices start at 0. With no
    // ranges, a file of 3 rows gives 0, 1, 2.
    ASSERT_TRUE(select_rows({}, 3, indices, error));
    EXPECT_EQ(indices, (std::vector<size_t>{0, 1, 2}));
    // The result replaces what the last call left in the vector, and a repeated row stays
    // repeated: 3-3 gives 2, 1-2 gives 0 and 1, then 3-3 gives 2 again.
    ASSERT_TRUE(select_rows({{3, 3}, {1, 2}, {3, 3}}, 3, indices, error));
    EXPECT_EQ(indices, (std::vector<size_t>{2, 0, 1, 2}));

    EXPECT_FALSE(select_rows({{2, 4}}, 3, indices, error));
    EXPECT_EQ(error, "there is no row 4; the file holds 3 rows");
    // A range far beyond the file is refused before anything is expanded.
    EXPECT_FALSE(select_rows({{1, 2000000000}}, 1, indices, error));
    // The message names the end of the range, not row 2, the first one missing, and uses the
    // singular for one row.
    EXPECT_EQ(error, "there is no row 2000000000; the file holds 1 row");
}

TEST(cli_options, plan_reads_its_options_and_refuses_bad_ones) {
    const PlanCliParse defaults = parse_plan_options({"p.csv"});
    ASSERT_EQ(defaults.action, CommandAction::Run);
    EXPECT_EQ(defaults.options.confidence, 90);
    EXPECT_FALSE(defaults.options.cv_percent);
    EXPECT_FALSE(defaults.options.csv);

    const PlanCliParse all = parse_plan_options(
        split("--rows 2,4-5 --layout landscape --font 8 --writing-space no --cv 27.5 "
              "--confidence=95 --format csv p.csv"));
    ASSERT_EQ(all.action, CommandAction::Run) << all.error;
    EXPECT_EQ(all.options.project_file, "p.csv");
    // Asserted, because the next lines index the second range.
    ASSERT_EQ(all.options.rows.size(), 2u);
    EXPECT_EQ(all.options.rows[1].first, 4);
    EXPECT_EQ(all.options.rows[1].last, 5);
    EXPECT_EQ(all.options.output_options.layout, PageLayout::Landscape);
    EXPECT_EQ(all.options.output_options.font_size, FontSize::Pt8);
    EXPECT_FALSE(all.options.output_options.writing_space);
    EXPECT_DOUBLE_EQ(*all.options.cv_percent, 27.5);
    EXPECT_EQ(all.options.confidence, 95);
    // For this command --format chooses csv and ends up as a flag, unlike the pdf or rtf choice of
    // the document command.
    EXPECT_TRUE(all.options.csv);
    EXPECT_EQ(parse_plan_options({"--help"}).action, CommandAction::Help);

    // The --cv value must be a plain decimal above zero, so an exponent, a percent sign, a lone
    // point and a second point are refused. Confidence is not free either: 90 and 95 occur above,
    // but 99 is an error. The document command's -o and --seed are not accepted here.
    for (const char* line :
         {"", "p.csv q.csv", "p.csv --cv", "p.csv --cv 0", "p.csv --cv -5", "p.csv --cv 1e3",
          "p.csv --cv 30%", "p.csv --cv .", "p.csv --cv 1.2.3", "p.csv --confidence 99",
          "p.csv --format tsv", "p.csv --rows 0", "p.csv --font 9", "p.csv --cv 5 --cv 6",
          "p.csv -o x.rtf", "p.csv --seed 5", "p.csv --rows 2,", "p.csv --layout 0"}) {
        const PlanCliParse parse = parse_plan_options(split(line));
        EXPECT_EQ(parse.action, CommandAction::UsageError) << line;
        EXPECT_FALSE(parse.error.empty()) << line;
    }
}

TEST(cli_options, verify_takes_a_document_and_an_optional_project) {
    const VerifyCliParse plain = parse_verify_options({"lists.rtf"});
    ASSERT_EQ(plain.action, CommandAction::Run);
    EXPECT_EQ(plain.options.document, "lists.rtf");
    EXPECT_FALSE(plain.options.project_file);
    const VerifyCliParse with = parse_verify_options(split("--project=p.csv lists.pdf"));
    ASSERT_EQ(with.action, CommandAction::Run);
    EXPECT_EQ(*with.options.project_file, "p.csv");
    EXPECT_EQ(with.options.document, "lists.pdf");
    // An option with an empty value is refused like one with no value, and --rows is not an option
    // of this command.
    for (const char* line : {"", "a.rtf b.rtf", "a.rtf --project", "a.rtf --project=",
                             "a.rtf --project p.csv --project q.csv", "a.rtf --rows 1"}) {
        const VerifyCliParse parse = parse_verify_options(split(line));
        EXPECT_EQ(parse.action, CommandAction::UsageError) << line;
        EXPECT_FALSE(parse.error.empty()) << line;
    }
}

TEST(cli_options, usage_errors_say_what_is_wrong_and_name_the_option) {
    // An empty command selects parse_cli_options. Messages use the long name even when -o was
    // typed, but an unknown option is quoted as it was written, with its `=1`. Giving --paper
    // twice is an error even when both values agree and the spellings differ.
    const struct {
        const char* command;
        const char* line;
        const char* error;
    } cases[] = {
        {"", "", "no project file given"},
        {"", "p.csv", "no output given (-o FILE, or -o - for standard output)"},
        {"", "p.csv q.csv -o a.rtf", "more than one project file given ('p.csv', 'q.csv')"},
        {"", "p.csv -o", "option '--output' needs a value"},
        {"", "p.csv --output=", "invalid value '' for option '--output'"},
        {"", "p.csv -o a.rtf -o b.rtf", "option '--output' given more than once"},
        {"", "p.csv -o a.rtf --bogus=1", "unknown option '--bogus=1'"},
        {"", "p.csv -o=a.rtf", "unknown option '-o=a.rtf'"},
        {"", "p.csv -o a.rtf --seed 1.5", "invalid value '1.5' for option '--seed'"},
        {"", "p.csv -o a.rtf --rows 7-5", "invalid value '7-5' for option '--rows'"},
        {"", "p.csv -o a.rtf --font 0", "invalid value '0' for option '--font'"},
        {"", "p.csv -o a.rtf --paper a4 --paper=a4", "option '--paper' given more than once"},
        {"plan", "p.csv --cv 30%", "invalid value '30%' for option '--cv'"},
        {"plan", "p.csv --rows", "option '--rows' needs a value"},
        {"plan", "p.csv -o x.rtf", "unknown option '-o'"},
        {"verify", "", "no document given"},
        {"verify", "a.rtf b.rtf", "more than one document given ('a.rtf', 'b.rtf')"},
        {"verify", "a.rtf --project=", "invalid value '' for option '--project'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.line);
        // Held as a std::string so that == below compares text; on a const char* it would compare
        // addresses.
        const std::string command = c.command;
        const std::vector<std::string> args = split(c.line);
        // The parsers return different types, so each branch takes just the error text, which
        // gives the conditional one common type.
        const std::string error = command == "plan"     ? parse_plan_options(args).error
                                  : command == "verify" ? parse_verify_options(args).error
                                                        : parse_cli_options(args).error;
        EXPECT_EQ(error, c.error);
    }
}
