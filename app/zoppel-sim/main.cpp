// zoppel-sim: plays the real game headless from a script of commands.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "Runner.h"
#include "engine/core/Files.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: zoppel-sim [--res DIR] [--data DIR] [--seed N] [--time \"YYYY-MM-DD HH:MM:SS\"] "
                 "[SCRIPT]\n"
                 "Reads commands from SCRIPT or standard input; see docs/RUNNER.md.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    options.startMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--res" && hasValue) {
            options.resDir = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            auto seed = sim::parseInt(argv[++i]);
            if (!seed || *seed < 0) return usage();
            options.seed = static_cast<uint64_t>(*seed);
        } else if (arg == "--time" && hasValue) {
            auto when = sim::parseDateTime(argv[++i]);
            if (!when) {
                std::fprintf(stderr, "zoppel-sim: --time needs \"YYYY-MM-DD HH:MM:SS\"\n");
                return 2;
            }
            options.startMicros = *when * 1000000;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usage();
        } else if (!scriptPath) {
            scriptPath = argv[i];
        } else {
            return usage();
        }
    }

    // Resources come from the folder holding res/: the build's source tree unless
    // ZOPPEL_ASSET_ROOT names another.
    const char* root = std::getenv("ZOPPEL_ASSET_ROOT");
    engine::Files::instance().setAssetRoot(root && *root ? root : ZOPPEL_DEFAULT_ASSET_ROOT);

    std::ifstream file;
    std::istream* script = &std::cin;
    if (scriptPath && std::strcmp(scriptPath, "-") != 0) {
        file.open(scriptPath);
        if (!file) {
            std::fprintf(stderr, "zoppel-sim: cannot read %s\n", scriptPath);
            return 2;
        }
        script = &file;
    }
    int code = 0;
    {
        sim::Runner runner(options);
        runner.start();
        code = runner.run(*script, std::cout, std::cerr);
        // Leaving the block ends the game as a process shutdown does.
    }
    std::cout.flush();
    std::fflush(nullptr);
    // The clock thread stays parked in the virtual clock for good: leave without
    // running static destructors under its feet.
    std::_Exit(code);
}
