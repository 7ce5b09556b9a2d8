/*
 * Prepares a level before it is played: opening the dialog makes the level current, raises the
 * feature flags it unlocks, clears the won boosters and loads the level tables. `init(index)`
 * drives all of this and then fills the dialog, with `showGoals` reading the loaded tables or
 * `refuseLevel` shutting Play off. From there the player closes the dialog, opens the box, which
 * writes its prize into `uiData`, or presses Play, which goes on to the level scene. `uiData` is
 * what carries the results onward.
 */
#include "LayerLevelRequst.h"

#include <cstdlib>
#include <string>

#include "ADs.h"
#include "Booster.h"
#include "ElementKind.h"
#include "ScreenFlow.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/Tools.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"
#include "tools/uiLives.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {

constexpr const char* kLayout = "Scene_Level_Requst.csb";
constexpr int kBoxFromLevelIndex = 7;        // level 8
constexpr int kSkillBoxFromLevelIndex = 14;  // level 15
constexpr int kMostBoostersWon = 3;
// Goals 1 and 2 sit in the middle of the row, 3 and 4 outside them: with one
// or three goals the row moves this far right to stay centred.
constexpr float kOddGoalsShift = 60.0f;

// Starts `animation` in a loop on `node` and answers the timeline for later control. Null means
// the node or the file is missing, so a caller that keeps the result must test it.
Timeline* runTimeline(Node* node, const char* file, const char* animation) {
    if (!node) return nullptr;
    Timeline* timeline = Timeline::create(file);
    if (!timeline) return nullptr;
    node->runAction(timeline);
    timeline->play(animation, true);
    return timeline;
}

}  // namespace

LayerLevelRequst* LayerLevelRequst::create(int levelIndex) {
    return createObject<LayerLevelRequst>(levelIndex);
}

LayerBase* screen::levelEntry(int levelIndex) {
    return LayerLevelRequst::create(levelIndex);
}

bool LayerLevelRequst::init() {
    return LayerBase::init();
}

bool LayerLevelRequst::init(int index) {
    if (!init()) return false;
    levelIndex = index;
    // Has to be set before `switchFeaturesOn`, which compares `curMapID` with the unlock levels.
    uiData::curMapID = index;
    switchFeaturesOn();
    for (int& count : uiData::curBtToolNum) count = -1;  // no booster won for this entry yet

    if (!loadDialog(kLayout, 6.0f, 200)) return false;
    bindButton(rootNode, "Button_Close", [this](Node* s, int t) { menuCloseCallback(s, t); });
    playButton = bindButton(rootNode, "Button_Play", [this](Node* s, int t) { menuPlayCallback(s, t); });
    if (auto* number = Layout::child<AtlasLabel>(rootNode, "AtlasLabel_Lv")) {
        number->setText(std::to_string(levelIndex + 1));
    }

    boxNode = Layout::child(rootNode, "ProjectNode_Box");
    boxTimeline = runTimeline(boxNode, "Node_Box.csb", "animation0");
    // Bound on the box node and not on the root, because `bindButton` finds only direct children
    // of the parent it is given.
    if (boxNode) bindButton(boxNode, "Button_Ad", [this](Node* s, int t) { menuAdTextCallback(s, t); });
    boxButton = bindButton(rootNode, "Button_Box", [this](Node* s, int t) { menuBoxCallback(s, t); });
    toolNode = Layout::child(rootNode, "Node_Tool");
    if (toolNode) {
        uiTools::playTimeLineAni(toolNode, "Node_Click2.csb", true);
        // Hidden until `AniBoxExpEnd` puts the prize into it.
        toolNode->setVisible(false);
    }
    boxCover = Layout::child(rootNode, "ProjectNode_Box_Cover");
    runTimeline(boxCover, "Node_Box_Cover.csb", "animation0");
    const bool boxOn = uiData::isBoxOpen;
    // The box and its cover exclude each other. The flag was brought up to date earlier in this
    // `init`, so the first visit to index 7 already shows the box instead of the cover.
    if (boxNode) boxNode->setVisible(boxOn);
    if (boxButton) boxButton->setVisible(boxOn);
    if (boxCover) boxCover->setVisible(!boxOn);

    // The only place a level file is loaded: the level scene plays these tables.
    levelLoaded = uiData::getInstance()->loadZoppelMapData(levelIndex);
    // The goals come from the tables the load has just filled, so they are shown only after it
    // succeeded.
    if (levelLoaded) {
        showGoals();
    } else {
        refuseLevel();
    }
    uiTools::uiOpenEffect(rootNode, nullptr, 0.5f);
    return true;
}

// Each flag is raised once and saved only when it changes, so later visits write nothing here.
// Entering index 14 with both flags off raises both and saves twice; entering index 7 raises only
// the first.
void LayerLevelRequst::switchFeaturesOn() {
    if (!uiData::isBoxOpen && uiData::curMapID >= kBoxFromLevelIndex) {
        uiData::isBoxOpen = true;
        uiLives::saveMainFile();
    }
    if (!uiData::isBoxOpenInGame && uiData::curMapID >= kSkillBoxFromLevelIndex) {
        uiData::isBoxOpenInGame = true;
        uiLives::saveMainFile();
    }
}

