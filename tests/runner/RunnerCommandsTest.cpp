// The runner's command table: the command list of docs/RUNNER.md is the one
// the table makes, commands are found and their arguments checked from their
// rows, and script lines are bounded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Commands.h"
#include "Runner.h"
#include "Script.h"

namespace {

// The line break belongs to the marker, so a match means the whole rest of the line is as written
// here, and the text after the match starts on the next line.
const char kBegin[] = "<!-- The command table: made by the runner from its commands (tests check it). -->\n";
const char kEnd[] = "<!-- End of the command table. -->\n";

// Gives an empty string when the file cannot be opened; the marker checks in the test below then
// fail, so a missing file does not pass for an empty list.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RunnerCommands, DocsListTheCommandsOfTheTable) {
    const std::string path = std::string(ZOPPEL_ASSET_ROOT) + "/docs/RUNNER.md";
    const std::string doc = readFile(path);
    const size_t begin = doc.find(kBegin);
    const size_t end = doc.find(kEnd);
    ASSERT_NE(begin, std::string::npos) << "docs/RUNNER.md lacks the line " << kBegin;
    ASSERT_NE(end, std::string::npos) << "docs/RUNNER.md lacks the line " << kEnd;
    // `sizeof` counts the closing null byte of the array, which the document does not hold, hence
    // the - 1: `from` is the first character after the begin marker's line break.
    const size_t from = begin + sizeof kBegin - 1;
    const std::string listed = doc.substr(from, end - from);
    const std::string table = sim::commandMarkdown(sim::Runner::commands());
    // The variable only has to exist, its value is not looked at. `doc` was read in full before
    // the stream empties the file, so all outside the two markers is written back unchanged. The
    // run that writes compares nothing; the next one does.
    if (listed != table && std::getenv("ZOPPEL_UPDATE_DOCS")) {
        std::ofstream(path) << doc.substr(0, from) << table << doc.substr(end);
        return;
    }
    EXPECT_EQ(listed, table) << "docs/RUNNER.md's command list differs from the runner's table; "
                                "ZOPPEL_UPDATE_DOCS=1 build/ci/tests/runner_tests writes the table's list";
}

// EXPECT rather than ASSERT, as gtest's ASSERT macros return without a value and so do not fit a
// function that returns one. A line that does not parse marks the test as failed and the caller
// still gets a command.
sim::Command commandOf(const std::string& line) {
    sim::Command command;
    std::string error;
    EXPECT_TRUE(sim::parseLine(line, command, error)) << line << ": " << error;
    return command;
}

/// What a line's command and arguments read as: "" when all is well, else the error.
std::string readingOf(const std::string& line) {
    const sim::Command command = commandOf(line);
    std::string error;
    // Both steps write to the same `error`. An unknown command gives a null row, so the arguments
    // are not read and the message of the search is what comes back.
    const sim::CommandSpec* spec = sim::findCommand(sim::Runner::commands(), command, error);
    sim::Arguments arguments;
    if (spec) sim::readArguments(*spec, command, arguments, error);
    return error;
}

TEST(RunnerCommands, ArgumentsAreCheckedFromTheTable) {
    // Messages are compared whole, so a change of wording in the table shows here. Several cases
    // sit at a limit: 1000000 frames pass and 1000001 do not; booster ID 4 passes and 5 does not.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"frames 1000000", ""},
        {"clock set \"2026-03-01 10:00:00\"", ""},
        {"touch cancelled 0 1280", ""},
        {"booster 1 4 -1", ""},
        {"jump 3", "unknown command 'jump' (zoppel-sim --help lists the commands)"},
        {"frames", "frames takes 1 argument (frames N), not 0"},
        {"dump now", "dump takes no arguments, not 1"},
        {"frames 1000001", "frames needs N, a whole number from 0 to 1000000, not '1000001'"},
        {"frames 1.5", "frames needs N, a whole number from 0 to 1000000, not '1.5'"},
        {"wait 2e17", "wait needs SECONDS, a number from 0 to 16666.7, not '2e17'"},
        {"scroll -20001", "scroll needs DY, a number from -20000 to 20000, not '-20001'"},
        {"touch lifted 1 1", "touch needs began, moved, ended or cancelled, not 'lifted'"},
        {"key home", "key needs back, not 'home'"},
        {"press \"\"", "press needs NAME, a node's name, or SCOPE/NAME, not an empty word"},
        {"clock", "clock takes 'clock advance SECONDS' or 'clock set TIME'"},
        {"clock rewind 5", "clock takes 'clock advance SECONDS' or 'clock set TIME'"},
        {"clock set 2026-03-01",
         "clock set needs TIME, a time \"YYYY-MM-DD HH:MM:SS\", in double quotes, not '2026-03-01'"},
        {"booster 0 5 1", "booster needs ID, a whole number from 0 to 4, not '5'"},
    };
    for (const auto& c : cases) EXPECT_EQ(readingOf(c.line), c.error) << c.line;
}

TEST(RunnerScript, LinesAreBoundedAndTheErrorNamesTheLineNotItsText) {
    // Two characters are left for the "# " put in front: with the limit of 4096 that the messages
    // name, 4094 + 2 is exactly the longest line allowed. The second case puts 10 characters
    // before the same text and so has 4104.
    const std::string longest(sim::kMaxLineLength - 2, 'x');
    const struct {
        std::string script;
        std::string error;
    } cases[] = {
        {"dump\n# " + longest + "\nframes 1\n", ""},  // a comment of the longest line's length
        {"dump\nframes 1 #" + longest + "\n",
         "line 2 is longer than 4096 bytes, the most a script line may have"},
        {std::string(100000, '\0'), "line 1 is longer than 4096 bytes, the most a script line may have"},
    };
    for (const auto& c : cases) {
        // The scripts are std::string and not char pointers because the last one is made of null
        // bytes, which would end a C string at once. It has no line break either, so the bound
        // must hold for a line that never ends.
        std::istringstream in(c.script);
        std::string error;
        const std::vector<sim::Command> commands = sim::readScript(in, error);
        EXPECT_EQ(error, c.error) << c.script.size() << " bytes";
        EXPECT_EQ(commands.empty(), !c.error.empty());
    }
}

}  // namespace
