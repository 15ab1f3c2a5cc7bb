#pragma once

// What marlowen-cli's command lines share. Each command is one CLI11 table
// (CLI::App): its options, their words, checks and defaults and the lines of
// --help are written there once, and --help is drawn from it. CLI11 stays in
// src/cli; the rest of the program sees the plain records of cli_options.h.

#include <CLI/CLI.hpp>

#include <string>
#include <utility>
#include <vector>

#include "cli/row_ranges.h"
#include "sampling/output_options.h"

// The words of a choice with what each means, in the order --help shows them.
template <typename T> using ChoiceWords = std::vector<std::pair<std::string, T>>;

extern const ChoiceWords<PageLayout> kLayoutWords;
extern const ChoiceWords<FontSize> kFontWords;
extern const ChoiceWords<bool> kYesNoWords;

// A value that fails a check is refused with "invalid value 'V'"; the option's
// name is added when the parse is answered.
CLI::Validator checked_by(bool (*accept)(const std::string&));

// The word of a choice that stands for `value`, for a default in --help.
template <typename T> std::string word_for(const ChoiceWords<T>& words, T value) {
    for (const auto& [word, meaning] : words)
        if (meaning == value)
            return word;
    return {};
}

bool is_not_empty(const std::string& text);

std::string words_joined(const std::vector<std::string>& words);

// An option whose value is one of `words`; `target` (possibly a
// std::optional) takes the word's meaning. `words` must outlive `app`.
template <typename Target, typename T>
CLI::Option* add_choice(CLI::App& app, const std::string& name, Target& target,
                        const ChoiceWords<T>& words, const std::string& description) {
    std::vector<std::string> names;
    for (const auto& choice : words)
        names.push_back(choice.first);
    CLI::Option* option = app.add_option_function<std::string>(
        name,
        [&target, &words](const std::string& word) {
            for (const auto& [w, meaning] : words)
                if (w == word)
                    target = meaning;
        },
        description);
    option->check(CLI::Validator(
        [names](std::string& value) {
            for (const std::string& w : names)
                if (w == value)
                    return std::string();
            return "invalid value '" + value + "'";
        },
        ""));
    option->type_name(words_joined(names));
    return option;
}

// A text option whose value `accept` checks, stored in `target` (a string or
// a std::optional of one).
template <typename Target>
CLI::Option* add_text(CLI::App& app, const std::string& name, Target& target,
                      const std::string& value_name, const std::string& description,
                      bool (*accept)(const std::string&) = nullptr) {
    CLI::Option* option = app.add_option_function<std::string>(
        name, [&target](const std::string& value) { target = value; }, description);
    if (accept)
        option->check(checked_by(accept));
    option->type_name(value_name);
    return option;
}

// The options the writing command and plan share, with one description each.
void add_rows_option(CLI::App& app, std::vector<RowRange>& rows);
void add_page_options(CLI::App& app, OutputOptions& options);
void add_writing_space_option(CLI::App& app, OutputOptions& options, const std::string& note);

// What every command shares: --help (and --version where `with_version`),
// answered as soon as they are read, and no "/name" options, which CLI11
// takes on Windows and which would turn a path beginning with "/" into one.
void set_up_command(CLI::App& app, bool with_version);

enum class ParseOutcome { Run, Help, Version, UsageError };

// Reads `args` (those after the command's name) into what `app` binds.
// `files` collects the command's file arguments, of which there must be one
// (or, with `several`, at least one); `what` names it in messages ("project
// file"). For a UsageError, `error` says in one line what is wrong.
ParseOutcome parse_command_line(CLI::App& app, std::vector<std::string> args,
                                const std::vector<std::string>& files, const std::string& what,
                                std::string& error, bool several = false);

// The --help text: `usage_line`, the command's description, its options in
// aligned columns, and its footer.
std::string help_text(const CLI::App& app, const std::string& usage_line);
