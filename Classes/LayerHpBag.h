#pragma once

#include <functional>
#include <vector>

#include "LayerBase.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Timeline;
}  // namespace engine

/// The lives refill over the map: a bag of lives. Tapping the bag opens it,
/// the screen goes, and a heart flies from the bag to the map's lives label,
/// where one life is added. It has no close button: the bag is the way back.
/// A full-screen ad "start" is asked for 0.6 s after it opens.
class LayerHpBag : public LayerBase {
public:
    static LayerHpBag* create();
    bool init() override;
    const char* kindName() const override { return "LayerHpBag"; }

    /// Click sound only: no control is wired to it.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// "Button_0", the bag: it opens.
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;
    /// "Button_Ad": the information dialog on top.
    void menuAdTextCallback(engine::Node* sender, int touchEventType);
    /// End of the opening: the heart flight starts from the bag and the screen goes.
    void EndActionExp();
    void ShowDelayAds(float delay);
    /// A full-screen ad "start".
    void ShowAds();

    /// Where the heart flies from the bag: set by the screen that opens this one
    /// (the map), called with the bag's position in that screen's coordinates.
    std::function<void(engine::Vec2 start)> heartFlight;

    std::vector<engine::RefPtr<engine::Button>> itemButtons;  // "Button_0"
    engine::Node* bagNode = nullptr;                          // "ProjectNode_bag"
    engine::Timeline* bagTimeline = nullptr;                  // of "Node_hp_bag_ani.csb": "stand", "exp"
};