void LayerLevelRequst::refuseLevel() {
    // The tables still hold the previous level: Play would start its board.
    engine::log("level entry: %s did not load; Play stays off", uiLevelFile::fileName(levelIndex).c_str());
    // Switches the button off visibly; `menuPlayCallback` tests `levelLoaded` as well, so Play has
    // no effect even if its callback runs.
    if (playButton) {
        playButton->setEnabled(false);
        playButton->setBright(false);
    }
    if (Node* row = Layout::child(rootNode, "Node_ui_task")) row->setVisible(false);
}

void LayerLevelRequst::showGoals() {
    Node* row = Layout::child(rootNode, "Node_ui_task");
    if (!row) return;
    uiData* data = uiData::getInstance();
    const int goals = data->getTaskNum();
    // With three goals every picture and number moves by 60, so one at x 100 lands at x 160; with
    // two or four goals nothing moves.
    const float shift = (goals == 1 || goals == 3) ? kOddGoalsShift : 0.0f;
    for (int k = 0; k < uiData::TASK_SLOTS; ++k) {
        const std::string n = std::to_string(k + 1);
        auto* picture = Layout::child<Sprite>(row, "Sprite_Task_" + n);
        auto* count = Layout::child<AtlasLabel>(row, "AtlasLabel_task_" + n);
        const auto slot = static_cast<size_t>(k);
        // The row has a fixed number of slots while the table may hold fewer entries; the size
        // test keeps the index inside it and uses a default `TaskData` beyond its end.
        const TaskData goal = slot < data->mapTaskData.size() ? data->mapTaskData[slot] : TaskData{};
        // Both are cast to `Node*` because the braced list needs a single type; either may be
        // null.
        for (Node* node : {static_cast<Node*>(picture), static_cast<Node*>(count)}) {
            if (node) node->setPosition(node->position().x + shift, node->position().y);
        }
        if (count) count->setText(std::to_string(goal.num));
        if (goal.id == GOAL_EMPTY) {
            if (picture) picture->setVisible(false);
            if (count) count->setVisible(false);
        } else if (picture) {
            // An element goal uses its id directly, so an element goal with id 3 reads
            // "elements2/element_ID_3.png". For other goals the id is first turned into an overlay
            // id, which names a file of the "element_Add_ID_" series.
            const std::string file =
                kind::isElementGoal(goal.id)
                    ? "elements2/element_ID_" + std::to_string(goal.id) + ".png"
                    : "elements2/element_Add_ID_" + std::to_string(kind::overlayOfGoal(goal.id)) + ".png";
            picture->setPicture(file);
        }
    }
}

// ---- buttons ----

void LayerLevelRequst::menuCloseCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    // The removal waits for the closing effect: `uiExitActionEnd` runs as its end callback.
    uiTools::uiExitEffect(rootNode, [this](Node* node) { uiExitActionEnd(node); });
}

void LayerLevelRequst::menuPlayCallback(Node*, int touchEventType) {
    // `buttonActs` stands first so that the click sound still plays when the level did not load.
    if (!buttonActs(touchEventType) || !levelLoaded) return;
    showGameRun(levelIndex, 0);
}

void LayerLevelRequst::menuBoxCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType) || !boxTimeline) return;
    boxTimeline->play("animation1", true);
    // The animation is started looping, so its last frame can come round again; `AniBoxExpEnd`
    // drops this callback on its first run to keep it to one prize.
    boxTimeline->setLastFrameCallback([this] { AniBoxExpEnd(); });
}

void LayerLevelRequst::menuAdTextCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    ScreenFlow::showBoosterInfo(this);
}

// ---- the level and the box ----

void LayerLevelRequst::showGameRun(int index, int difficulty) {
    uiData::setCurMapID(index);
    uiData::setCurDifficut(difficulty);
    ScreenFlow::go(ScreenFlow::Arrival::Level);
}

void LayerLevelRequst::AniBoxExpEnd() {
    if (boxTimeline) boxTimeline->clearLastFrameCallback();  // the reward is drawn once
    if (boxButton) boxButton->setVisible(false);
    if (boxNode) boxNode->setVisible(false);
    if (toolNode) toolNode->setVisible(true);

    // Indexes `BOOSTERS` below without a further check, so the draw has to stay under
    // `BOOSTER_KINDS`.
    wonToolId = Tools::getRandomInt(BOOSTER_KINDS);
    // The added 1 turns a draw of 0, 1 or 2 into 1, 2 or 3 boosters, so the box is never empty.
    wonToolNum = Tools::getRandomInt(kMostBoostersWon) + 1;
    // For the coming level only: the slot is not saved, and the next entry clears it.
    uiData::curBtToolID[1] = wonToolId;
    // Replaces the -1 that `init` wrote as "none won".
    uiData::curBtToolNum[1] = wonToolNum;

    if (toolNode) {
        if (auto* picture = Layout::child<Sprite>(toolNode, "Sprite_tool")) {
            picture->setPicture(BOOSTERS[wonToolId].picture);
        }
        if (auto* count = Layout::child<AtlasLabel>(toolNode, "AtlasLabel_num")) {
            count->setText("/" + std::to_string(wonToolNum));
        }
    }
    ShowDelayAds(0.5f);
}

void LayerLevelRequst::ShowDelayAds(float delay) {
    runAction(Sequence::create({Delay::create(delay), CallFunction::create([this] { ShowAds(); })}));
}

void LayerLevelRequst::ShowAds() {
    ADs::getInstance()->showFullAd("custom1");
}

void LayerLevelRequst::uiExitActionEnd(Node*) {
    removeFromParent(true);
}
