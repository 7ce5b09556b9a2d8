/*
 * Chooses a tap by playing the most promising ones to a limited depth on copies of the board. The
 * moves are ranked by goalScore and thinned to a few candidates; each is then tapped and played on
 * with the goal policy, once per seed, and the highest total worth wins.
 */
#include "Search.h"

#include <algorithm>

namespace autoplay {
namespace {

/// Steps a copy has: more than any rollout spends.
constexpr int kPlentySteps = 1000;

/// The share of the goal counts met on `board` since `start` (the counts left
/// when the search began), 0 to 1.
double goalShare(const board::Board& board, const board::Board& start) {
    // Counts are pooled over the goals: 10 and 5 left at the start and 4 and 0 now give 11 of 15.
    int asked = 0, met = 0;
    for (int i = 0; i < board::GOAL_SLOTS; ++i) {
        if (board.goals()[static_cast<size_t>(i)].kind == GOAL_EMPTY) continue;
        const int left = std::max(0, start.goalLeft(i));
        asked += left;
        met += left - std::max(0, board.goalLeft(i));
    }
    return asked ? static_cast<double>(met) / asked : 1.0;
}

// At depth 6 a win on tap 1 is worth 2 + 6/7 and on tap 7 exactly 2, still above the share, which
// is at most 1.
double outcomeWorth(bool won, int taps, int depth, double share) {
    if (won) return 2.0 + static_cast<double>(depth + 1 - taps) / (depth + 1);
    return share;
}

}  // namespace

Move searchMove(const board::Board& now, const std::vector<Move>& moves, engine::SeededRandom& random,
                const SearchOptions& options) {
    std::vector<Move> ranked = moves;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Move& a, const Move& b) { return goalScore(a) > goalScore(b); });
    std::vector<Move> candidates;
    for (const Move& m : ranked) {
        if (static_cast<int>(candidates.size()) >= options.candidates) break;
        // Any cell of a group that leaves no tool does the same.
        const bool same = std::any_of(candidates.begin(), candidates.end(), [&](const Move& c) {
            // Cells of a group that leaves a tool stay separate, as their goal worth depends on
            // the cell tapped.
            return c.strength == 0 && m.strength == 0 && c.group >= 0 && c.group == m.group;
        });
        if (!same) candidates.push_back(m);
    }
    // 48 rollouts over 5 candidates give 9 each; the remaining 3 are not spent.
    const int rollouts = candidates.empty() ? 0 : options.budget / static_cast<int>(candidates.size());
    if (candidates.size() < 2 || rollouts < 2) return chooseMove(moves, Policy::Goal, random);
    std::vector<uint64_t> seeds(static_cast<size_t>(rollouts));
    for (uint64_t& s : seeds) s = random.next64();
    board::Board start = now;
    start.setSteps(kPlentySteps);
    start.setRecording(false);
    size_t best = 0;
    double bestWorth = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        double worth = 0;
        for (const uint64_t seed : seeds) {
            board::Board sim = start;
            sim.random().setState(seed);
            // A separate generator, so that picking among equal moves uses up none of the board's
            // own draws.
            engine::SeededRandom choices(seed ^ 0xC0FFEEull);
            sim.tap(candidates[i].row, candidates[i].col);
            sim.settle();
            int taps = 1;
            // The candidate was tap 1, so depth 6 allows seven taps in all.
            while (!sim.isLevelDecided() && taps <= options.depth) {
                const std::vector<Move> next = acceptedMoves(sim);
                if (next.empty()) break;
                const Move m = chooseMove(next, Policy::Goal, choices);
                sim.tap(m.row, m.col);
                sim.settle();
                ++taps;
            }
            worth += outcomeWorth(sim.checkGameWin(), taps, options.depth, goalShare(sim, now));
        }
        // Equal totals keep the earlier candidate, whose goalScore is at least as high.
        if (worth > bestWorth) {
            bestWorth = worth;
            best = i;
        }
    }
    return candidates[best];
}

}  // namespace autoplay
