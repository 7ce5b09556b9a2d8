/*
 * Plays levels to their end, either on the board's rules alone or in the real level scene, behind
 * one Table interface. The shared loop, playOn, asks toTapPoint to run time forward until a tap is
 * due, lets the policy pick among the accepted moves, taps, and checks that the tap cost a step.
 * ModelTable keeps its whole game in its own board, while SceneTable works through the director,
 * uiData and Tools, which are process-wide. LevelPlayer therefore installs those globals on
 * construction, rebuilds the scene for each scene play and takes the globals down again on
 * destruction.
 */
#include "LevelPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ElementKind.h"
#include "HostBridge.h"
#include "LayerLevelTask.h"
#include "LayerTeach.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "tools/Tools.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"

using namespace engine;

namespace autoplay {
namespace {

/// A level that has not ended after this much game time is a fault.
constexpr int64_t kFrameLimit = 60 * 60 * 20;

// Finds the level by type among the running scene's direct children. The pointer is borrowed and
// lasts only as long as that scene.
LayerZoppel* runningLevel() {
    Scene* scene = Director::instance().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* level = dynamic_cast<LayerZoppel*>(child.get())) return level;
    }
    return nullptr;
}

/// Share of the goal counts met so far.
double goalCompletion(Table& table, const board::Level& level) {
    int asked = 0, met = 0;
    for (int i = 0; i < board::GOAL_SLOTS; ++i) {
        const board::Goal& goal = level.goals[static_cast<size_t>(i)];
        if (goal.kind == GOAL_EMPTY || goal.count <= 0) continue;
        asked += goal.count;
        // A count below zero is taken as zero, so overshooting one goal cannot make up for
        // another. Goals of 10 and 20 with 0 and 5 left give (10 + 15) / 30, about 0.83.
        met += goal.count - std::max(0, table.goalLeft(i));
    }
    // A level that asks for nothing counts as complete, which also avoids dividing by zero.
    return asked ? static_cast<double>(met) / asked : 1.0;
}

/// The level's tables as uiData holds them after loading its file.
board::Level levelOf(const LevelFileData& file) {
    board::Level level;
    level.cells = file.cells;
    level.colours = uiLevelFile::colorIDs(file.colorRow);
    level.changes = uiLevelFile::changeIDs(file.colorRow);
    for (size_t i = 0; i < level.goals.size(); ++i) level.goals[i] = {file.tasks[i].id, file.tasks[i].num};
    level.steps = file.steps;
    return level;
}

// Owns its board outright, so a table of this kind shares nothing with another.
class ModelTable : public Table {
public:
    ModelTable(const board::Level& level, uint64_t seed) : board_(level, seed) {}
    Gate gate() override {
        if (board_.isGameOver()) return Gate::Ended;
        return board_.takesTap() ? Gate::Board : Gate::Wait;
    }
    void waitForNextEvent() override { board_.advanceToNextEvent(); }
    void advanceFrame() override { board_.advanceFrame(); }
    int64_t frame() const override { return board_.frame(); }
    const board::Board& view() override { return board_; }
    void tap(int row, int col) override { board_.tap(row, col); }
    int steps() const override { return board_.steps(); }
    int goalLeft(int slot) const override { return board_.goalLeft(slot); }
    int score() const override { return board_.score(); }
    bool won() const override { return board_.won(); }
    uint64_t randomState() const override { return board_.random().state(); }

private:
    board::Board board_;
};

/// The level scene on the director, played through its touches.
class SceneTable : public Table {
public:
    explicit SceneTable(LayerZoppel* level) : level_(level) {}
    // Resets the director, and with it whatever scene is running. A table must be gone before the
    // next scene is built, or its end would take the newer scene down.
    ~SceneTable() override { Director::instance().reset(); }

