#pragma once

// What the look tests that drive the game through the runner share: a runner
// on a level folder of the tests' own, with its save files in a folder the
// test gives, from a fixed start time; and its command lines run one by one.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "Runner.h"
#include "Script.h"

namespace test {

/// A started runner on the levels of `resDir` (searched before the game's
/// resources), its save files in `dataDir`, its random generator from `seed`,
/// at 2026-01-01 00:00:00.
inline std::unique_ptr<sim::Runner> startLookRunner(const std::string& resDir, const std::string& dataDir,
                                                    uint64_t seed) {
    sim::Options options;
    options.resDir = resDir;
    options.dataDir = dataDir;
    options.seed = seed;
    options.startMicros = int64_t{1767225600} * 1000000;  // 2026-01-01 00:00:00
    auto runner = std::make_unique<sim::Runner>(options);
    runner->start();
    return runner;
}

/// Runs one command line (its words split at white space); the test fails
/// with the runner's error when the command does not run.
inline void runLine(sim::Runner& runner, const std::string& line) {
    sim::Command command;
    std::istringstream words(line);
    for (std::string w; words >> w;) command.words.push_back(w);
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(runner.execute(command, out, error)) << line << ": " << error;
}

}  // namespace test
