// zoppel-sim: plays the real game headless from a script of commands.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "Runner.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: zoppel-sim [OPTIONS] [SCRIPT]\n"
    "Plays the game headless from a script of commands (see docs/RUNNER.md).\n"
    "SCRIPT is a file, checked whole before its first line runs. Without SCRIPT,\n"
    "or with '-', commands come from standard input and each line runs as soon\n"
    "as it has arrived.\n"
    "\n"
    "  --res DIR      an extra resource folder, searched before res/\n"
    "  --data DIR     the folder of the save files (default: a fresh temporary\n"
    "                 folder, removed when the run ends)\n"
    "  --seed N       seed of the game's random generator (default 0)\n"
    "  --time \"YYYY-MM-DD HH:MM:SS\"\n"
    "                 the wall time at start, UTC (default: now)\n"
    "  --draw-frames  draw every frame onto a canvas that draws nothing, as a\n"
    "                 window would (slower; the game plays the same)\n"
    "  --fresh-layouts  build every effect and beam anew instead of reusing\n"
    "                 finished ones (slower; the game plays and draws the same)\n"
    "  --verbose      also the log lines that say all is well\n"
    "  --help         this text\n"
    "Folders are taken from the current folder; both must exist.\n"
    "Exit code: 0, or 2 for a bad option or a script line that fails.\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "zoppel-sim: %s\n", message.c_str());
    return 2;
}

int badOption(const std::string& message) {
    std::fprintf(stderr, "zoppel-sim: %s\n(zoppel-sim --help lists the options)\n", message.c_str());
    return 2;
}

/// The folder `value` of `option`, taken from the current folder; nothing
/// (with `error` set) when there is no such folder.
std::optional<std::string> existingFolder(const std::string& option, const std::string& value,
                                          std::string& error) {
    std::error_code ec;
    const fs::path path = value.empty() ? fs::path() : fs::absolute(value, ec).lexically_normal();
    if (path.empty() || !fs::is_directory(path, ec)) {
        error = option + ": there is no folder '" + value + "'";
        if (!path.empty() && path.string() != value) error += " (" + path.string() + ")";
        return std::nullopt;
    }
    return path.string();
}

/// A fresh folder for the save files of one run, removed with everything in
/// it when the run ends: a run without --data never sees another run's
/// progress, nor the desktop game's.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }

    /// Makes the folder in $TMPDIR (or /tmp); false when it cannot be made.
    bool make() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zoppel-sim-XXXXXX";
        if (!mkdtemp(pattern.data())) return false;
        path_ = pattern;
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// What the command line asks for.
struct CommandLine {
    sim::Options options;
    std::string script;  ///< empty or "-" for standard input
};

/// Reads the command line into `line`; answers an exit code when the program
/// is to stop at once (--help, or a bad option, reported).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& line) {
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::printf(
                "\nCommands, one to a line ('#' starts a comment, words with spaces go in double\n"
                "quotes; docs/RUNNER.md says more of each):\n%s",
                sim::commandHelp(sim::Runner::commands()).c_str());
            return 0;
        }
        if (arg == "--verbose") {
            engine::setVerboseLogging(true);
            continue;
        }
        if (arg == "--res" || arg == "--data") {
            const char* v = value();
            if (!v) return badOption(arg + " needs a folder");
            std::string error;
            const auto folder = existingFolder(arg, v, error);
            if (!folder) return fail(error);
            (arg == "--res" ? line.options.resDir : line.options.dataDir) = *folder;
        } else if (arg == "--seed") {
            const char* v = value();
            const auto seed = v ? sim::parseInt(v) : std::nullopt;
            if (!seed || *seed < 0) return badOption("--seed needs a whole number of 0 or more");
            line.options.seed = static_cast<uint64_t>(*seed);
        } else if (arg == "--time") {
            const char* v = value();
            const auto when = v ? sim::parseDateTime(v) : std::nullopt;
            if (!when) return badOption("--time needs \"YYYY-MM-DD HH:MM:SS\"");
            line.options.startMicros = *when * 1000000;
        } else if (arg == "--draw-frames") {
            line.options.drawFrames = true;
        } else if (arg == "--fresh-layouts") {
            line.options.freshLayouts = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return badOption("unknown option '" + arg + "'");
        } else if (!haveScript) {
            line.script = arg;
            haveScript = true;
        } else {
            return badOption("one script only: '" + line.script + "', then '" + arg + "'");
        }
    }
    return std::nullopt;
}

int play(int argc, char** argv) {
    CommandLine line;
    line.options.startMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    if (const auto code = parseCommandLine(argc, argv, line)) return *code;

    // Resources come from the folder holding res/: the build's source tree unless
    // ZOPPEL_ASSET_ROOT names another.
    const char* root = std::getenv("ZOPPEL_ASSET_ROOT");
    engine::Files::instance().setAssetRoot(root && *root ? root : ZOPPEL_DEFAULT_ASSET_ROOT);

    // A file is read whole; standard input, a pipe or a terminal line by line.
    std::ifstream file;
    std::istream* script = &std::cin;
    sim::Reading reading = sim::Reading::LineByLine;
    if (!line.script.empty() && line.script != "-") {
        std::error_code ec;
        if (fs::is_directory(line.script, ec)) return fail("the script '" + line.script + "' is a folder");
        file.open(line.script);
        if (!file) return fail("cannot read the script '" + line.script + "'");
        script = &file;
        if (fs::is_regular_file(line.script, ec)) reading = sim::Reading::WholeScript;
    }

    // Declared before the runner, so that it goes after the game's last write.
    TemporaryFolder fresh;
    if (line.options.dataDir.empty()) {
        if (!fresh.make()) return fail("cannot make a temporary folder for the save files");
        line.options.dataDir = fresh.path();
    }
    sim::Runner runner(line.options);
    runner.start();
    return runner.run(*script, reading, std::cout, std::cerr);
    // Leaving ends the game as a process shutdown does, then removes the
    // temporary folder.
}

}  // namespace

int main(int argc, char** argv) {
    const int code = play(argc, argv);
    // The clock thread stays parked in the virtual clock's gate for good; it
    // touches nothing that static destruction ends, so the process ends
    // normally (and the sanitizers' checks at exit see everything it drove).
    return code;
}
