#pragma once

#include <vector>

#include "LayerBase.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class Timeline;
}

/// The win screen, opened over the level at the end of the win banner. Creating
/// it stores the level's best stars, opens the next level and saves both files;
/// it shows the best stars and offers the map, the next level and rating.
class LayerWin : public LayerBase {
public:
    /// `stars` 1 to 3; the score is not used.
    static LayerWin* create(int stars, int score);
    using LayerBase::init;
    bool init(int stars, int score);

    /// Button_0 to the map, Button_1 to the next level's entry, Button_2 rating.
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;
    void gotoMapScene();
    void goToLoadingScene();
    void showRateLayer();
    /// End of the star animation: the stars stay lit and twinkle.
    void NextWinStar();
    /// A full-screen ad, placement "passlevel".
    void ShowAds();

    const char* kindName() const override { return "LayerWin"; }

    std::vector<engine::RefPtr<engine::Button>> menuButtons;  // Button_0 to Button_2
    int shownStars = 0;                        // the level's best stars, which the screen shows
    int nextMapID = 0;                         // index of the next level
    engine::Timeline* starTimeline = nullptr;  // "Node_Win_Star.csb"; not owned
};
