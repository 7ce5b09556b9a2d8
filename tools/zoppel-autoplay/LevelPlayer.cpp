#include "LevelPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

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

using namespace engine;

namespace autoplay {
namespace {

/// A level that has not ended after this much game time is a fault.
constexpr int64_t kFrameLimit = 60 * 60 * 20;

LayerZoppel* runningLevel() {
    Scene* scene = Director::instance().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* level = dynamic_cast<LayerZoppel*>(child.get())) return level;
    }
    return nullptr;
}

/// Where a player stands: looking at the board, waiting (the goal intro, a
/// lesson, a busy board), or done (the level has ended). `button` is a button
/// the player taps now: the lesson's, once the lesson has opened.
struct Gate {
    bool board = false;
    bool ended = false;
    Node* button = nullptr;
};

Gate gateOf(const LayerZoppel& level) {
    Gate gate;
    const LayerBase* top = nullptr;
    for (const auto& child : level.children()) {
        if (auto* overlay = dynamic_cast<const LayerBase*>(child.get())) top = overlay;
    }
    if (auto* lesson = dynamic_cast<const LayerTeach*>(top)) {
        const bool opened = lesson->rootNode && lesson->rootNode->scale() >= 0.999f;
        if (opened && !lesson->menuButtons.empty()) gate.button = lesson->menuButtons[0];
        return gate;
    }
    if (dynamic_cast<const LayerLevelTask*>(top)) return gate;
    // Past the intro and the lessons, a screen over the level comes with its end.
    gate.ended = level.isGameOver || top;
    gate.board = !gate.ended && level.takesTap();
    return gate;
}

/// Share of the goal counts met so far.
double goalCompletion() {
    int asked = 0, met = 0;
    const auto& tasks = uiData::getInstance()->mapTaskData;
    for (size_t i = 0; i < tasks.size() && i < uiData::TASK_SLOTS; ++i) {
        if (tasks[i].id == GOAL_EMPTY || tasks[i].num <= 0) continue;
        asked += tasks[i].num;
        met += tasks[i].num - std::max(0, uiData::curTaskNum[i]);
    }
    return asked ? static_cast<double>(met) / asked : 1.0;
}

}  // namespace

struct LevelPlayer::State {
    SilentAudio audio;  // long runs keep no call list
    uiData data;
    std::string writable;
};

uint64_t playSeed(uint64_t seed, int levelIndex, int play) {
    SeededRandom mix(seed ^ (static_cast<uint64_t>(levelIndex) << 32) ^ static_cast<uint64_t>(play));
    mix.next64();
    return mix.next64();
}

LevelPlayer::LevelPlayer(const std::string& extraResources) : state_(std::make_unique<State>()) {
    Files& files = Files::instance();
    files.clearSearchPaths();
    if (!extraResources.empty()) files.addSearchPath(extraResources);
    files.addSearchPath("res");
    // Anything the game would save goes into a folder of this player's own.
    char folder[] = "/tmp/zoppel-autoplay-XXXXXX";
    if (mkdtemp(folder)) {
        state_->writable = folder;
        files.setWritablePath(state_->writable + "/");
    }
    AudioEngine::setCurrent(&state_->audio);
    HostBridge::setCurrent(&HostBridge::recorder());
    uiData::instance = &state_->data;
}

LevelPlayer::~LevelPlayer() {
    Director::instance().reset();
    uiData::instance = nullptr;
    AudioEngine::setCurrent(nullptr);
    HostBridge::setCurrent(nullptr);
    if (!state_->writable.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(state_->writable, ignored);
    }
}

bool LevelPlayer::play(int levelIndex, uint64_t seed, Policy policy, PlayResult& result, std::string& fault) {
    result = PlayResult{};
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
        return false;
    }
    uiData::setCurMapID(levelIndex);
    uiData::setCurDifficut(0);
    Tools::seedRandom(seed);
    SeededRandom choices(seed ^ 0x5A17E5EEDull);
    director.runWithScene(LayerZoppel::createScene());
    LayerZoppel* board = runningLevel();
    if (!board) {
        fault = "the level scene of level " + std::to_string(levelIndex + 1) + " cannot be built";
        return false;
    }
    EventDispatcher& events = director.events();
    result.steps = uiData::curTaskMoveSteps;
    const uint64_t start = director.frameCount();
    bool looked = false;  // the board has taken taps for a whole frame
    for (;;) {
        if (director.frameCount() - start > kFrameLimit) {
            fault = "level " + std::to_string(levelIndex + 1) + " did not end within 20 minutes of play";
            return false;
        }
        const Gate gate = gateOf(*board);
        if (gate.button) {
            events.dispatchTap(gate.button->toWorld(
                {gate.button->contentSize().width / 2, gate.button->contentSize().height / 2}));
        }
        if (gate.ended) break;
        if (!gate.board) {
            looked = false;
            director.fastForwardToNextEvent();
            continue;
        }
        // The board has just settled: the turn loop decides win or fail in its
        // next frame, and a player's finger comes after that.
        if (!looked) {
            looked = true;
            director.advanceFrames(1);
            continue;
        }
        looked = false;
        const std::vector<Move> moves = acceptedMoves(*board);
        if (moves.empty()) {
            result.stuck = true;
            break;
        }
        const Move move = chooseMove(moves, policy, choices);
        const int stepsBefore = uiData::curTaskMoveSteps;
        events.dispatchTap(board->toWorld(board->cellCentre(move.row, move.col)));
        if (uiData::curTaskMoveSteps != stepsBefore - 1) {
            const ObjElement* e = board->elementAt(move.row, move.col);
            fault = "level " + std::to_string(levelIndex + 1) + ": the board refused the tap on row " +
                    std::to_string(move.row) + ", column " + std::to_string(move.col) + " (colour id " +
                    std::to_string(e->colorID) + ", add-id " + std::to_string(e->addID) +
                    (e->isChanging ? ", changing kind" : "") + ", worth " + std::to_string(move.clears) + ")";
            return false;
        }
        ++result.taps;
    }
    // The level scene's own decision (win before fail).
    result.won = board->isGameOver && board->checkGameWin();
    result.stepsLeft = uiData::curTaskMoveSteps;
    result.stars = result.won ? LayerZoppel::starsForSteps(result.stepsLeft) : 0;
    result.goalCompletion = goalCompletion();
    director.reset();
    return true;
}

}  // namespace autoplay
