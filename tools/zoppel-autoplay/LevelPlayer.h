#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Policy.h"
#include "Search.h"
#include "board/Board.h"

class LayerZoppel;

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

/// What a level is played on: the board's rules alone (`Model`), or the level
/// scene on the headless backend (`Scene`), which plays the same game.
enum class Engine { Model, Scene };
/// "model", "scene" -> the engine; false for any other name.
bool engineByName(const std::string& name, Engine& engine);

/// Where one play happens, seen as a player sees it: whether the board takes
/// a tap, the board as it stands, the tap itself.
class Table {
public:
    enum class Gate { Wait, Board, Ended };
    virtual ~Table() = default;
    /// Where the player stands now (a lesson over the scene is answered here).
    virtual Gate gate() = 0;
    /// Time runs to the next thing that happens.
    virtual void waitForNextEvent() = 0;
    virtual void advanceFrame() = 0;
    virtual int64_t frame() const = 0;
    /// The board as it stands, for the policy and for comparisons.
    virtual const board::Board& view() = 0;
    virtual void tap(int row, int col) = 0;
    virtual int steps() const = 0;
    virtual int goalLeft(int slot) const = 0;
    virtual int score() const = 0;
    /// The level ended in a win (the turn loop's decision, win before fail).
    virtual bool won() const = 0;
    /// The state of the random generator the rules draw from.
    virtual uint64_t randomState() const = 0;
};

/// A level's model table played from `seed`.
std::unique_ptr<Table> modelTable(const board::Level& level, uint64_t seed);

/// How far `toTapPoint` got.
enum class TapPoint { Ready, Ended, Fault };
/// Runs the table until a player taps: the board has taken taps for a whole
/// frame (the turn loop decides win or fail in the frame after the last move
/// settles, a finger comes after that), or the level has ended. A fault when
/// it has not ended after 20 minutes of play since `startFrame`.
TapPoint toTapPoint(Table& table, int64_t startFrame, int levelNumber, std::string& fault);

/// Plays `table` to its end with `policy`, drawing the policy's choices from
/// `seed` (the search policy looks ahead as `search` says). False with
/// `fault` when the board refuses a tap or the level never ends.
bool playOn(Table& table, const board::Level& level, int levelNumber, uint64_t seed, Policy policy,
            PlayResult& result, std::string& fault, const SearchOptions& search = SearchOptions{});

/// One play of level index `levelIndex` on the model: no process state is
/// touched, so plays may run on several threads at once.
bool playModel(const board::Level& level, int levelIndex, uint64_t seed, Policy policy, PlayResult& result,
               std::string& fault, const SearchOptions& search = SearchOptions{});

/// The level's tables as the model takes them, from the level file of level
/// index `levelIndex` found on the search paths; false with `fault` when it
/// cannot be read.
bool loadModelLevel(int levelIndex, board::Level& level, std::string& fault);

/// The level scene's board as the model's cells (kinds, overlays, flags), for
/// the policy and for comparisons.
board::Board boardOf(const LayerZoppel& level);

/// Plays levels with the real game on the headless backend, or on the model.
/// A scene play is a fresh level scene on the virtual clock, run through the
/// fast-forward clock, with the game's random generator seeded for that play;
/// the scene's state is process-wide, so one process holds one such player.
class LevelPlayer {
public:
    /// Sets the process up for playing: resources from the asset root's res/
    /// (after `extraResources` when given), a silent audio engine, a recording
    /// host and a writable folder of its own, so that nothing real is touched.
    explicit LevelPlayer(const std::string& extraResources = "", Engine engine = Engine::Model);
    ~LevelPlayer();
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    /// Plays level index `levelIndex` (0 = the first level) once with `seed`.
    /// False with `fault` when the play cannot be made (no level file, the
    /// tap the board refused, a level that never ends).
    /// The search policy plays on the model only (its copies are the model's).
    bool play(int levelIndex, uint64_t seed, Policy policy, PlayResult& result, std::string& fault,
              const SearchOptions& search = SearchOptions{});

    /// A fresh level scene of level index `levelIndex` with the game's random
    /// generator at `seed` (one at a time: the scene is process-wide); null
    /// with `fault` when it cannot be built.
    std::unique_ptr<Table> sceneTable(int levelIndex, uint64_t seed, std::string& fault);

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The seed of play `play` of level index `levelIndex` in a run seeded with
/// `seed`: every play has its own, whatever process plays it.
uint64_t playSeed(uint64_t seed, int levelIndex, int play);

}  // namespace autoplay