    // Looks at the topmost screen over the level first and at the level itself last. This call is
    // not a pure query: it may press a lesson's button.
    Gate gate() override {
        const LayerBase* top = nullptr;
        for (const auto& child : level_->children()) {
            // The last match in child order wins, which is the screen added on top.
            if (auto* overlay = dynamic_cast<const LayerBase*>(child.get())) top = overlay;
        }
        // While a lesson is up the answer is Wait, pressed or not, so the caller keeps time
        // running until the lesson has gone. The scale is compared with 0.999 because an animated
        // float may stop just short of 1.
        if (auto* lesson = dynamic_cast<const LayerTeach*>(top)) {
            // A player answers a lesson once it has opened.
            const bool opened = lesson->rootNode && lesson->rootNode->scale() >= 0.999f;
            if (opened && !lesson->menuButtons.empty()) {
                Node* button = lesson->menuButtons[0];
                // The tap goes to the button's centre: for a 200 x 80 button, the local point
                // (100, 40) turned into world coordinates.
                Director::instance().events().dispatchTap(
                    button->toWorld({button->contentSize().width / 2, button->contentSize().height / 2}));
            }
            return Gate::Wait;
        }
        if (dynamic_cast<const LayerLevelTask*>(top)) return Gate::Wait;
        // Past the intro and the lessons, a screen over the level comes with its end.
        if (level_->isGameOver || top) return Gate::Ended;
        return level_->takesTap() ? Gate::Board : Gate::Wait;
    }
    void waitForNextEvent() override { Director::instance().fastForwardToNextEvent(); }
    void advanceFrame() override { Director::instance().advanceFrames(1); }
    int64_t frame() const override { return static_cast<int64_t>(Director::instance().frameCount()); }
    // Each call rebuilds the same member, so a reference from an earlier call shows the newer
    // board.
    const board::Board& view() override {
        view_ = boardOf(*level_);
        return view_;
    }
    void tap(int row, int col) override {
        Director::instance().events().dispatchTap(level_->toWorld(level_->cellCentre(row, col)));
    }
    int steps() const override { return uiData::curTaskMoveSteps; }
    int goalLeft(int slot) const override { return uiData::curTaskNum[slot]; }
    int score() const override { return uiData::curScore; }
    // Both parts are needed: goals met while the level still runs are not yet a win.
    bool won() const override { return level_->isGameOver && level_->checkGameWin(); }
    uint64_t randomState() const override { return Tools::randomState(); }

private:
    LayerZoppel* level_;
    board::Board view_;
};

}  // namespace

// On an unknown name `engine` keeps the value it had.
bool engineByName(const std::string& name, Engine& engine) {
    if (name == "model") {
        engine = Engine::Model;
    } else if (name == "scene") {
        engine = Engine::Scene;
    } else {
        return false;
    }
    return true;
}

std::unique_ptr<Table> modelTable(const board::Level& level, uint64_t seed) {
    return std::make_unique<ModelTable>(level, seed);
}

// Takes a snapshot that later changes in the scene do not reach. Score and generator state are not
// copied; they have to be asked of the table.
board::Board boardOf(const LayerZoppel& level) {
    board::Board b;
    for (int r = 0; r < board::Board::ROWS; ++r) {
        for (int c = 0; c < board::Board::COLS; ++c) {
            const ObjElement* e = level.elementAt(r, c);
            // A cell without an element stays as a new board has it.
            if (!e) continue;
            b.setCell(r, c, e->colorID, e->addID);
            board::Cell& cell = b.cellAt(r, c);
            cell.shadow = e->shadowID;
            cell.changing = e->isChanging;
            cell.changeTarget = e->isChangeTarget;
            cell.falling = e->isMovingDown;
        }
    }
    const auto& tasks = uiData::getInstance()->mapTaskData;
    for (int i = 0; i < board::GOAL_SLOTS && i < static_cast<int>(tasks.size()); ++i) {
        // The goal as the level asks for it comes from the map data, the count still open from the
        // running counters, so the two drift apart during play.
        b.setGoal(i, {tasks[static_cast<size_t>(i)].id, tasks[static_cast<size_t>(i)].num});
        b.setGoalLeft(i, uiData::curTaskNum[i]);
    }
    b.setSteps(uiData::curTaskMoveSteps);
    return b;
}

TapPoint toTapPoint(Table& table, int64_t startFrame, int levelNumber, std::string& fault) {
    bool looked = false;  // the board has taken taps for a whole frame
    for (;;) {
        // Measured from the start of the play, not from the last tap: 72,000 frames, or 20 minutes
        // at 60 frames a second.
        if (table.frame() - startFrame > kFrameLimit) {
            fault = "level " + std::to_string(levelNumber) + " did not end within 20 minutes of play";
            return TapPoint::Fault;
        }
        const Table::Gate gate = table.gate();
        if (gate == Table::Gate::Ended) return TapPoint::Ended;
        if (gate == Table::Gate::Wait) {
            // Any interruption starts the check again, so two separate moments of readiness never
            // add up to a whole frame.
            looked = false;
            table.waitForNextEvent();
            continue;
        }
        // The board has just settled: the turn loop decides win or fail in its
        // next frame, and a player's finger comes after that.
        if (!looked) {
            looked = true;
            // Exactly one frame, not a jump to the next event, which could run past the first
            // frame in which a tap is possible.
            table.advanceFrame();
            continue;
        }
        return TapPoint::Ready;
    }
}

