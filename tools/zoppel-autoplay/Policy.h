#pragma once

#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/core/Random.h"

namespace autoplay {

/// How the automatic player chooses its taps.
enum class Policy {
    Random,  ///< any tap the board accepts, every such cell equally likely
    Greedy,  ///< the tap that clears most, then the one that makes the strongest tool
    Player,  ///< a casual player: mostly greedy, sometimes any accepted tap (`kPlayerGreedyPercent`)
    Goal,    ///< greedy on progress toward the level's open goals (`Move::goal`)
    Search,  ///< looks ahead on copies of the board (`searchMove`); on the model only
};

/// Share of the `player` policy's taps chosen greedily; the rest are random.
constexpr int kPlayerGreedyPercent = 60;

/// "random", "greedy", "player", "goal", "search" -> the policy; false for any other name.
bool policyByName(const std::string& name, Policy& policy);
const char* policyName(Policy policy);

/// A cell the player may tap, with what the tap is worth.
struct Move {
    int row = 0;
    int col = 0;
    /// What the tap clears at once: a group's members, their overlays and the
    /// obstacles their clears break; a tool, the cells its area covers.
    int clears = 0;
    int strength = 0;  ///< the tool a group leaves: 0 none, 1 row, 2 column, 3 bomb, 4 colour tool
    /// Progress toward the open goals: the goal colours, obstacles and
    /// overlays the tap clears or breaks, the cells it clears below goods,
    /// and half of what the tool a group leaves would reach from its cell.
    double goal = 0;
    /// The group tapped: its first cell in row order (row * 9 + column); -1 for a tool.
    int group = -1;
};

/// What the goal policy makes of a move: its progress toward the goals first,
/// then what it clears and the tool it leaves.
double goalScore(const Move& move);

/// Every cell of the board whose tap the board accepts now: a colour or jewel
/// in a group of two or more (found with the board's own group search) and
/// every unlocked tool that is not changing kind.
std::vector<Move> acceptedMoves(const board::Board& board);

/// The move `policy` takes among `moves` (not empty), drawing from `random`;
/// the search policy needs the board (`searchMove`) and takes the goal
/// policy's move here.
Move chooseMove(const std::vector<Move>& moves, Policy policy, engine::SeededRandom& random);

}  // namespace autoplay
