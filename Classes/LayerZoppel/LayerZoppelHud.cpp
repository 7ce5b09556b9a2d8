// The level scene as a whole: its construction (background, HUD, board, goal
// intro), the per-frame turn loop that decides win and fail, the HUD refresh,
// the HUD buttons and the openers of the screens shown over the level.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ADs.h"
#include "Booster.h"
#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "ObjElementEffectExp.h"
#include "ObjToolsEffectExp.h"
#include "ScreenFlow.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Timeline.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {

constexpr int kHudZ = 1000;
constexpr int kHintFrames = 260;  // idle frames between two blinks of the hint
constexpr int kSkillSteps = 62;   // the skill box's full countdown

/// Booster slot j of the HUD is button j + 1.
constexpr int kBoosterSlots = 2;

}  // namespace

bool LayerZoppel::init() {
    if (!LayerBase::init()) return false;
    uiData::curScore = 0;
    loadBackground();
    loadHud();
    loadMap(uiData::curMapID);
    stepsLabel = Layout::child<AtlasLabel>(hudNode, "AtlasLabel_steps");
    setUpGoalPanel();
    // The HUD shows the level's steps and goals from its first drawn frame,
    // which comes before the scene's first update.
    updateShowData(0);
    ShowLayerTask();
    listEffectsToPreload();
    scheduleUpdate();
    return true;
}

void LayerZoppel::loadBackground() {
    const std::string file = "mapbg/Layer_mapbg_" + std::to_string(uiData::curMapID + 1) + ".csb";
    rootNode = Layout::load(file);
    if (!rootNode) return;
    addChild(rootNode, 0);
    rootNode->setStill(true);  // drawn once; the booster glow's showing makes it again
    toolBgPanel = Layout::child(rootNode, "Panel_tool_bg");
    if (toolBgPanel) toolBgPanel->setVisible(false);
}

void LayerZoppel::loadHud() {
    hudNode = Layout::load("Scene_Zoppel.csb");
    if (!hudNode) return;
    addChild(hudNode, kHudZ);
    // The plates under the HUD's counts do not change during a level: drawn
    // once (the skill bar's frame is not: it lies over the buttons drawn before it).
    for (const char* plate :
         {"Sprite_top_bar", "Sprite_level_plate", "Sprite_level_flag", "Sprite_steps_plate",
          "Sprite_steps_icon", "Sprite_progress_frame", "Sprite_bottom_plate"}) {
        if (Node* node = hudNode->childByName(plate)) node->setStill(true);
    }
    if (Node* goals = hudNode->childByName("Node_ui_task")) {
        if (Node* panel = goals->childByName("Sprite_goal_panel")) panel->setStill(true);
    }
    progressBar = Layout::child<LoadingBar>(hudNode, "LoadingBar_progress");
    if (progressBar) progressBar->setPercent(0);
    levelLabel = Layout::child<AtlasLabel>(hudNode, "AtlasLabel_lv_num");
    if (levelLabel) levelLabel->setText(std::to_string(uiData::curMapID + 1));
    headNode = Layout::child(hudNode, "ProjectNode_head_ani");
    if (headNode && (headTimeline = Timeline::create("Node_ui_Role.csb"))) {
        headNode->runAction(headTimeline);
        headTimeline->play("stand", true);
    }
    boxNode = Layout::child(hudNode, "ProjectNode_Box");
    if (boxNode) {
        boxNode->setVisible(false);
        if ((boxTimeline = Timeline::create("Node_Box_InGame.csb"))) boxNode->runAction(boxTimeline);
    }
    skillBar = Layout::child<LoadingBar>(hudNode, "LoadingBar_skill");
    if (skillBar) skillBar->setPercent(0);
    skillLabel = Layout::child<AtlasLabel>(hudNode, "AtlasLabel_skill");
    winAniNode = Layout::child(hudNode, "ProjectNode_win_Ani");
    if (winAniNode) {
        winAniNode->setVisible(false);
        winAniTimeline = uiTools::playTimeLineAni(winAniNode, "Node_Win_Ani.csb", true);
    }
    for (const char* name : {"ProjectNode_eff_1", "ProjectNode_eff_2"}) {
        Node* glow = Layout::child(hudNode, name);
        if (glow) {
            uiTools::playTimeLineAni(glow, "Node_skill_eff.csb", true);
            glow->setVisible(false);
        }
        toolEffectNodes.push_back(glow);
    }
    for (int i = 0; i < 3; ++i) {
        Button* button = bindButton(hudNode, "Button_" + std::to_string(i),
                                    [this](Node* sender, int type) { menuItemsCallback(sender, type); });
        menuButtons.push_back(button);
        if (i == 0) continue;
        toolCountLabels.push_back(button ? Layout::child<AtlasLabel>(button, "AtlasLabel_num") : nullptr);
        toolCountBoxes.push_back(button ? Layout::child(button, "Sprite_box") : nullptr);
    }
    if (Button* box = menuButtons[1]) {
        // The skill box's button waits hidden for the box; while the in-level
        // box is locked it is shown dimmed, out of use, for the whole level.
        box->setVisible(!uiData::isBoxOpenInGame);
        if (!uiData::isBoxOpenInGame) {
            box->setEnabled(false);
            box->setBright(false);
            setBoosterPictures(box, LOCKED_BOOSTER);
        }
    }
    if (Button* booster = menuButtons[2]) {
        // The button's own picture is always the booster of slot 1; without a
        // booster from the reward box it is dimmed, and its dimmed look is the
        // empty slot rather than a booster the player does not have.
        const bool empty = uiData::curBtToolNum[1] < 0;
        if (empty) {
            booster->setEnabled(false);
            booster->setBright(false);
        }
        setBoosterPictures(booster, uiData::curBtToolID[1], empty);
    }
}

