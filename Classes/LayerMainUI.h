#pragma once

#include "LayerBase.h"

/// The main menu: a play button and a quit button; the back key saves and quits.
class LayerMainUI : public LayerBase {
public:
    static LayerMainUI* create();
    static engine::Scene* createScene();
    bool init() override;

    /// "Button_1": to the loading screen, which opens the map.
    void menuPlayCallback(engine::Node* sender, int touchEventType);
    /// "Button_2": asks the host to close the app, saving nothing.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// Back key released: records the exit time, saves, asks the host to quit.
    void onKeyReleased(int keyCode);

    const char* kindName() const override { return "LayerMainUI"; }
};
