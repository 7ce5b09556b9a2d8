// The headless audio engine's record of calls, as the runner keeps it (the
// newest 1,000): one effect played and recorded once the record is full, so
// every call also drops the oldest. With `kept:100000` the record holds a
// hundred times as many calls; a call costs the same, whatever is kept.
#include <benchmark/benchmark.h>

#include "engine/audio/HeadlessAudio.h"

namespace {

void BM_AudioRecordFull(benchmark::State& state) {
    engine::HeadlessAudio audio;
    const auto kept = static_cast<size_t>(state.range(0));
    audio.setCallLimit(kept);
    for (size_t i = 0; i < kept; ++i) audio.playEffect("/res/sound/pop.ogg", false, 1, 0, 1);
    for (auto _ : state) benchmark::DoNotOptimize(audio.playEffect("/res/sound/pop.ogg", false, 1, 0, 1));
    state.counters["kept"] = static_cast<double>(audio.calls().size());
}

}  // namespace

BENCHMARK(BM_AudioRecordFull)->Arg(1000)->Arg(100000)->ArgName("kept")->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
