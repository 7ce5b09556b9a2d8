/*
 * Drives the game frame by frame: each step moves the clock, runs timers and actions, swaps in a
 * waiting scene, draws, and drains the autorelease pool. Scene changes asked for while a scene
 * runs wait in one slot until that point of the frame, so the old scene is not torn down under its
 * own callbacks. Fast-forwarding uses the same step with a longer time, covering stretches in
 * which no timer or action event falls.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine {

// Divides by the scale and flips y, as design points count up from the bottom. With a 360 x 640
// frame and a 720 x 1280 design the scale is 0.5, so pixel (90, 160) becomes (180, 960).
Vec2 View::windowToDesign(Vec2 pixel) const {
    const Vec2 s = scale();
    return {pixel.x / s.x, design_.height - pixel.y / s.y};
}

Vec2 View::scale() const {
    // Exact fit: each axis is stretched on its own.
    return {frame_.width / design_.width, frame_.height / design_.height};
}

Director& Director::instance() {
    static Director director;
    return director;
}

Director::Director() = default;

Director::~Director() {
    reset();
}

void Director::setView(View* view) {
    // The director owns its view and deletes the old one; without this test, setting the same view
    // again would leave a dangling pointer.
    if (view_ == view) return;
    delete view_;
    view_ = view;
}

View* Director::createView(const std::string& name) const {
    if (viewFactory_) return viewFactory_(name);
    return new View(name);
}

void Director::setDesignResolution(Size design, ResolutionPolicy policy) {
    if (!view_) view_ = new View("default");
    view_->setDesignResolution(design, policy);
}

Size Director::designSize() const {
    return view_ ? view_->designSize() : Size(720, 1280);
}

Size Director::windowSize() const {
    return view_ ? view_->frameSize() : designSize();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene: null scene refused");
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    switchTo(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene: null scene refused");
        return;
    }
    // The slot holds one scene, so a second call before the swap replaces the first.
    next_ = scene;
}

void Director::switchTo(Scene* scene) {
    // Holds the new scene while the old ones are let go.
    RefPtr<Scene> incoming(scene);
    if (auto* running = dynamic_cast<TransitionScene*>(running_.get()); running && !running->finished_) {
        // A new scene while a transition runs: the transition ends at once.
        finishTransition(running);
    }
    // Read only now, because finishing a transition above has made its incoming scene the running
    // one.
    RefPtr<Scene> old = running_;
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        // The old scene is handed over without onExit or cleanup; finishTransition does both once
        // the transition ends.
        transition->out_ = old;
        running_ = incoming;
        transition->started_ = now_;
        transition->onEnter();
        return;
    }
    running_ = incoming;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::finishTransition(TransitionScene* transition) {
    // Makes a repeated or late call harmless: only the running, unfinished transition can be
    // ended.
    if (running_.get() != transition || transition->finished_) return;
    // Replacing the running scene below may drop the last other reference to the transition, which
    // is still used afterwards.
    RefPtr<TransitionScene> keep(transition);
    transition->finished_ = true;
    RefPtr<Scene> in = transition->in_;
    RefPtr<Scene> out = transition->out_;
    running_ = in;
    transition->onExit();
    transition->cleanup();
    if (out) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
    }
    transition->in_.reset();
    transition->out_.reset();
    events_.setEnabled(true);
    if (in) in->onEnterTransitionDidFinish();
}

void Director::applyNextScene() {
    if (!next_) return;
    RefPtr<Scene> scene = next_;
    // Emptied before the switch, so that a scene asked for from an enter or exit hook stays queued
    // for the next frame instead of being wiped.
    next_.reset();
    switchTo(scene.get());
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(seconds > 0)) {
        log("setAnimationInterval: %f refused", seconds);
        return;
    }
    interval_ = seconds;
    frameTicks_ = frameLengthTicks(seconds);
}

bool Director::preloadPicture(const std::string& fullPath) {
    return canvas_ ? canvas_->preload(fullPath) : true;
}

void Director::stepFrame(double seconds) {
    stepFrameTicks(frameLengthTicks(seconds));
}

void Director::stepFrameTicks(Ticks dt) {
    if (!animating_) return;
    inFrame_ = true;
    ++frames_;
    ++passes_;
    // Time and frame counts go on while paused; only timers and actions stand still, and a waiting
    // scene is still swapped in.
    now_ += dt;
    if (!paused_) {
        scheduler_.tick(dt);
        actions_.tick(dt);
    }
    applyNextScene();
    if (canvas_ && running_ && !skipDrawing_) stills_.draw(*canvas_, *running_, designSize());
    inFrame_ = false;
    // Drained last, so autoreleased objects made during the frame live until its drawing is done.
    AutoreleasePool::drain();
}

void Director::advanceFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) stepFrameTicks(frameTicks_);
}

// A waiting scene must be swapped in by an ordinary frame, and per-frame work needs each frame on
// its own.
bool Director::canSkipFrames() const {
    return animating_ && !next_ && !scheduler_.hasPerFrameWork();
}

void Director::fastForwardFrames(int64_t frames) {
    while (frames > 0) {
        if (!animating_) return;
        if (canSkipFrames()) {
            const Ticks next =
                paused_ ? kNever : std::min(actions_.untilNextEvent(), scheduler_.untilNextTimer());
            // The event falls in the k-th frame from now; the k - 1 frames before it
            // change nothing but continuous state, which depends on time alone.
            const int64_t k =
                next == kNever ? frames + 1 : std::max<int64_t>(1, (next + frameTicks_ - 1) / frameTicks_);
            // A per-frame update that folds frames takes at most its fold in one
            // step; the last frame of the fold may be one of its own events.
            const int64_t fold = scheduler_.foldableFrames();
            // With an event 2.5 frames away k is 3, so at most 2 frames go in bulk and the third
            // is stepped alone; an event due now gives k = 1 and no skip.
            const int64_t skip = std::min({k - 1, frames, fold});
            if (skip > 0) {
                const Ticks dt = frameTicks_ * skip;
                // The step below counts one frame itself: for a skip of 9, 8 are added here, while
                // passes_ grows by just 1.
                frames_ += static_cast<uint64_t>(skip - 1);
                // One bulk step stands for `skip` frames; it is counted as them.
                skipDrawing_ = frames > skip;  // only the last frame needs drawing
                stepFrameTicks(dt);
                skipDrawing_ = false;
                frames -= skip;
                continue;
            }
        }
        stepFrameTicks(frameTicks_);
        --frames;
    }
}

void Director::fastForwardToNextEvent() {
    const Ticks next = std::min(actions_.untilNextEvent(), scheduler_.untilNextTimer());
    // Rounds up to whole frames so that the event is reached: 2.5 frames become 3. With nothing
    // pending, one frame is run.
    const int64_t frames = next == kNever ? 1 : std::max<int64_t>(1, (next + frameTicks_ - 1) / frameTicks_);
    fastForwardFrames(frames);
}

void Director::advanceSeconds(double seconds, bool fastForward) {
    // Rounds to the nearest frame: 0.5 s at 1/60 s a frame is 30 frames.
    const auto frames = static_cast<int64_t>(std::llround(seconds / interval_));
    if (fastForward) {
        fastForwardFrames(frames);
    } else {
        advanceFrames(frames);
    }
}

void Director::reset() {
    next_.reset();
    RefPtr<Scene> old = running_;
    // Cleared before the hooks run, so that during its own exit the scene is no longer the running
    // one.
    running_.reset();
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    stills_.forget();  // lets go of the scene's still subtrees with the scene
    old.reset();
    actions_.clear();
    scheduler_.clear();
    events_.clear();
    events_.setEnabled(true);
    // Objects freed by one drain may put others into the pool, so it is drained again until empty,
    // at most 8 times.
    for (int i = 0; i < 8 && AutoreleasePool::pending() > 0; ++i) AutoreleasePool::drain();
    paused_ = false;
    animating_ = true;
    depthTest_ = false;
    frames_ = 0;
    passes_ = 0;
    now_ = 0;
    interval_ = 1.0 / 60.0;
    frameTicks_ = frameLengthTicks(interval_);
    canvas_ = nullptr;
    skipDrawing_ = false;
    // Deletes the view; until another is set, designSize falls back to 720 x 1280.
    setView(nullptr);
    // A fresh start draws the same engine random numbers (particles) as the last one.
    sharedRandom().reseed(0);
}

}  // namespace engine
