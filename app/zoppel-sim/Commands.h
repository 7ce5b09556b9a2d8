#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "Script.h"

namespace sim {

class Runner;

/// How an argument of a command is read and checked.
enum class ArgumentKind {
    WholeNumber,  ///< a whole decimal number from `min` to `max`
    Number,       ///< a finite decimal number from `min` to `max`
    Choice,       ///< one of the words of `name` ("began|moved|ended|cancelled")
    Text,         ///< any word that is not empty; `what` says what it names
    Time,         ///< "YYYY-MM-DD HH:MM:SS", read as UTC
};

/// One argument of a command.
struct ArgumentSpec {
    const char* name;  ///< as the usage shows it ("N"); for a choice its words, "a|b"
    ArgumentKind kind;
    double min = 0, max = 0;  ///< the bounds of a number
    const char* what = "";    ///< for text: what the word names ("a file name")
};

/// An argument as read: the word, and its value for a number or a time
/// (seconds since the epoch).
struct Value {
    std::string word;
    int64_t whole = 0;
    double number = 0;
};
using Arguments = std::vector<Value>;

/// One row of the runner's command table: what a script writes, what it
/// does, and the function that does it on a runner. The help, the errors and
/// the command list of docs/RUNNER.md are all made from these rows.
struct CommandSpec {
    /// Runs the command with its arguments read and checked; false with
    /// `error` set when it fails.
    using Handler = bool (*)(Runner& runner, const Arguments& arguments, std::ostream& out,
                             std::string& error);

    const char* name;  ///< one word, or two for a command of several forms ("clock set")
    std::vector<ArgumentSpec> arguments;
    const char* summary;  ///< what it does, in a few words (the help shows this)
    const char* details;  ///< the rest for docs/RUNNER.md, continuing `summary` (Markdown)
    Handler handler;
};

/// The form a script writes: "tap X Y", "touch began|moved|ended|cancelled X Y".
std::string usageOf(const CommandSpec& command);

/// The row of `table` that names `command` (its first word, or first two);
/// null with `error` set when there is none.
const CommandSpec* findCommand(const std::vector<CommandSpec>& table, const Command& command,
                               std::string& error);

/// Reads and checks the words after the command's name; false with `error`
/// naming the argument, what it may be and the word given.
bool readArguments(const CommandSpec& spec, const Command& command, Arguments& arguments, std::string& error);

/// The commands for `--help`: a line each, the usage and the summary.
std::string commandHelp(const std::vector<CommandSpec>& table);

/// The command list of docs/RUNNER.md: a Markdown table of the usage, the
/// arguments and what each command does.
std::string commandMarkdown(const std::vector<CommandSpec>& table);

}  // namespace sim
