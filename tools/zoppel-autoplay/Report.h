#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LevelPlayer.h"

namespace autoplay {

/// The figures of one level over all its plays with one policy.
struct LevelReport {
    int level = 0;  ///< level number (level index + 1)
    Policy policy = Policy::Player;
    int plays = 0;
    double winRate = 0;        ///< won plays / plays
    double meanStars = 0;      ///< over the won plays (0 when none was won)
    double meanStepsLeft = 0;  ///< over the won plays (0 when none was won)
    /// Mean steps left of the best 5 % of the plays (at least one), ranked by
    /// steps left with every win above every loss; a loss counts 0.
    double top5StepsLeft = 0;
    /// Mean goal completion (0 to 1) over the lost plays; none when no play was lost.
    std::optional<double> lossGoalCompletion;
    /// The fewest taps a win took; none when no play was won.
    std::optional<int> minTapsToWin;
    /// Mean of steps left over the level's steps in the won plays, 0 to 1:
    /// how much room the winner had; none when no play was won.
    std::optional<double> slack;
    int stuck = 0;                 ///< plays lost on a board without any move (not in the JSON line)
    std::vector<PlayResult> each;  ///< every play, in order, when the run keeps them (not in the JSON line)
};

/// Reports in the order they are printed: by level, then by policy.
using ReportKey = std::pair<int, Policy>;
using Reports = std::map<ReportKey, LevelReport>;

/// The report of level number `level` played with `policy` from its plays.
LevelReport summarise(int level, Policy policy, const std::vector<PlayResult>& plays);

/// One JSON line with exactly the keys level, plays, winRate, meanStars,
/// meanStepsLeft, top5StepsLeft, lossGoalCompletion (null when nothing was
/// lost), minTapsToWin and slack (null when nothing was won) and policy.
std::string toJsonLine(const LevelReport& report);
/// Reads a line `toJsonLine` wrote; false with `fault` for anything else.
bool fromJsonLine(const std::string& line, LevelReport& report, std::string& fault);

/// One JSON line of play number `play` of a report: level, policy, play, won,
/// taps, stepsLeft, steps and goalCompletion.
std::string toPlayLine(const LevelReport& report, int play);

/// The report as a table, one row per level and policy in level order.
std::string toTable(const Reports& reports);

}  // namespace autoplay
