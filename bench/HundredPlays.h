// The loop of the benches that play one level a hundred times: the plays of
// run seed 1, each play's fault stopping the bench, and the mean taps per play
// as the counter `taps`.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "LevelPlayer.h"

/// Plays level number `level` 100 times each iteration through
/// `play(index, seed, result, fault)` (index 0 for level 1), which answers
/// false with `fault` set when the play could not run.
template <typename Play>
void playHundred(benchmark::State& state, int level, Play play) {
    int64_t taps = 0, plays = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            autoplay::PlayResult result;
            std::string fault;
            if (!play(level - 1, autoplay::playSeed(1, level - 1, i), result, fault)) {
                state.SkipWithError(fault.c_str());
                return;
            }
            taps += result.taps;
            ++plays;
        }
    }
    state.counters["taps"] = plays ? static_cast<double>(taps) / static_cast<double>(plays) : 0.0;
}
