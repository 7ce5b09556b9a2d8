#pragma once

#include <vector>

#include "Policy.h"
#include "board/Board.h"
#include "engine/core/Random.h"

namespace autoplay {

/// Rollouts a searched decision may spend by default: 100 searched plays of a
/// late level cost under 10 s of processor time (docs/LEVELS.md).
constexpr int kDefaultSearchBudget = 48;

/// How the search policy looks ahead.
struct SearchOptions {
    int budget = kDefaultSearchBudget;  ///< rollouts a decision, shared by its candidates
    int candidates = 6;                 ///< the goal policy's best taps that are tried
    int depth = 6;                      ///< taps a rollout plays after the candidate
};

/// The search policy's tap on `now`, a board that takes a tap, among its
/// accepted `moves`: the best `candidates` of them by the goal policy's score
/// (one cell for a group that leaves no tool) are each tapped on copies of
/// the board and followed by a rollout of the goal policy of `depth` taps; the
/// candidate whose rollouts end best in the mean is taken (a win beats
/// anything else and a quicker win a slower one, else the share of the goal
/// counts met). A copy never sees the refills the level will draw: each
/// rollout draws its own from a seed of `random`, the same for every
/// candidate, so that candidates are compared on the same luck. Copies play
/// as if steps were plenty, so the choice never depends on the steps left and
/// a level's win rate at any number of steps can be read from one run. With
/// one candidate, or a budget below two rollouts a candidate, the goal
/// policy's choice is taken.
Move searchMove(const board::Board& now, const std::vector<Move>& moves, engine::SeededRandom& random,
                const SearchOptions& options);

}  // namespace autoplay
