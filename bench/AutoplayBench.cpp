// The automatic player's costs, on the shipped levels:
//
// - BM_LevelEstimate: one level's estimate, 100 plays of the `player` policy,
//   each a fresh level scene played to its end through the fast-forward clock
//   (bench_RulesBench plays the same on the board model alone),
//   in this process (no worker). The time is processor time per estimate;
//   `taps` is the mean taps per play. `level` picks the level number.
//
// The target is one estimate under 1 s; the whole report (200 levels) with
// two workers then takes 200 estimates / 2.
#include <benchmark/benchmark.h>

#include "HundredPlays.h"
#include "LevelPlayer.h"
#include "engine/core/Files.h"

namespace {

void BM_LevelEstimate(benchmark::State& state) {
    engine::Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
    autoplay::LevelPlayer player("", autoplay::Engine::Scene);
    const int level = static_cast<int>(state.range(0));
    playHundred(state, level,
                [&](int index, uint64_t seed, autoplay::PlayResult& result, std::string& fault) {
                    return player.play(index, seed, autoplay::Policy::Player, result, fault);
                });
}

}  // namespace

BENCHMARK(BM_LevelEstimate)
    ->Arg(1)
    ->Arg(50)
    ->Arg(120)
    ->Arg(200)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK_MAIN();
