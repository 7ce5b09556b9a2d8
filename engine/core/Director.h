#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ActionManager.h"
#include "engine/core/Events.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/StillLayers.h"
#include "engine/core/Time.h"

namespace engine {

class Canvas;
class Scene;
class TransitionScene;

/// How the design area is mapped onto the window.
enum class ResolutionPolicy {
    /// The whole design area is stretched to the window in both directions.
    ExactFit,
};

/// The platform's drawing surface: a window (or an offscreen surface) of a size
/// in pixels, showing the design area.
class View {
public:
    explicit View(std::string name, Size frameSize = {720, 1280})
        : name_(std::move(name)), frame_(frameSize) {}
    const std::string& name() const { return name_; }
    /// Window size in pixels.
    void setFrameSize(Size size) { frame_ = size; }
    Size frameSize() const { return frame_; }
    void setDesignResolution(Size design, ResolutionPolicy policy) {
        design_ = design;
        policy_ = policy;
    }
    Size designSize() const { return design_; }
    ResolutionPolicy policy() const { return policy_; }
    /// A window point (pixels, origin top left, y down) in design space (origin
    /// bottom left, y up).
    Vec2 windowToDesign(Vec2 pixel) const;
    /// Pixels per design point on each axis.
    Vec2 scale() const;

private:
    std::string name_;
    Size frame_;
    Size design_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

/// Runs the scenes: one running scene at a time, frame by frame on a clock the
/// backend supplies (a virtual one in the headless backend). Order of one frame:
/// per-frame updates, timers, actions, a pending scene change, drawing, and last
/// the release of the objects created during the frame that nothing kept.
class Director {
public:
    /// The one director.
    static Director& instance();

    // ---- surface ----
    /// Makes a platform view (a window on the desktop, a bare view headless).
    using ViewFactory = std::function<View*(const std::string& name)>;
    /// The platform view, or null before one was made. The director owns it.
    View* view() const { return view_; }
    /// Replaces the view (the old one is deleted).
    void setView(View* view);
    /// The backend tells how views are made; without a factory a bare 720 x 1280 view is made.
    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    /// Makes a platform view through the backend's factory (the director does not keep it).
    View* createView(const std::string& name) const;
    /// Sets the design resolution on the view.
    void setDesignResolution(Size design, ResolutionPolicy policy);
    /// The design area size (720 x 1280 unless set otherwise).
    Size designSize() const;
    /// Window size in pixels.
    Size windowSize() const;
    /// Drawing target of every frame; null draws nothing.
    void setCanvas(Canvas* canvas) {
        canvas_ = canvas;
        stills_.forget();
    }
    /// The pictures of still subtrees on the canvas (`Node::setStill`).
    const StillLayers& stillLayers() const { return stills_; }
    /// Reads picture file `fullPath` through the canvas frames are drawn on now,
    /// so that the frame that first shows it does not decode it. True without a
    /// canvas and on one that keeps no pictures (nothing is read then); false,
    /// logged once by the canvas, when the picture cannot be read.
    bool preloadPicture(const std::string& fullPath);
    /// Whether drawing uses a depth test (a flag only; nothing here draws in 3D).
    void setDepthTest(bool on) { depthTest_ = on; }
    bool depthTest() const { return depthTest_; }

    // ---- scenes ----
    /// Makes `scene` the running scene at once (the first scene).
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the end of the current (or next) frame's
    /// update phase. A null scene is refused with a log line.
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return running_.get(); }
    /// The scene waiting to replace the running one, or null.
    Scene* nextScene() const { return next_.get(); }

    // ---- time ----
    /// Stops actions and schedules (frames are still drawn).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Stops producing frames at all.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Length of one frame in seconds.
    void setAnimationInterval(double seconds);
    double animationInterval() const { return interval_; }
    Ticks frameTicks() const { return frameTicks_; }

    /// Runs one frame of length `seconds`; does nothing while animation is stopped.
    void stepFrame(double seconds);
    /// Runs one frame of length `dt` ticks.
    void stepFrameTicks(Ticks dt);
    /// Runs `frames` frames of the animation interval.
    void advanceFrames(int64_t frames);
    /// Runs the whole frames of the animation interval that fit in `seconds`
    /// (rounded to the nearest frame). With `fastForward`, stretches in which
    /// nothing can happen (no per-frame work, no timer firing, no action making a
    /// call or ending, no scene change) are crossed in one step; states and the
    /// order of callbacks are exactly those of stepping frame by frame.
    void advanceSeconds(double seconds, bool fastForward = false);
    /// Fast-forwards `frames` frames as `advanceSeconds` does.
    void fastForwardFrames(int64_t frames);
    /// Fast-forwards to the end of the frame of the next discrete event (a call,
    /// an action ending, a timer firing), at least one frame: the only moments at
    /// which a game's state can change, for a driver that looks at it between them.
    void fastForwardToNextEvent();
    /// Frames run so far.
    uint64_t frameCount() const { return frames_; }
    /// Update passes run so far: one per frame, or one per stretch crossed by fast-forward.
    uint64_t passCount() const { return passes_; }
    /// Virtual time run so far.
    Ticks now() const { return now_; }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    EventDispatcher& events() { return events_; }

    /// Takes everything down: the running and next scene, all schedules, actions
    /// and listeners, pending releases; animation on, not paused, the shared engine
    /// random generator back at seed 0. Used at shutdown and between tests.
    void reset();

    /// Called by a transition scene when its time is up.
    void finishTransition(TransitionScene* transition);

private:
    Director();
    ~Director();
    void applyNextScene();
    void switchTo(Scene* scene);
    bool canSkipFrames() const;

    View* view_ = nullptr;
    ViewFactory viewFactory_;
    Canvas* canvas_ = nullptr;
    bool skipDrawing_ = false;  // a fast-forward step that is not the last one drawn
    StillLayers stills_;        // the still subtrees' pictures on `canvas_`
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    double interval_ = 1.0 / 60.0;
    Ticks frameTicks_ = frameLengthTicks(1.0 / 60.0);
    uint64_t frames_ = 0;
    uint64_t passes_ = 0;
    Ticks now_ = 0;
    bool paused_ = false;
    bool animating_ = true;
    bool depthTest_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
