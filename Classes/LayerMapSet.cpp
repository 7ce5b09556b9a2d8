/*
 * Shows the settings as a panel that slides by moving the whole layer: `init` runs it from x = 0
 * to x = -479, and `uiExitAction` runs it back and removes the layer at the end. The close button
 * and a touch on no button both lead to that exit. The switches flip flags held by `MusicHelper`
 * and choose their pictures from them.
 */
#include "LayerMapSet.h"

#include <string>

#include "ScreenFlow.h"
#include "engine/core/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tools/MusicHelper.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Layer_Map_Set.csb";
// The rating screen is placed so that the panel's slide is undone.
constexpr float kRateX = 480.0f;
}  // namespace

LayerMapSet* LayerMapSet::create() {
    return createObject<LayerMapSet>();
}

LayerBase* screen::settings() {
    return LayerMapSet::create();
}

bool LayerMapSet::init() {
    if (!LayerBase::init()) return false;
    if (!loadDialog(kLayout, 6.0f, 200)) return false;
    bindButton(rootNode, "Button_Close", [this](Node* s, int t) { menuCloseCallback(s, t); });
    bindButton(rootNode, "Button_Sound", [this](Node* s, int t) { menuSoundCallback(s, t); });
    bindButton(rootNode, "Button_Music", [this](Node* s, int t) { menuMusicCallback(s, t); });
    bindButton(rootNode, "Button_Rate", [this](Node* s, int t) { menuRateCallback(s, t); });

    MusicHelper* sound = MusicHelper::shared();
    const bool music = sound->getm_bPlayMusic();
    // Stores the value just read, so opening the panel does not flip the switch; the effects flag
    // below is treated alike.
    sound->setm_bPlayMusic(music);
    showSwitch("Button_Music", "music", music);
    const bool effects = sound->getm_bPlayEffect();
    sound->setm_bPlayEffect(effects);
    showSwitch("Button_Sound", "sound", effects);

    // The layout keeps the panel just outside the right edge; this brings it in.
    runAction(MoveTo::create(SLIDE_SECONDS, {SLIDE, 0}));
    return true;
}

void LayerMapSet::showSwitch(const char* button, const char* kind, bool on) {
    if (auto* b = Layout::child<Button>(rootNode, button)) {
        // The picture name is put together from its parts: "music" with `on` true gives
        // "enginemain/btmusicopen.png", "sound" with false gives "enginemain/btsoundclose.png".
        b->setNormalPicture(std::string("enginemain/bt") + kind + (on ? "open" : "close") + ".png");
    }
}

void LayerMapSet::onTouchEnded(const Touch&) {
    uiExitAction();
}

void LayerMapSet::uiExitAction() {
    // The removal is the second step of the sequence, so the panel stays alive until it has slid
    // out.
    runAction(Sequence::create({MoveTo::create(SLIDE_SECONDS, {0, 0}),
                                CallFunction::withNode([this](Node* node) { uiExitActionEnd(node); })}));
}

void LayerMapSet::uiExitActionEnd(Node*) {
    removeFromParent(true);
}

void LayerMapSet::menuSoundCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    MusicHelper* sound = MusicHelper::shared();
    sound->setm_bPlayEffect(!sound->getm_bPlayEffect());
    // The flag is read back after the change, so the picture shows what `MusicHelper` holds.
    showSwitch("Button_Sound", "sound", sound->getm_bPlayEffect());
}

void LayerMapSet::menuMusicCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    MusicHelper* sound = MusicHelper::shared();
    sound->setm_bPlayMusic(!sound->getm_bPlayMusic());
    const bool on = sound->getm_bPlayMusic();
    showSwitch("Button_Music", "music", on);
    // A track may already be playing, so the flag alone is not enough: it is resumed or paused at
    // once.
    if (on) {
        sound->resumeMusic();
    } else {
        sound->pauseMusic();
    }
}

void LayerMapSet::menuRateCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    // The layer rests at x = -479, so 480 brings the rating screen to x = 1. A null result means
    // there is nothing to place.
    if (LayerBase* rate = ScreenFlow::showRating(this)) rate->setPosition(kRateX, 0);
}

void LayerMapSet::menuCloseCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    uiExitAction();
}

void LayerMapSet::menuItemsCallback(Node*, int) {}