bool playOn(Table& table, const board::Level& level, int levelNumber, uint64_t seed, Policy policy,
            PlayResult& result, std::string& fault, const SearchOptions& search) {
    result = PlayResult{};
    // The policy draws from a generator of its own, so its choices do not disturb the sequence the
    // board's rules draw from.
    SeededRandom choices(seed ^ 0x5A17E5EEDull);
    result.steps = table.steps();
    const int64_t start = table.frame();
    for (;;) {
        const TapPoint point = toTapPoint(table, start, levelNumber, fault);
        if (point == TapPoint::Fault) return false;
        if (point == TapPoint::Ended) break;
        const board::Board& view = table.view();
        const std::vector<Move> moves = acceptedMoves(view);
        if (moves.empty()) {
            // Being stuck is an ordinary result, not a fault: the fields below the loop are still
            // filled in.
            result.stuck = true;
            break;
        }
        const Move move = policy == Policy::Search ? searchMove(view, moves, choices, search)
                                                   : chooseMove(moves, policy, choices);
        const int stepsBefore = table.steps();
        // Copied before the tap, because `view` may refer to the live board, which the tap
        // changes; the message below needs the cell as it was.
        const board::Cell cell = view.at(move.row, move.col);
        table.tap(move.row, move.col);
        // An accepted tap costs exactly one step, 20 becoming 19, and the count has to drop inside
        // tap() itself. Any other count is read as a refusal.
        if (table.steps() != stepsBefore - 1) {
            fault = "level " + std::to_string(levelNumber) + ": the board refused the tap on row " +
                    std::to_string(move.row) + ", column " + std::to_string(move.col) + " (colour id " +
                    std::to_string(cell.kind) + ", add-id " + std::to_string(cell.overlay) +
                    (cell.changing ? ", changing kind" : "") + ", worth " + std::to_string(move.clears) + ")";
            return false;
        }
        ++result.taps;
    }
    result.won = table.won();
    result.stepsLeft = table.steps();
    result.stars = result.won ? board::Board::starsForSteps(result.stepsLeft) : 0;
    result.goalCompletion = goalCompletion(table, level);
    return true;
}

// The table lives on the stack and the level is only read. The level number, one above the index,
// serves the messages alone.
bool playModel(const board::Level& level, int levelIndex, uint64_t seed, Policy policy, PlayResult& result,
               std::string& fault, const SearchOptions& search) {
    ModelTable table(level, seed);
    return playOn(table, level, levelIndex + 1, seed, policy, result, fault, search);
}

// `level` is assigned only after the file has parsed, so a failure leaves the caller's tables as
// they were. The parser's own message is dropped for a general one.
bool loadModelLevel(int levelIndex, board::Level& level, std::string& fault) {
    const std::string name = uiLevelFile::fileName(levelIndex);
    Files& files = Files::instance();
    const auto text = files.exists(name) ? Files::readPath(files.fullPath(name)) : std::nullopt;
    LevelFileData file;
    std::string parseFault;
    if (!text || !uiLevelFile::parse(*text, file, parseFault)) {
        fault = "the level file of level " + std::to_string(levelIndex + 1) + " cannot be loaded";
        return false;
    }
    level = levelOf(file);
    return true;
}

// The globals for audio and game data point into this object, so it must outlive every scene
// played with it.
struct LevelPlayer::State {
    Engine engine = Engine::Model;
    SilentAudio audio;  // long runs keep no call list
    uiData data;
    std::string writable;
    // The model's level last loaded.
    int levelIndex = -1;
    board::Level level;
};

