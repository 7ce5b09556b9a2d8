// The search policy's cost, on the shipped levels:
//
// - BM_SearchedPlays: 100 plays of the `search` policy at its default budget
//   on the rules model, as `zoppel-autoplay --policy search` plays them, in
//   this process. The time is processor time per 100 plays; `taps` is the
//   mean taps per play. `level` picks the level number: 194 is the costliest
//   of levels 151 to 200, 151 a cheap one.
//
// The target is 100 plays of a late level under 10 s of processor time.
#include <benchmark/benchmark.h>

#include "LevelPlayer.h"
#include "engine/core/Files.h"

namespace {

void BM_SearchedPlays(benchmark::State& state) {
    engine::Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
    autoplay::LevelPlayer player;
    const int level = static_cast<int>(state.range(0));
    int64_t taps = 0, plays = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            autoplay::PlayResult result;
            std::string fault;
            if (!player.play(level - 1, autoplay::playSeed(1, level - 1, i), autoplay::Policy::Search, result,
                             fault)) {
                state.SkipWithError(fault.c_str());
                return;
            }
            taps += result.taps;
            ++plays;
        }
    }
    state.counters["taps"] = plays ? static_cast<double>(taps) / static_cast<double>(plays) : 0.0;
}

}  // namespace

BENCHMARK(BM_SearchedPlays)
    ->Arg(151)
    ->Arg(194)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1);
BENCHMARK_MAIN();
