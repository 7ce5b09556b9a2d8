#pragma once

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Canvas.h"
#include "engine/core/Geometry.h"

namespace engine {

/// A canvas that draws nothing and counts the calls (for tests and tools).
class NullCanvas : public Canvas {
public:
    void drawPicture(const std::string&, const Rect&, Size, const Transform&, Color4) override { ++pictures; }
    void fillRect(Size, const Transform&, Color4) override { ++fills; }
    void pushClip(Size, const Transform&) override { ++clips; }
    void popClip() override {}
    long pictures = 0, fills = 0, clips = 0;
};

/// Runs an application without a window on the virtual clock: tests, tools and
/// the automatic player drive it frame by frame and feed it touches and keys.
/// Frames are not drawn (drawing changes nothing in the game; a screenshot
/// draws the scene itself) unless drawing every frame is asked for.
class HeadlessHost {
public:
    /// Takes the application object; `launch()` starts it.
    explicit HeadlessHost(std::unique_ptr<Application> app, Size windowSize = {720, 1280});
    /// Destroys the application object, then takes the director's scenes down.
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    /// Lets the application make its view (of the window size) and calls its
    /// launch; answers what it answered.
    bool launch();
    /// Runs frames of the animation interval.
    void frames(int64_t count);
    /// Runs the frames that fit in `seconds`, fast-forwarding when asked.
    void wait(double seconds, bool fastForward = false);
    /// Single touch phases at a design-space point.
    void touchBegan(Vec2 p);
    void touchMoved(Vec2 p);
    void touchEnded(Vec2 p);
    void touchCancelled(Vec2 p);
    /// A touch that begins and ends at a point.
    void tap(Vec2 p);
    /// A key pressed and released.
    void key(int keyCode);
    /// The app goes to the background / comes back.
    void background();
    void foreground();
    /// Ends the application as a process shutdown does (the object is destroyed).
    void quit();

    /// With `on`, every frame is drawn onto the null canvas, as a window would
    /// draw it (off at first).
    void setDrawEveryFrame(bool on);
    bool drawsEveryFrame() const { return drawEveryFrame_; }

    Application* app() const { return app_.get(); }
    /// The canvas frames are drawn onto while drawing every frame.
    NullCanvas& canvas() { return canvas_; }

private:
    std::unique_ptr<Application> app_;
    Size windowSize_;
    NullCanvas canvas_;
    bool drawEveryFrame_ = false;
};

}  // namespace engine