uint64_t playSeed(uint64_t seed, int levelIndex, int play) {
    // Each part is added to a full mix of the parts before it, so that no two
    // runs share plays (an XOR of the parts made seeds 1, 2 and 3 play the same
    // games in another order).
    const auto mix = [](uint64_t v) { return SeededRandom(v).next64(); };
    return mix(mix(mix(seed) + static_cast<uint64_t>(levelIndex)) + static_cast<uint64_t>(play));
}

LevelPlayer::LevelPlayer(const std::string& extraResources, Engine engine)
    : state_(std::make_unique<State>()) {
    state_->engine = engine;
    Files& files = Files::instance();
    // Cleared first, so that paths set earlier in the process cannot supply a level file.
    files.clearSearchPaths();
    if (!extraResources.empty()) files.addSearchPath(extraResources);
    files.addSearchPath("res");
    // Anything the game would save goes into a folder of this player's own.
    char folder[] = "/tmp/zoppel-autoplay-XXXXXX";
    // mkdtemp writes the chosen name over the X's, which is why `folder` is an array and not a
    // pointer to a literal. If it fails, `writable` stays empty and the destructor has no folder
    // to remove.
    if (mkdtemp(folder)) {
        state_->writable = folder;
        files.setWritablePath(state_->writable + "/");
    }
    AudioEngine::setCurrent(&state_->audio);
    HostBridge::setCurrent(&HostBridge::recorder());
    uiData::instance = &state_->data;
}

LevelPlayer::~LevelPlayer() {
    // The scene goes first, while the audio, host and data its nodes may still use are in place.
    // The pointers are cleared next, before `state_` frees what they point to.
    Director::instance().reset();
    uiData::instance = nullptr;
    AudioEngine::setCurrent(nullptr);
    HostBridge::setCurrent(nullptr);
    if (!state_->writable.empty()) {
        // The overload with an error code is used so that a failed removal does not throw out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(state_->writable, ignored);
    }
}

// The order of the steps matters: the old scene goes, the static data is reset, the level is
// loaded, the generator is seeded, and only then is the new scene built.
std::unique_ptr<Table> LevelPlayer::sceneTable(int levelIndex, uint64_t seed, std::string& fault) {
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("zoppel-autoplay", {720, 1280}));
    uiData::resetStaticData();
    uiData::instance = &state_->data;
    HostBridge::recorder().clear();
    // As the level entry screen and the loading screen open a level.
    for (int& count : uiData::curBtToolNum) count = -1;
    if (!state_->data.loadZoppelMapData(levelIndex)) {
        fault = "the level file of level " + std::to_string(levelIndex + 1) + " cannot be loaded";
        return nullptr;
    }
    uiData::setCurMapID(levelIndex);
    uiData::setCurDifficut(0);
    // Seeding comes before the scene is created, so anything drawn while building it already
    // follows from `seed`.
    Tools::seedRandom(seed);
    director.runWithScene(LayerZoppel::createScene());
    LayerZoppel* level = runningLevel();
    if (!level) {
        fault = "the level scene of level " + std::to_string(levelIndex + 1) + " cannot be built";
        // Leaves no half-usable scene behind for the next call.
        director.reset();
        return nullptr;
    }
    return std::make_unique<SceneTable>(level);
}

bool LevelPlayer::play(int levelIndex, uint64_t seed, Policy policy, PlayResult& result, std::string& fault,
                       const SearchOptions& search) {
    result = PlayResult{};
    // Turned away before anything is loaded, which is why the scene call at the end passes no
    // search options.
    if (policy == Policy::Search && state_->engine != Engine::Model) {
        fault = "the search policy plays on the model only";
        return false;
    }
    if (state_->levelIndex != levelIndex) {
        // Marked as not loaded until the load succeeds. Playing index 4 twice reads the file once;
        // if index 5 then fails, the next play of 4 reads it again.
        state_->levelIndex = -1;
        if (!loadModelLevel(levelIndex, state_->level, fault)) return false;
        state_->levelIndex = levelIndex;
    }
    if (state_->engine == Engine::Model)
        return playModel(state_->level, levelIndex, seed, policy, result, fault, search);
    // The scene loads the level file for itself. `state_->level` is passed on only for the share
    // of goals met, and the director is reset when `table` goes out of scope.
    std::unique_ptr<Table> table = sceneTable(levelIndex, seed, fault);
    if (!table) return false;
    return playOn(*table, state_->level, levelIndex + 1, seed, policy, result, fault);
}

}  // namespace autoplay
