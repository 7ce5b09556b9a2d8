// Fuzz target: a runner script, split into commands and every word read as
// each kind of number and date the commands take.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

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
    }
    return 0;
}
