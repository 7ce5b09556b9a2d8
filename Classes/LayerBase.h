#pragma once

#include "engine/core/Events.h"
#include "engine/core/Scene.h"

/// Base of every screen and dialog: a slot for the loaded layout and a touch
/// listener that claims and swallows every touch, so a screen laid over another
/// blocks all touches to what lies beneath. The widgets of its own layout sit
/// above it in the scene graph and get their touches first.
class LayerBase : public engine::Layer {
public:
    bool init() override;

    virtual bool onTouchBegan(const engine::Touch& touch);
    virtual void onTouchMoved(const engine::Touch& touch);
    virtual void onTouchEnded(const engine::Touch& touch);
    virtual void onTouchCancelled(const engine::Touch& touch);
    /// Button callbacks bound by subclasses; the base does nothing.
    virtual void menuCloseCallback(engine::Node* sender, int touchEventType);
    virtual void menuItemsCallback(engine::Node* sender, int touchEventType);

    const char* kindName() const override { return "LayerBase"; }

    engine::Node* rootNode = nullptr;                // root of the screen's layout; not owned
    engine::TouchListener* touchListener = nullptr;  // the swallowing listener; not owned
};
