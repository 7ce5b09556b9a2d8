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

#include "HundredPlays.h"
#include "LevelPlayer.h"
#include "engine/core/Files.h"

namespace {

void BM_SearchedPlays(benchmark::State& state) {
    engine::Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
    autoplay::LevelPlayer player;
    const int level = static_cast<int>(state.range(0));
    playHundred(state, level,
                [&](int index, uint64_t seed, autoplay::PlayResult& result, std::string& fault) {
                    return player.play(index, seed, autoplay::Policy::Search, result, fault);
                });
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
