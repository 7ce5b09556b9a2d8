/*
 * Charges a life, then builds the fail dialog and leaves by one of two routes. The steps in `init`
 * run in order: the life and the sound come before the layout, the buttons are bound on the loaded
 * root, and the delayed ad is set up last. Both buttons end in `ScreenFlow::go` and differ only in
 * the arrival they pass.
 */
#include "LayerFail.h"

#include "ADs.h"
#include "ScreenFlow.h"
#include "engine/core/Actions.h"
#include "engine/ui/Layout.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"
#include "tools/uiLives.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Scene_Level_Fail.csb";
constexpr int kFirstAdLevel = 5;
}  // namespace

LayerFail* LayerFail::create() {
    return createObject<LayerFail>();
}

LayerBase* screen::fail() {
    return LayerFail::create();
}

bool LayerFail::init() {
    if (!LayerBase::init()) return false;
    // The life is taken and saved when the screen is created, whatever the player does next.
    uiLives::loseLife();
    MusicHelper::shared()->playEffect("soundpop/hover.ogg", false);

    if (!loadDialog(kLayout, 6.0f, 180, true)) return false;
    playTapHint();
    bindButton(rootNode, "Button_Close", [this](Node* s, int t) { menuCloseCallback(s, t); });
    bindButton(rootNode, "Button_Play", [this](Node* s, int t) { menuTryAgainCallback(s, t); });
    uiTools::uiOpenEffect(rootNode, nullptr, 0.5f);

    // `curMapID` counts from 0, so 5 is the sixth level. The box flag covers replays: with the box
    // already open, failing at index 2 still asks for the ad, while without it indexes 0 to 4 stay
    // free of ads.
    if (uiData::curMapID >= kFirstAdLevel || uiData::isBoxOpen) ShowDelayAds(0.5f);
    return true;
}

void LayerFail::menuCloseCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    gotoMapScene();
}

void LayerFail::menuTryAgainCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    goToLoadingScene();
}

void LayerFail::gotoMapScene() {
    ScreenFlow::go(ScreenFlow::Arrival::MapAfterLevel);
}

void LayerFail::goToLoadingScene() {
    ScreenFlow::go(ScreenFlow::Arrival::LevelEntryAfterLevel);
}

void LayerFail::ShowDelayAds(float seconds) {
    runAction(Sequence::create({Delay::create(seconds), CallFunction::create([this] { ShowAds(); })}));
}

void LayerFail::ShowAds() {
    ADs::getInstance()->showFullAd("passlevel");
}
