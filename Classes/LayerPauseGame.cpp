/*
 * Shows the pause dialog over a level, with two buttons that resume play, one that leads towards
 * the map, and two sound switches. Both switches work the same way: change the flags in
 * `MusicHelper`, redraw both pictures from them, then pause or resume the music to match. Closing
 * plays an exit effect first, while leaving for the map removes the dialog at once.
 */
#include "LayerPauseGame.h"

#include <string>

#include "ScreenFlow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tools/MusicHelper.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Scene_Level_Pause.csb";
constexpr const char* kSoundOpen = "res/uiversion2/zant/btsoundopen.png";
constexpr const char* kSoundClose = "res/uiversion2/zant/btsoundclose.png";
constexpr const char* kMusicOpen = "res/uiversion2/zant/btmusicopen.png";
constexpr const char* kMusicClose = "res/uiversion2/zant/btmusicclose.png";

// A button the layout lacks is null and is skipped, so the other switch still works.
void showPicture(Button* button, const char* picture) {
    if (button) button->setNormalPicture(picture);
}

// After a switch: the music is heard exactly while its flag is on.
void applyMusicFlag(MusicHelper* music) {
    if (music->getm_bPlayMusic()) {
        music->resumeMusic();
    } else {
        music->pauseMusic();
    }
}
}  // namespace

LayerPauseGame* LayerPauseGame::create() {
    return createObject<LayerPauseGame>();
}

LayerBase* screen::pause() {
    return LayerPauseGame::create();
}

bool LayerPauseGame::init() {
    if (!LayerBase::init()) return false;
    if (!loadDialog(kLayout, 6.0f, 200)) return false;
    for (int i = 0; i < 3; ++i) {
        // An entry is added even when the button is missing, so the list has three places and
        // `menuItemsCallback` can use indexes 0 to 2 unchecked.
        menuButtons.emplace_back(bindButton(rootNode, "Button_" + std::to_string(i),
                                            [this](Node* s, int t) { menuItemsCallback(s, t); }));
    }
    soundButton = bindButton(rootNode, "Button_Sound", [this](Node* s, int t) { menuSoundCallback(s, t); });
    musicButton = bindButton(rootNode, "Button_Music", [this](Node* s, int t) { menuMusicCallback(s, t); });

    // The switches show the flags as they are; opening changes no flag.
    showSwitches();
    uiTools::uiOpenEffect(rootNode, nullptr, 0.5f);
    return true;
}

void LayerPauseGame::menuItemsCallback(Node* sender, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    if (sender == menuButtons[0].get() || sender == menuButtons[1].get()) {
        uiExitAction();
    } else if (sender == menuButtons[2].get()) {
        gotoMapScene();
    }
}

void LayerPauseGame::menuSoundCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    // The master switch: effects and music both follow it, and so do both pictures.
    MusicHelper* music = MusicHelper::shared();
    // The new state comes from the effects flag alone. With effects on and music off, a tap turns
    // both off; with effects off and music on, it turns both on.
    const bool on = !music->getm_bPlayEffect();
    music->setm_bPlayEffect(on);
    music->setm_bPlayMusic(on);
    showSwitches();
    applyMusicFlag(music);
}

void LayerPauseGame::menuMusicCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    MusicHelper* music = MusicHelper::shared();
    // Only the music flag changes here, so music can be off while effects stay on.
    music->setm_bPlayMusic(!music->getm_bPlayMusic());
    showSwitches();
    applyMusicFlag(music);
}

void LayerPauseGame::showSwitches() {
    const MusicHelper* music = MusicHelper::shared();
    showPicture(soundButton, music->getm_bPlayEffect() ? kSoundOpen : kSoundClose);
    showPicture(musicButton, music->getm_bPlayMusic() ? kMusicOpen : kMusicClose);
}

void LayerPauseGame::uiExitAction() {
    // Once closing, the buttons take no more touches (a second tap would close twice).
    for (auto& button : menuButtons) {
        if (button) button->setEnabled(false);
    }
    // The layer is removed from the effect's callback, because removing it now would take
    // `rootNode` away before the effect had played.
    uiTools::uiExitEffect(rootNode, [this](Node* node) { uiExitActionEnd(node); });
}

void LayerPauseGame::uiExitActionEnd(Node*) {
    removeFromParent(true);
}

void LayerPauseGame::gotoMapScene() {
    // The confirmation goes to the parent, not to this layer, so it outlives the dialog.
    // `parent()` has to be read before the removal below, which detaches the layer from it.
    ScreenFlow::showLeaveConfirmation(parent());
    removeFromParent(true);
}
