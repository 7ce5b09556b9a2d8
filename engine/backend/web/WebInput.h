#pragma once

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"

namespace engine {

/// The page's input in the engine's terms. Points come in canvas pixels (the
/// canvas holds the design area, 720 x 1280, however large the page shows it;
/// y down) and become design points through the director's view. The left
/// mouse button or the first finger on the canvas is the one finger; further
/// fingers are ignored until it lifts. The wheel turns what scrolls under the
/// pointer, Escape is the back key, and the page hidden (another tab, the
/// window minimised) sends the app to the background once, a touch in
/// progress being cancelled; shown again, it comes back once.
class WebInput {
public:
    /// Reports background and foreground to `app` (not owned; may be null).
    explicit WebInput(Application* app) : app_(app) {}

    /// A finger (or the left mouse button) went down; `finger` tells fingers
    /// apart (the mouse is -1).
    void fingerDown(long finger, Vec2 canvasPoint);
    void fingerMoved(long finger, Vec2 canvasPoint);
    void fingerUp(long finger, Vec2 canvasPoint);
    /// The browser took the finger away (a gesture of its own, a dialog).
    void fingerCancelled(long finger);
    /// The wheel turned by `notches` (y above 0: away from the user).
    void wheel(Vec2 canvasPoint, Vec2 notches);
    void backKey(bool pressed);
    /// Hidden: the app goes to the background and is told the player may be leaving.
    void pageHidden();
    void pageShown();
    /// The page is being closed or reloaded (its last word, visible or not).
    void pageClosing();

    bool inBackground() const { return background_; }
    bool touching() const { return touching_; }

private:
    Vec2 toDesign(Vec2 canvasPoint) const;
    Application* app_;
    bool touching_ = false;
    bool background_ = false;
    long finger_ = 0;
    Vec2 last_;
};

}  // namespace engine
