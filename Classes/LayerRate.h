#pragma once

#include <vector>

#include "LayerBase.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

/// The rating screen: a dimmed veil, two ways to close it ("Button_0",
/// "Button_1") and the rating button ("Button_2"), which hands over to the
/// host's store page and leaves the screen open. The caller places and adds it:
/// the settings panel and the win screen.
class LayerRate : public LayerBase {
public:
    static LayerRate* create();
    bool init() override;
    const char* kindName() const override { return "LayerRate"; }

    /// "Button_0": closes the screen at once.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// "Button_1" closes the screen, "Button_2" asks the host for its rating page.
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;

    std::vector<engine::RefPtr<engine::Button>> itemButtons;  // "Button_1", "Button_2"
};
