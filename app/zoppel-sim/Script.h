#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// One command line of a runner script, split into words ("quoted words" keep
/// their spaces). `line` is the 1-based line number in the script.
struct Command {
    int line = 0;
    std::vector<std::string> words;
};

/// The longest line a script may have, in bytes (its newline not counted):
/// room for any command, and a bound on what one line may take in memory.
constexpr size_t kMaxLineLength = 4096;

/// Reads one line of `in` into `text` (without its newline), as std::getline
/// does, but stops after kMaxLineLength bytes: then `tooLong` is set and the
/// rest of the line is left unread. False at the end of the input.
bool readLine(std::istream& in, std::string& text, bool& tooLong);

/// The error for a line longer than kMaxLineLength.
std::string tooLongError(int line);

/// Splits one line of a script into its words: `#` starts a comment, a blank
/// line has none. False with `error` set when a quote is left open.
bool parseLine(const std::string& text, Command& command, std::string& error);

/// Reads every command of a script: one per line, blank lines are skipped. A
/// line with an unterminated quote, or longer than kMaxLineLength, sets
/// `error` (naming the line) and answers nothing.
std::vector<Command> readScript(std::istream& in, std::string& error);

/// "YYYY-MM-DD HH:MM:SS" as seconds since the epoch, taking the time as UTC (the
/// runner's local time zone is UTC); nothing when malformed or out of range.
std::optional<int64_t> parseDateTime(const std::string& text);

/// A whole decimal number; nothing unless the whole text is one.
std::optional<int64_t> parseInt(const std::string& text);
/// A decimal number; nothing unless the whole text is one and finite.
std::optional<double> parseNumber(const std::string& text);

}  // namespace sim
