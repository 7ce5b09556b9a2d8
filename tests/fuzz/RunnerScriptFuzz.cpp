// Fuzz target: a runner script, split into commands, every word read as
// each kind of number and date the commands take, and each command looked up
// in the runner's table and its arguments read and checked.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "Runner.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const std::vector<sim::Command> commands = sim::readScript(in, error);
    for (const sim::Command& command : commands) {
        if (command.words.empty()) __builtin_trap();  // blank lines are never commands
        for (const std::string& word : command.words) {
            sim::parseInt(word);
            sim::parseNumber(word);
            sim::parseDateTime(word);
        }
        std::string unknown;
        if (const sim::CommandSpec* spec = sim::findCommand(sim::Runner::commands(), command, unknown)) {
            sim::Arguments arguments;
            std::string bad;
            if (!sim::readArguments(*spec, command, arguments, bad) && bad.empty()) __builtin_trap();
        } else if (unknown.empty()) {
            __builtin_trap();  // a command that is not found is said to be so
        }
    }
    return 0;
}
