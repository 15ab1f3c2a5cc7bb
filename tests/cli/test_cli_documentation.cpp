// The README, the help page and the manual page name marlowen-cli's options
// by hand: each must name every option the command lines know, and only
// those, with a choice's words as the command line takes them.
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
