#pragma once

#include <vector>

#include "LayerBase.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

/// The fail screen, opened over the level when the fail sequence starts.
/// Creating it takes a life, restarts the life countdown and saves; it offers
/// the map and a retry (the map then reopens the same level's entry).
class LayerFail : public LayerBase {
public:
    static LayerFail* create();
    bool init() override;

    /// "Button_Close": to the map.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// "Button_Play": try the level again, through the map's level entry.
    void menuTryAgainCallback(engine::Node* sender, int touchEventType);
    void gotoMapScene();
    void goToLoadingScene();
    /// After `seconds`, a full-screen ad with placement "passlevel".
    void ShowDelayAds(float seconds);
    void ShowAds();

    const char* kindName() const override { return "LayerFail"; }

    std::vector<engine::RefPtr<engine::Button>> menuButtons;  // stays empty
};
