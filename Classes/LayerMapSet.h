#pragma once

#include "LayerBase.h"

/// The settings panel of the map: it slides in from the right edge and holds
/// the switches for sound effects and music and the button of the rating
/// screen. A tap anywhere no button takes closes it. It keeps no state of its
/// own and saves nothing.
class LayerMapSet : public LayerBase {
public:
    /// How far the panel slides in, and how long it takes.
    static constexpr float SLIDE = -479.0f;
    static constexpr float SLIDE_SECONDS = 0.3f;

    static LayerMapSet* create();
    bool init() override;
    /// A touch no button took: the panel closes.
    void onTouchEnded(const engine::Touch& touch) override;
    const char* kindName() const override { return "LayerMapSet"; }

    /// Slides back out and removes itself.
    void uiExitAction();
    void uiExitActionEnd(engine::Node* node);

    void menuSoundCallback(engine::Node* sender, int touchEventType);
    void menuMusicCallback(engine::Node* sender, int touchEventType);
    /// The rating screen, on the panel where the screen shows it whole.
    void menuRateCallback(engine::Node* sender, int touchEventType);
    /// "Button_Close".
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// Nothing is wired to it.
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;

private:
    void showSwitch(const char* button, const char* kind, bool on);
};
