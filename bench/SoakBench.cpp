// Soak: 10,000 levels played one after the other in one process, through the
// runner as a script plays them (`level N`, `ready`, a move with `tapcell`,
// `settle`, then the end screen: the win screen or the fail screen opens and
// its button goes back to the map), alternating the two levels of
// tests/scenarios/levels/session (the first won, the second lost).
// Resident memory must stay flat: the counters give it after the first 100
// levels (`rss_start_kb`), after 1,000 (`rss_1000_kb`, once every cache is
// warm), at the end (`rss_end_kb`) and the growth from the first to the last
// (`rss_growth_kb`), and the largest resident size seen at the checks made
// every 500 levels (`rss_peak_kb`).
//
//   build/ci/bench/bench_SoakBench [--benchmark_filter=BM_Soak/1000]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Runner.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

/// Resident memory of this process in KiB (from /proc/self/statm).
long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool run(sim::Runner& runner, const std::string& line, benchmark::State& state) {
    sim::Command command;
    std::istringstream words(line);
    for (std::string w; words >> w;) command.words.push_back(w);
    std::ostringstream out;
    std::string error;
    if (runner.execute(command, out, error)) return true;
    state.SkipWithError(("'" + line + "': " + error).c_str());
    return false;
}

void BM_Soak(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    engine::Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
    engine::setLogSink([](const std::string&) {});
    char folder[] = "/tmp/zoppel-soak-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    sim::Options options;
    options.resDir = std::string(ZOPPEL_ASSET_ROOT) + "/tests/scenarios/levels/session";
    options.dataDir = folder;
    options.seed = 1;
    options.startMicros = int64_t{1772359200} * 1000000;  // 2026-03-01 10:00:00
    long start = 0, atThousand = 0, peak = 0, end = 0;
    for (auto _ : state) {
        auto runner = std::make_unique<sim::Runner>(options);
        runner->start();
        if (!run(*runner, "wait 1", state)) return;
        for (int i = 0; i < levels; ++i) {
            const bool first = i % 2 == 0;
            if (!run(*runner, first ? "level 0" : "level 1", state) || !run(*runner, "ready", state) ||
                !run(*runner, first ? "tapcell 4 4" : "tapcell 0 0", state) ||
                !run(*runner, "settle", state) || !run(*runner, "wait 8", state) ||
                !run(*runner, first ? "press LayerWin/Button_0" : "press LayerFail/Button_Close", state) ||
                !run(*runner, "wait 5", state)) {
                return;
            }
            if (i + 1 == std::min(100, levels)) start = residentKb();
            if (i + 1 == 1000) atThousand = residentKb();
            if ((i + 1) % 500 == 0) peak = std::max(peak, residentKb());
        }
        end = residentKb();
        peak = std::max(peak, end);
        runner.reset();
    }
    engine::setLogSink({});
    engine::Files::instance().clearSearchPaths();
    state.counters["levels"] = levels;
    state.counters["rss_start_kb"] = static_cast<double>(start);
    state.counters["rss_1000_kb"] = static_cast<double>(atThousand);
    state.counters["rss_end_kb"] = static_cast<double>(end);
    state.counters["rss_growth_kb"] = static_cast<double>(end - start);
    state.counters["rss_peak_kb"] = static_cast<double>(peak);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

BENCHMARK(BM_Soak)->Arg(10000)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