void LayerZoppel::setBoosterPictures(Button* button, int id, bool empty) {
    if (!button) return;
    const std::string buttons = "pictures/ui/buttons/";
    if (id == LOCKED_BOOSTER) {
        const std::string locked = buttons + "booster_locked.png";
        button->setNormalPicture(locked);
        button->setPressedPicture(locked);
        button->setDisabledPicture(locked);
        return;
    }
    const Booster* b = booster::find(id);
    if (!b) return;
    button->setNormalPicture(b->button);
    // Pressed and dimmed, it still shows its own booster, unless the slot is empty.
    button->setPressedPicture(b->buttonPressed);
    button->setDisabledPicture(empty ? buttons + "booster_empty.png" : std::string(b->buttonDisabled));
}

// ------------------------------------------------------------ the turn loop

void LayerZoppel::update(float dt) {
    preloadNextEffect();
    // Fast-forward may hand over several frames at once (`updateFoldFrames`).
    const int frames =
        std::max(1, static_cast<int>(std::lround(dt / Director::instance().animationInterval())));
    if (!isBoardBusy && !isGameOver) {
        // The win comes first: a move that meets the last goal with the last
        // step wins. Either waits until nothing is falling or firing (asked
        // only then: it looks at every cell).
        const auto quiet = [this] { return isBoardSettled(); };
        if (checkGameWin()) {
            if (quiet()) {
                isGameOver = true;
                StartWinAni();
            }
        } else if (checkGameFail()) {
            if (quiet()) {
                isGameOver = true;
                StartFailAni();
            }
        } else if ((hintWaitFrames += frames) >= kHintFrames) {
            hintWaitFrames = 0;
            showWaitHintAction();
        }
    }
    updateShowData(frames);
}

int64_t LayerZoppel::updateFoldFrames() const {
    // Between two events of the board the loop only counts frames and sets the
    // HUD to what it already shows; what it decides on its own is the end of
    // the level (at once) and the blink of the hint (after 260 idle frames).
    int64_t fold = std::numeric_limits<int32_t>::max();
    if (!isBoardBusy && !isGameOver) {
        if (checkGameWin() || checkGameFail()) return 1;
        fold = kHintFrames - hintWaitFrames;
    }
    return std::max<int64_t>(1, std::min(fold, skillBoxFoldFrames()));
}

void LayerZoppel::updateShowData(int frames) {
    frameCount += frames;
    if (stepsLabel) stepsLabel->setText(std::to_string(uiData::curTaskMoveSteps));
    for (int i = 0; i < uiData::TASK_SLOTS && i < static_cast<int>(taskLabels.size()); ++i) {
        AtlasLabel* label = taskLabels[static_cast<size_t>(i)];
        if (!label) continue;
        label->setText(std::to_string(uiData::curTaskShowNum[i]));
        // Once only: the done mark takes the place of the count.
        if (uiData::curTaskShowNum[i] < 1 && label->isVisible()) {
            label->setVisible(false);
            if (Node* mark = taskOkMarks[static_cast<size_t>(i)]) mark->setVisible(true);
        }
    }
    if (progressBar) {
        const int percent = (uiData::curScore * 100) / (uiData::curMapID * 200 + 1000);
        progressBar->setPercent(static_cast<float>(std::min(100, percent)));
    }
    for (int slot = 0; slot < kBoosterSlots; ++slot) {
        Button* button = menuButtons.size() > static_cast<size_t>(slot + 1)
                             ? menuButtons[static_cast<size_t>(slot + 1)]
                             : nullptr;
        if (!button) continue;
        const int count = uiData::curBtToolNum[slot];
        AtlasLabel* label = toolCountLabels[static_cast<size_t>(slot)];
        Node* frame = toolCountBoxes[static_cast<size_t>(slot)];
        if (label) label->setText(std::to_string(count));
        const bool shown = count >= 0;
        if (label) label->setVisible(shown);
        if (frame) frame->setVisible(shown);
        // An empty skill-box slot takes the tap that opens the charged box; a
        // locked box's button stays out of use for the whole level.
        const bool boxSlot = slot == 0 && count == -1;
        button->setEnabled(count >= 1 || (boxSlot && uiData::isBoxOpenInGame));
    }
    if (skillBar) skillBar->setPercent(static_cast<float>(((kSkillSteps - skillCharge) * 100) / kSkillSteps));
    if (skillLabel) skillLabel->setText(std::to_string(skillCharge));
    updateSkillBox(frames);
}

