#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Policy.h"

namespace autoplay {

/// How one play of a level ended.
struct PlayResult {
    bool won = false;
    bool stuck = false;         ///< lost because the board offered no move at all
    int stars = 0;              ///< 1 to 3 for a win, 0 for a loss
    int stepsLeft = 0;          ///< steps left when the level ended
    double goalCompletion = 0;  ///< share of the goals' counts met, 0 to 1
    int taps = 0;               ///< taps the board took
    int steps = 0;              ///< the steps the level starts with
};

/// Plays levels with the real game on the headless backend: each play is a
/// fresh level scene on the virtual clock, run through the fast-forward clock,
/// with the game's random generator seeded for that play. The game's state is
/// process-wide, so one process holds one player.
class LevelPlayer {
public:
    /// Sets the process up for playing: resources from the asset root's res/
    /// (after `extraResources` when given), a silent audio engine, a recording
    /// host and a writable folder of its own, so that nothing real is touched.
    explicit LevelPlayer(const std::string& extraResources = "");
    ~LevelPlayer();
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    /// Plays level index `levelIndex` once from `seed` with `policy`. False with
    /// `fault` set when the level cannot be loaded or the play goes wrong (a
    /// tap the board refused, a level that never ends).
    bool play(int levelIndex, uint64_t seed, Policy policy, PlayResult& result, std::string& fault);

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The seed of play `play` of level index `levelIndex` in a run seeded with
/// `seed`: every play has its own, whatever process plays it.
uint64_t playSeed(uint64_t seed, int levelIndex, int play);

}  // namespace autoplay
