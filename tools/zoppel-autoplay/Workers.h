#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LevelPlayer.h"
#include "Policy.h"
#include "Report.h"

namespace autoplay {

/// How a run shows its progress on standard error.
enum class Progress {
    None,
    Bar,    ///< a bar redrawn in place, for a terminal
    Lines,  ///< a line every few levels, for a log file or a pipe
};

/// A run of the automatic player over some levels.
struct RunOptions {
    std::vector<int> levels;                          ///< level numbers (1 = the first level)
    int plays = 100;                                  ///< plays per level
    std::vector<Policy> policies = {Policy::Player};  ///< each level is played with each
    Engine engine = Engine::Model;                    ///< what the levels are played on
    uint64_t seed = 1;
    int jobs = 1;           ///< workers: threads on the model, processes on the scene
    std::string resources;  ///< an extra resource folder searched before res/
    Progress progress = Progress::None;
    SearchOptions search;  ///< how the search policy looks ahead
    bool each = false;     ///< keep every play's result in its report (`LevelReport::each`)
};

/// Plays every level of `options` with every policy in `options.jobs`
/// workers, each taking the next level and policy when it is done with one:
/// threads of this process on the model, worker processes on the level scene
/// (whose state is process-wide: one player per process). Every play's
/// seed depends only on the run's seed, the level and the play's number, so
/// the reports are the same whatever the number of workers. False with
/// `fault` naming the first level that went wrong.
bool runLevels(const RunOptions& options, Reports& reports, std::string& fault);

/// Plays one level with one policy in this process; false with `fault` when a
/// play goes wrong.
/// With `options.each` the report keeps every play's result.
bool playLevel(LevelPlayer& player, const RunOptions& options, int level, Policy policy, LevelReport& report,
               std::string& fault);
/// Plays one level, already read, with one policy on the model (on any thread).
bool playLevel(const board::Level& tables, const RunOptions& options, int level, Policy policy,
               LevelReport& report, std::string& fault);

}  // namespace autoplay
