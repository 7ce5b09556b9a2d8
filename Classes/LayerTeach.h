#pragma once

#include <vector>

#include "LayerBase.h"

namespace engine {
class Button;
}

/// A lesson of the first three levels: an animated explanation over a dark
/// veil that stays until the player taps its button. Nothing is stored: the
/// lesson comes again whenever one of those levels is played.
class LayerTeach : public LayerBase {
public:
    static LayerTeach* create(int lesson);
    bool init() override;
    bool init(int lesson);
    const char* kindName() const override { return "LayerTeach"; }

    bool onTouchBegan(const engine::Touch& touch) override;
    /// "Button_0" closes the lesson.
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;

    int lessonIndex = 0;
    std::vector<engine::Button*> menuButtons;  // the one button, "Button_0" of "Node_1"

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    LayerTeach() = default;
};
