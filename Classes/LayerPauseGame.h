#pragma once

#include <vector>

#include "LayerBase.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

/// The pause screen of a level: the sound and music switches, continue, and
/// leave (through the leave confirmation). The level is not halted under it.
class LayerPauseGame : public LayerBase {
public:
    static LayerPauseGame* create();
    bool init() override;

    /// Button_0 and Button_1 continue, Button_2 leaves.
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;
    /// "Button_Sound": the master switch, effects and music together.
    void menuSoundCallback(engine::Node* sender, int touchEventType);
    /// "Button_Music": music only.
    void menuMusicCallback(engine::Node* sender, int touchEventType);
    /// Each switch's picture from its flag, so that picture and flag always agree.
    void showSwitches();
    /// The closing effect, then `uiExitActionEnd` removes the overlay.
    void uiExitAction();
    void uiExitActionEnd(engine::Node* node);
    /// Opens the leave confirmation over the level and closes this overlay.
    void gotoMapScene();

    const char* kindName() const override { return "LayerPauseGame"; }

    std::vector<engine::RefPtr<engine::Button>> menuButtons;  // Button_0 to Button_2
    engine::Button* soundButton = nullptr;                    // "Button_Sound"; not owned
    engine::Button* musicButton = nullptr;                    // "Button_Music"; not owned
};
