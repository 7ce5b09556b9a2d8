/*
 * Turns the words of a script command into a table row and checked arguments, and writes the help,
 * the error texts and the Markdown list from the same rows. A caller first looks up the row with
 * findCommand, then passes that row and the same command to readArguments, whose result suits the
 * row's handler. Failures come back as null or false with a message in the error string. Nothing
 * is kept between calls; the table is always handed in.
 */
#include "Commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {
namespace {

/// A bound as a script writes it: whole numbers without an exponent.
std::string numberText(double value) {
    char text[32];
    // Plain %g turns 1000000 into 1e+06, so whole values go through %.0f instead. The 1e15 limit
    // keeps that text well inside the buffer; larger values, infinities and fractions such as 0.25
    // take the other branch.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%g", value);
    }
    return text;
}

/// The parts of `text` between the `by` characters.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t from = 0;
    // Empty parts are kept: "a||b" gives three parts and an empty text gives one empty part. The
    // result therefore always has a first element, which findCommand relies on when it reads
    // name[0].
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

/// The words of a name ("clock set": two).
std::vector<std::string> wordsOf(const std::string& name) {
    return split(name, ' ');
}

/// "began|moved|ended" -> "began, moved or ended".
std::string choicesText(const std::string& choices) {
    const std::vector<std::string> words = split(choices, '|');
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}

bool isChoice(const std::string& choices, const std::string& word) {
    const std::vector<std::string> words = split(choices, '|');
    // Whole words are compared, so "mov" or "began|moved" is refused where a plain substring
    // search would accept it.
    return std::find(words.begin(), words.end(), word) != words.end();
}

/// What an argument may be, as the errors and the docs say it.
std::string describe(const ArgumentSpec& a) {
    switch (a.kind) {
        case ArgumentKind::WholeNumber:
            return "a whole number from " + numberText(a.min) + " to " + numberText(a.max);
        case ArgumentKind::Number:
            return "a number from " + numberText(a.min) + " to " + numberText(a.max);
        case ArgumentKind::Choice:
            return choicesText(a.name);
        case ArgumentKind::Text:
            return a.what;
        case ArgumentKind::Time:
            return "a time \"YYYY-MM-DD HH:MM:SS\", in double quotes";
    }
    return "";
}

/// Reads one word as `a`; false when it is not one.
bool readValue(const ArgumentSpec& a, const std::string& word, Value& value) {
    // Stored before any check, as it is all that a choice or a text argument hands to the handler;
    // their numeric fields stay 0.
    value.word = word;
    switch (a.kind) {
        case ArgumentKind::WholeNumber: {
            const auto n = parseInt(word);
            // Both bounds are allowed values. They are doubles, hence the casts for the
            // comparison.
            if (!n || static_cast<double>(*n) < a.min || static_cast<double>(*n) > a.max) return false;
            // Both fields are filled for a whole number, while a Number sets only the second and a
            // Time only the first.
            value.whole = *n;
            value.number = static_cast<double>(*n);
            return true;
        }
        case ArgumentKind::Number: {
            const auto n = parseNumber(word);
            if (!n || *n < a.min || *n > a.max) return false;
            value.number = *n;
            return true;
        }
        case ArgumentKind::Choice:
            return isChoice(a.name, word);
        case ArgumentKind::Text:
            return !word.empty();
        case ArgumentKind::Time: {
            const auto when = parseDateTime(word);
            if (!when) return false;
            value.whole = *when;
            return true;
        }
    }
    return false;
}

/// A Markdown table cell: a bar would end it.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::string usageOf(const CommandSpec& command) {
    std::string usage = command.name;
    for (const ArgumentSpec& a : command.arguments) usage += std::string(" ") + a.name;
    return usage;
}

