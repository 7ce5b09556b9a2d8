#pragma once

#include "LayerBase.h"

namespace engine {
class Timeline;
}

/// The leave confirmation: the player's lives with the one that leaving costs
/// (it beats, and breaks once the dialog has opened). Cancelling returns to
/// the level with nothing spent; confirming takes the life, saves and goes to
/// the map.
class LayerExit : public LayerBase {
public:
    static LayerExit* create();
    bool init() override;

    /// "Button_0": back to the level.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// "Button_1": one life less, saved, then to the map.
    void menuExitCallback(engine::Node* sender, int touchEventType);
    /// End of the opening effect: the heart at stake breaks.
    void uiOpenActionEnd(engine::Node* node);
    /// The loading screen to the map, with a cross-fade.
    void gotoMapScene();

    const char* kindName() const override { return "LayerExit"; }

    int hpShown = 5;                         // lives shown, from `uiData::HpNum` when built
    engine::Node* hpNode = nullptr;          // "ProjectNode_Hp"; not owned
    engine::Timeline* hpTimeline = nullptr;  // "Node_hp_ani.csb" on it; not owned
};
