#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"

namespace engine {
class Button;
}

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

    /// The z-order of a screen laid over another: above all of its own nodes.
    static constexpr int OVERLAY_Z = 9999;

protected:
    /// The black veil of a dialog: a colour layer of the window size, centred,
    /// scaled by `scale` (so it still covers the screen while the dialog's
    /// layout grows in) with the given opacity, added under everything else.
    void addDimLayer(float scale, uint8_t opacity);
    /// Sets a dialog up: its veil (`addDimLayer`), then its layout `file` as
    /// `rootNode` above it, the layout's own timeline looping first when
    /// `animate`. False when the layout cannot be read (the loader logs why).
    bool loadDialog(const std::string& file, float veilScale, uint8_t veilOpacity, bool animate = false);
    /// Loops the tap hint ("Node_Click2.csb") on the layout's "ProjectNode_click",
    /// when it has one.
    void playTapHint();

public:
    /// Binds the button `name`, a direct child of `parent`, to a callback that
    /// gets the widget's event number (began 0, moved 1, ended 2, cancelled 3).
    /// Answers the button, or null (logged) when the layout lacks it.
    static engine::Button* bindButton(engine::Node* parent, const std::string& name,
                                      std::function<void(engine::Node*, int)> callback);
    /// The button convention: the click sound when a touch begins; true when it
    /// ended inside the button, the moment to act.
    static bool buttonActs(int touchEventType);

    engine::Node* rootNode = nullptr;                // root of the screen's layout; not owned
    engine::TouchListener* touchListener = nullptr;  // the swallowing listener; not owned
};