const CommandSpec* findCommand(const std::vector<CommandSpec>& table, const Command& command,
                               std::string& error) {
    // The command must hold at least one word; at() throws on an empty one.
    const std::string& verb = command.words.at(0);
    std::vector<const CommandSpec*> forms;
    for (const CommandSpec& spec : table) {
        const std::vector<std::string> name = wordsOf(spec.name);
        if (name[0] != verb) continue;
        // A one-word name matches at once and leaves the remaining words to be arguments. Table
        // order matters here: placed before a two-word row with the same first word, it would hide
        // that row.
        if (name.size() == 1) return &spec;
        forms.push_back(&spec);
        // The length test comes first so that the comparison never reads past the command's words.
        // A bare "clock" is too short for "clock set", so the search goes on and the row stays in
        // forms for the message below.
        if (command.words.size() >= name.size() &&
            std::equal(name.begin() + 1, name.end(), command.words.begin() + 1)) {
            return &spec;
        }
    }
    if (forms.empty()) {
        error = "unknown command '" + verb + "' (zoppel-sim --help lists the commands)";
        return nullptr;
    }
    // The verb exists but no form of it fitted, so the message lists each form's usage, joined by
    // commas with "or" before the last.
    error = verb + " takes ";
    for (size_t i = 0; i < forms.size(); ++i) {
        if (i > 0) error += i + 1 == forms.size() ? " or " : ", ";
        error += "'" + usageOf(*forms[i]) + "'";
    }
    return nullptr;
}

bool readArguments(const CommandSpec& spec, const Command& command, Arguments& arguments,
                   std::string& error) {
    const size_t first = wordsOf(spec.name).size();
    // The subtraction is unsigned and would wrap if the command were shorter than the row's name;
    // a row that findCommand returned for this command rules that out.
    const size_t given = command.words.size() - first;
    const size_t wanted = spec.arguments.size();
    // Checking the count first lets the loop index the words without a bounds test. Three words
    // after "tap" give "tap takes 2 arguments (tap X Y), not 3".
    if (given != wanted) {
        error = std::string(spec.name) + " takes " +
                (wanted == 0 ? std::string("no arguments")
                             : std::to_string(wanted) + (wanted == 1 ? " argument" : " arguments") + " (" +
                                   usageOf(spec) + ")") +
                ", not " + std::to_string(given);
        return false;
    }
    // Fresh values drop whatever the caller's vector held, so fields that a kind does not set read
    // as 0.
    arguments.assign(wanted, Value{});
    for (size_t i = 0; i < wanted; ++i) {
        const ArgumentSpec& a = spec.arguments[i];
        const std::string& word = command.words[first + i];
        // The first bad word ends the reading, so after a false return the vector is only partly
        // filled and should not be used.
        if (readValue(a, word, arguments[i])) continue;
        error = std::string(spec.name) + " needs ";
        // A choice has its words as its name, and describe already spells them out, so naming it
        // too would list them twice.
        if (a.kind != ArgumentKind::Choice) error += std::string(a.name) + ", ";
        error += describe(a) + ", not " + (word.empty() ? std::string("an empty word") : "'" + word + "'");
        return false;
    }
    return true;
}

std::string commandHelp(const std::vector<CommandSpec>& table) {
    constexpr size_t kColumn = 26;
    std::string help;
    for (const CommandSpec& spec : table) {
        const std::string usage = usageOf(spec);
        help += "  " + usage;
        // Summaries start at column 26: "tap X Y" takes 2 + 7 characters and gets 17 spaces. A
        // usage of 24 characters or more leaves no room for a gap, so its summary moves to the
        // next line at the same column; the test also keeps the unsigned subtraction from
        // wrapping.
        help += usage.size() + 2 < kColumn ? std::string(kColumn - usage.size() - 2, ' ')
                                           : "\n" + std::string(kColumn, ' ');
        help += std::string(spec.summary) + "\n";
    }
    return help;
}

std::string commandMarkdown(const std::vector<CommandSpec>& table) {
    std::string md = "| Command | Arguments | What it does |\n|---|---|---|\n";
    for (const CommandSpec& spec : table) {
        std::string arguments;
        for (const ArgumentSpec& a : spec.arguments) {
            if (a.kind == ArgumentKind::Choice) continue;  // the usage shows the words
            if (!arguments.empty()) arguments += "; ";
            arguments += std::string(a.name) + ": " + describe(a);
        }
        // Each text is escaped on its own, the usage included, since a choice shows its bars
        // there. Summary and details are joined with nothing between them, so the details must
        // bring their own leading space or punctuation.
        md += "| `" + cell(usageOf(spec)) + "` | " + cell(arguments) + " | " + cell(spec.summary) +
              cell(spec.details) + " |\n";
    }
    return md;
}

}  // namespace sim
