#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "Script.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/headless/VirtualWallClock.h"

namespace engine {
class SoftwareFrame;
}

namespace sim {

/// How the runner starts the game.
struct Options {
    std::string resDir;            ///< extra resource folder searched first
    std::string dataDir;           ///< writable folder for the save files
    std::optional<uint64_t> seed;  ///< seed of the game's random generator
    int64_t startMicros = 0;       ///< wall time at start, microseconds since the epoch (UTC = local)
    bool drawFrames = false;       ///< draw every frame onto a null canvas, as a window would
    bool freshLayouts = false;     ///< build every effect's layout anew instead of reusing finished ones
};

/// How a script is read.
enum class Reading {
    WholeScript,  ///< a file: every line is checked for syntax before the first one runs
    LineByLine,   ///< a pipe or a terminal: each line runs as soon as it has arrived
};

/// Plays the real game headless from a script of commands; see docs/RUNNER.md.
class Runner {
public:
    explicit Runner(Options options);
    ~Runner();

    /// Starts the game as the platform does when launching finished.
    void start();
    /// Runs a script; answers the exit code (0, or 2 for a bad line, which
    /// stops the run).
    int run(std::istream& script, Reading reading, std::ostream& out, std::ostream& err);
    /// Runs one command; false with `error` set when it is not understood or fails.
    bool execute(const Command& command, std::ostream& out, std::string& error);
    /// The commands a script may give, one row each (docs/RUNNER.md).
    static const std::vector<CommandSpec>& commands();
    /// True after `quit`.
    bool hasQuit() const { return quit_; }

    /// Runs frames of 1/60 s, moving the wall clock along.
    void frames(int64_t count);
    /// The dump line (one JSON object).
    std::string dump() const;
    /// The `nodes` line: the buttons of the running scene (one JSON object).
    std::string nodes() const;

private:
    /// Runs one command of a script, reporting a failure on `err` with its line.
    bool runCommand(const Command& command, std::ostream& out, std::ostream& err);
    /// One touch phase: "began", "moved", "ended" or "cancelled".
    void touch(const std::string& phase, engine::Vec2 at);
    bool press(const std::string& name, std::string& error);
    bool scroll(double dy, std::string& error);
    /// Opens level index `index` as the level entry screen does, and runs frames until it runs.
    bool openLevelScene(int index, std::string& error);
    bool tapHint(std::string& error);
    /// Runs frames until the board takes a tap again or the level has ended.
    bool settle(std::string& error);
    /// Runs frames until the running level takes a tap on its board (see docs/RUNNER.md).
    bool ready(std::string& error);
    /// Plays the running level to its end, a move on the hint group at a time.
    bool playLevel(std::string& error);
    bool screenshot(const std::string& file, std::string& error);

    Options options_;
    std::unique_ptr<engine::VirtualWallClock> clock_;
    std::unique_ptr<engine::HeadlessHost> host_;
#ifdef ZOPPEL_SCREENSHOTS
    std::unique_ptr<engine::SoftwareFrame> frame_;  // made at the first screenshot
#endif
    int64_t wallNanosCarry_ = 0;
    bool quit_ = false;
};

}  // namespace sim
