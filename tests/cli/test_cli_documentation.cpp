// The README, the help page and the manual page name marlowen-cli's options
// by hand: each must name every option the command lines know, and only
// those, with a choice's words as the command line takes them, and say the
// defaults the command line has.
#include "cli/cli_commands.h"
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

std::string source_file(const std::string& path) {
    std::ifstream in(std::string(MARLOWEN_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The README's section on marlowen-cli, up to the next section.
std::string readme_section() {
    const std::string readme = source_file("README.md");
    const size_t start = readme.find("\n## marlowen-cli\n");
    EXPECT_NE(start, std::string::npos);
    if (start == std::string::npos)
        return {};
    const size_t end = readme.find("\n## ", start + 1);
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The manual page's text with troff's escaped dashes and font changes as
// plain text.
std::string man_page_text() {
    const std::string page = source_file("packaging/marlowen-cli.1");
    std::string text = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

struct Mention {
    std::string name;
    std::vector<std::string> words; // "--font 8|10|12": 8, 10, 12
};

// Every option name in `text`, with the choice words that follow it.
std::vector<Mention> mentions(const std::string& text) {
    static const std::regex kOption(
        R"((?:^|[^A-Za-z0-9_-])(--?[a-z][a-z0-9-]*[a-z0-9])(?:[ "]+([a-z0-9]+(?: *\| *[a-z0-9]+)+))?)");
    static const std::regex kWord("[a-z0-9]+");
    std::vector<Mention> found;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), kOption);
         m != std::sregex_iterator(); ++m) {
        Mention mention{(*m)[1].str(), {}};
        const std::string words = (*m)[2].str();
        for (auto w = std::sregex_iterator(words.begin(), words.end(), kWord);
             w != std::sregex_iterator(); ++w)
            mention.words.push_back(w->str());
        found.push_back(mention);
    }
    return found;
}

bool names(const CliOptionEntry& entry, const std::string& name) {
    for (const std::string& n : entry.names)
        if (n == name)
            return true;
    return false;
}

std::string describe(const CliOptionEntry& entry) {
    return (entry.command.empty() ? "" : entry.command + " ") + entry.names.back();
}

} // namespace

TEST(cli_documentation, names_every_option_and_only_the_options_the_command_lines_know) {
    const std::vector<CliOptionEntry> table = cli_option_table();
    const struct {
        const char* name;
        std::string text;
    } documents[] = {
        {"README.md, section marlowen-cli", readme_section()},
        {"help/html/command_line.html", source_file("help/html/command_line.html")},
        {"packaging/marlowen-cli.1", man_page_text()},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.name);
        const std::vector<Mention> found = mentions(document.text);
        for (const Mention& mention : found) {
            bool known = false, words_known = mention.words.empty();
            for (const CliOptionEntry& entry : table)
                if (names(entry, mention.name)) {
                    known = true;
                    words_known = words_known || entry.words == mention.words;
                }
            EXPECT_TRUE(known) << mention.name << " is no option of marlowen-cli";
            EXPECT_TRUE(words_known) << mention.name << " takes other words than "
                                     << ::testing::PrintToString(mention.words);
        }
        for (const CliOptionEntry& entry : table) {
            bool documented = false;
            for (const Mention& mention : found)
                documented = documented || names(entry, mention.name);
            EXPECT_TRUE(documented) << describe(entry) << " is not documented";
        }
    }
}

namespace {

// The option lines of the usage marlowen-cli prints, from the first option
// to --help.
std::vector<std::string> usage_option_lines() {
    std::vector<std::string> lines;
    const std::string help = cli_help_text();
    size_t at = 0;
    bool in_options = false;
    while (at < help.size()) {
        const size_t end = help.find('\n', at);
        const std::string line = help.substr(at, end - at);
        at = end == std::string::npos ? help.size() : end + 1;
        in_options = in_options || line.rfind("  -", 0) == 0;
        if (in_options && !line.empty())
            lines.push_back(line);
        if (in_options && line.find("--help") != std::string::npos)
            break;
    }
    return lines;
}

std::string html_text(std::string text) {
    for (const auto& [entity, character] : {std::pair<std::string, std::string>{"&quot;", "\""},
                                            {"&#39;", "'"},
                                            {"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&amp;", "&"}})
        for (size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + character.size()))
            text.replace(at, entity.size(), character);
    return text;
}

} // namespace

// The README and the help page show the usage as marlowen-cli prints it,
// line for line, so its defaults are the command line's own; the manual
// page says each choice's default in its own words.
TEST(cli_documentation, the_usage_and_its_defaults_are_the_command_lines) {
    const std::vector<std::string> usage = usage_option_lines();
    ASSERT_GT(usage.size(), 10u);
    const std::string readme = readme_section();
    const std::string help_page = html_text(source_file("help/html/command_line.html"));
    for (const std::string& line : usage) {
        SCOPED_TRACE(line);
        EXPECT_NE(readme.find("    " + line + "\n"), std::string::npos) << "README.md";
        // The page's block of it ends in </pre>.
        const size_t at = help_page.find(line);
        const bool whole =
            at != std::string::npos && at + line.size() < help_page.size() &&
            (help_page[at + line.size()] == '\n' || help_page[at + line.size()] == '<');
        EXPECT_TRUE(whole) << "command_line.html";
    }
    const std::string man = man_page_text();
    const std::regex choice_default(R"(^  (--[a-z-]+) [a-z0-9|]+ +default ([a-z0-9]+)$)");
    int choices = 0;
    for (const std::string& line : usage) {
        std::smatch m;
        if (!std::regex_match(line, m, choice_default))
            continue;
        ++choices;
        SCOPED_TRACE(line);
        // The option's paragraph: from its name to the next one's.
        const size_t start = man.find(".BR " + m[1].str() + " ");
        EXPECT_NE(start, std::string::npos) << "packaging/marlowen-cli.1";
        if (start == std::string::npos)
            continue;
        const size_t end = man.find(".TP", start);
        const std::string paragraph = man.substr(start, end - start);
        EXPECT_NE(paragraph.find("Default " + m[2].str() + "."), std::string::npos) << paragraph;
    }
    EXPECT_EQ(choices, 5); // layout, font, color, writing space, obscure
}
