// The skill box that charges during a level and grants one booster, and the
// end of a level: the head and the banner of a win, the fail, and the screens
// that follow.

#include <cstdint>
#include <limits>
#include <string>

#include "Booster.h"
#include "LayerZoppel/LayerZoppel.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Timeline.h"
#include "tools/Tools.h"
#include "tools/uiData.h"

using namespace engine;

namespace {

constexpr int kChargeEvery = 5;  // HUD refreshes per step of the skill box countdown
constexpr int kMostFromTheBox = 3;

}  // namespace

// ------------------------------------------------------------ the skill box

void LayerZoppel::updateSkillBox(int frames) {
    if (skillCharge <= 0) return;
    if (!uiData::isBoxOpenInGame) {
        if (skillBar) skillBar->setVisible(false);
        if (skillLabel) skillLabel->setVisible(false);
        return;
    }
    // One step on every HUD refresh whose number is a multiple of 5, also when
    // several refreshes come at once under fast-forward.
    const int steps = frameCount / kChargeEvery - (frameCount - frames) / kChargeEvery;
    for (int i = 0; i < steps && skillCharge > 0; ++i) {
        --skillCharge;
        if (skillCharge >= 1) continue;
        if (menuButtons.size() > 1 && menuButtons[1]) menuButtons[1]->setVisible(true);
        if (skillBar) skillBar->setVisible(false);
        if (skillLabel) skillLabel->setVisible(false);
        addSkillBox();
    }
}

int64_t LayerZoppel::skillBoxFoldFrames() const {
    if (skillCharge <= 0 || !uiData::isBoxOpenInGame) return std::numeric_limits<int32_t>::max();
    // Up to the refresh of the next step, which changes the bar and the label.
    return kChargeEvery - frameCount % kChargeEvery;
}

void LayerZoppel::addSkillBox() {
    if (boxNode) boxNode->setVisible(true);
    if (!boxTimeline) return;
    boxTimeline->play("open", false);
    boxTimeline->setLastFrameCallback([this]() { AniBoxOpenEnd(); });
}

void LayerZoppel::AniBoxOpenEnd() {
    if (!boxTimeline) return;
    boxTimeline->clearLastFrameCallback();
    boxTimeline->play("stand", true);
}

void LayerZoppel::openSkillBoxReward() {
    if (boxNode) boxNode->setVisible(false);
    // The id is drawn before the count.
    const int id = Tools::getRandomInt(BOOSTER_KINDS);
    const int count = Tools::getRandomInt(kMostFromTheBox) + 1;
    uiData::curBtToolID[0] = id;
    uiData::curBtToolNum[0] = count;
    // Its pressed and dimmed looks too: once used up, it still shows this booster.
    if (menuButtons.size() > 1) setBoosterPictures(menuButtons[1], id);
    ShowGoodAds(id, count);
}

// ------------------------------------------------------ the end of a level

void LayerZoppel::StartWinAni() {
    playSound("soundpop/win_happy.ogg");
    // A step alarm still showing would lie across the banner.
    if (stepAlarm && stepAlarm->parent() == this) stepAlarm->removeFromParent(true);
    stepAlarm = nullptr;
    if (headTimeline) headTimeline->play("win", true);
    if (winAniNode) winAniNode->setVisible(true);
    if (!winAniTimeline) {
        // Without its banner the win goes straight to its screen.
        EndOfWinAni();
        return;
    }
    winAniTimeline->playFrom(0, false);
    winAniTimeline->setLastFrameCallback([this]() { EndOfWinAni(); });
}

void LayerZoppel::EndOfWinAni() {
    if (winAniTimeline) winAniTimeline->clearLastFrameCallback();
    if (winAniNode) winAniNode->setVisible(false);
    showLayerWin();
}

void LayerZoppel::StartFailAni() {
    if (headTimeline) headTimeline->play("fail", false);
    showLayerFail();
}