// -------------------------------------------------------------- HUD buttons

void LayerZoppel::menuItemsCallback(Node* sender, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    const auto found = std::find(menuButtons.begin(), menuButtons.end(), sender);
    if (found == menuButtons.end()) return;
    switch (found - menuButtons.begin()) {
        case 0:
            showLayerPause();
            break;
        case 1:
            if (uiData::curBtToolNum[0] == -1) {
                openSkillBoxReward();
            } else {
                btToolLogic(0, uiData::curBtToolID[0]);
            }
            break;
        case 2:
            btToolLogic(1, uiData::curBtToolID[1]);
            break;
        default:
            break;
    }
}

// --------------------------------------------------- screens over the level

void LayerZoppel::ShowLayerTask() {
    ScreenFlow::showGoalIntro(this, uiData::curMapID);
}

void LayerZoppel::listEffectsToPreload() {
    std::vector<std::string> files;
    const auto add = [&files](const std::string& file) {
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    };
    // The layouts the scene is built of: pictures their timelines change to
    // (the mascot's faces, an element's tool preview) or nodes shown later.
    std::vector<const Node*> nodes{this};
    while (!nodes.empty()) {
        const Node* node = nodes.back();
        nodes.pop_back();
        if (const auto* layout = dynamic_cast<const LayoutNode*>(node)) add(layout->file());
        for (const auto& child : node->children()) nodes.push_back(child.get());
    }
    for (const auto& row : elementMap) {
        for (const ObjElement* e : row) {
            if (!e) continue;
            add(ObjElementEffectExp::layoutOf(e->colorID, ADD_NONE));
            add(ObjElementEffectExp::layoutOf(ELEMENT_BLANK, e->addID));
        }
    }
    for (int tool = ELEMENT_TOOL_ROW; tool <= ELEMENT_TOOL_CHANGE_LAST; ++tool) {
        add(ObjElementEffectExp::layoutOf(tool, ADD_NONE));
        if (kind::isColourTool(tool)) add(beamLayoutOf(tool));
    }
    for (int effect = 0;; ++effect) {
        const std::string file = ObjToolsEffectExp::layoutOf(effect);
        if (file.empty()) break;
        add(file);
    }
    add(GOAL_BURST_PARTICLES);
    add(NEW_TOOL_PARTICLES);
    // Read from the back: the first listed first.
    effectsToPreload.assign(files.rbegin(), files.rend());
}

void LayerZoppel::preloadNextEffect() {
    if (effectsToPreload.empty()) return;
    const std::string file = std::move(effectsToPreload.back());
    effectsToPreload.pop_back();
    const bool particles = file.size() > 6 && file.compare(file.size() - 6, 6, ".plist") == 0;
    if (particles) {
        ParticleSystem::preloadPicture(file);
    } else {
        Layout::preloadPictures(file);
    }
}

void LayerZoppel::preloadRemainingEffects() {
    while (!effectsToPreload.empty()) preloadNextEffect();
}

void LayerZoppel::showLayerPause() {
    // Once the level is won or lost its end screen is on the way: a leave
    // confirmation opened now would sit under it (and cost a life for nothing).
    if (isLevelDecided()) return;
    ScreenFlow::showPause(this);
}

int LayerZoppel::starsForSteps(int steps) {
    if (steps >= 6) return 3;
    if (steps >= 3) return 2;
    return 1;
}

void LayerZoppel::showLayerWin() {
    ScreenFlow::showWin(this, starsForSteps(uiData::curTaskMoveSteps), uiData::curScore);
}

void LayerZoppel::showLayerFail() {
    ScreenFlow::showFail(this);
}

void LayerZoppel::ShowGoodAds(int id, int num) {
    ScreenFlow::showBoosterGift(this, id, num);
    ShowDelayAds(0.5f);
}

void LayerZoppel::ShowDelayAds(float seconds) {
    runAction(Sequence::create({Delay::create(seconds), CallFunction::create([this]() { ShowAds(); })}));
}

void LayerZoppel::ShowAds() {
    ADs::getInstance()->showFullAd("customleft");
}

bool LayerZoppel::isCoveredByOverlay() const {
    for (const auto& child : children()) {
        if (dynamic_cast<const LayerBase*>(child.get())) return true;
    }
    return false;
}
