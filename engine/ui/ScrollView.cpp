/*
 * Scrolls an inner container behind a fixed view; the scroll offset is simply that container's
 * position. Touches arrive from the view's own listener or through the `childTouch` methods, and
 * both ways lead to `beginTouch`, `moveTouch` and `endTouch`. Each drag step moves the container
 * and records a sample; when the drag ends, `letGo` turns the samples into a velocity, builds a
 * path for each scrolling axis and runs one `ScrollMotion` over them. A new touch, a wheel turn or
 * `jumpTo` stops that motion first, so two sources do not set the position at once.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/ui/Panel.h"

namespace engine {
namespace {

// Motion constants, in points and seconds.
constexpr double kFriction = 2.5;               // inertia: velocity falls as exp(-kFriction * t)
constexpr double kStopVelocity = 15.0;          // a glide ends when it is slower than this
// Has to stay above `kStopVelocity`: the glide time is the logarithm of their ratio, which would
// be negative for a slower release. At exactly 30 the glide lasts ln(2) / 2.5, about 0.28 s.
constexpr double kMinReleaseVelocity = 30.0;    // slower releases do not glide
constexpr double kEdgeFriction = 14.0;          // past an edge the glide brakes this much harder
constexpr double kSpringBack = 0.3;             // seconds to return to an edge
constexpr Ticks kVelocityWindow = 100'000'000;  // the last 0.1 s of a drag give the release velocity

/// The motion of one axis after a release: a list of phases, each a function of
/// the time since the phase began.
class AxisPath {
public:
    /// Gliding from `from` at `velocity`, slowing down by `friction`, for `seconds`.
    void glide(double from, double velocity, double friction, double seconds) {
        phases_.push_back({Kind::Glide, seconds, from, velocity, friction, 0, false});
    }
    /// The same, ending exactly on `end` (where the glide meets an edge).
    void glideTo(double from, double velocity, double friction, double seconds, double end) {
        phases_.push_back({Kind::Glide, seconds, from, velocity, friction, end, true});
    }
    /// Easing out from `from` to `to` in `seconds`.
    void easeTo(double from, double to, double seconds) {
        phases_.push_back({Kind::Ease, seconds, from, 0, 0, to, true});
    }
    bool empty() const { return phases_.empty(); }
    double duration() const {
        double total = 0;
        for (const auto& p : phases_) total += p.seconds;
        return total;
    }
    // Walks the phases, taking each one's length off `t`. A time exactly on a border belongs to
    // the next phase, and a time past the last phase gives the end value. An empty path answers 0,
    // which is no real offset, so callers check `empty()` first.
    double valueAt(double t) const {
        for (const auto& p : phases_) {
            if (t < p.seconds) return p.valueAt(t);
            t -= p.seconds;
        }
        return endValue();
    }
    double endValue() const { return phases_.empty() ? 0 : phases_.back().endValue(); }

private:
    enum class Kind { Glide, Ease };
    struct Phase {
        Kind kind;
        double seconds;
        double from, velocity, friction, to;
        bool exactEnd;
        // A glide is the integral of a velocity that decays exponentially, so it can cover at most
        // velocity / friction: 1000 at friction 2.5 stays within 400. An ease is cubic and fast at
        // first: at half its time it has covered 1 - 0.125 = 0.875 of the way.
        double valueAt(double t) const {
            if (kind == Kind::Glide) return from + velocity / friction * (1 - std::exp(-friction * t));
            const double p = seconds > 0 ? t / seconds : 1;
            const double eased = 1 - (1 - p) * (1 - p) * (1 - p);
            return from + (to - from) * eased;
        }
        // With `exactEnd` the stored target is returned instead of the formula's result, so
        // rounding cannot leave the content slightly off an edge.
        double endValue() const { return exactEnd ? to : valueAt(seconds); }
    };
    std::vector<Phase> phases_;
};

/// Builds the path of one axis released at `from` with `velocity` inside the
/// bounds [low, high] (or outside them after a drag past an edge).
AxisPath releasePath(double from, double velocity, double low, double high, bool bounce, bool inertia,
                     double maxOvershoot) {
    AxisPath path;
    // A release outside the bounds springs back whatever the velocity and even with `bounce` and
    // `inertia` off. An empty path, as returned below for a slow release, means that the axis
    // stays where it is.
    if (from < low || from > high) {
        path.easeTo(from, from < low ? low : high, kSpringBack);
        return path;
    }
    if (!inertia || std::fabs(velocity) < kMinReleaseVelocity) return path;
    const double speed = std::fabs(velocity);
    // The time at which the velocity has decayed to `kStopVelocity`. Released at 600: ln(600 / 15)
    // / 2.5 is about 1.48 s, and the content travels (600 - 15) / 2.5 = 234.
    const double glideTime = std::log(speed / kStopVelocity) / kFriction;
    const double rest = from + velocity / kFriction * (1 - std::exp(-kFriction * glideTime));
    if (rest >= low && rest <= high) {
        path.glide(from, velocity, kFriction, glideTime);
        return path;
    }
    // The glide reaches an edge: find when, from from + v/k (1 - e^(-k t)) = edge.
    const double edge = rest > high ? high : low;
    // From -100 towards an edge at 0 with velocity 600: part = 100 * 2.5 / 600 = 0.417, so the
    // edge is met after -ln(0.583) / 2.5 = 0.216 s, still moving at 350. The lower limit of 1e-12
    // keeps the logarithm finite should rounding bring `part` up to 1.
    const double part = (edge - from) * kFriction / velocity;  // in [0, 1)
    const double hitTime = -std::log(std::max(1e-12, 1 - part)) / kFriction;
    path.glideTo(from, velocity, kFriction, hitTime, edge);
    if (!bounce) return path;
    double edgeVelocity = velocity * std::exp(-kFriction * hitTime);
    // Past the edge the glide brakes hard, at most `maxOvershoot` far, then eases back.
    edgeVelocity = std::clamp(edgeVelocity, -maxOvershoot * kEdgeFriction, maxOvershoot * kEdgeFriction);
    const double edgeSpeed = std::fabs(edgeVelocity);
    // A slower arrival simply stops on the edge; its overshoot time would be zero or negative.
    if (edgeSpeed > kStopVelocity) {
        const double overshootTime = std::log(edgeSpeed / kStopVelocity) / kEdgeFriction;
        path.glide(edge, edgeVelocity, kEdgeFriction, overshootTime);
        const double far =
            edge + edgeVelocity / kEdgeFriction * (1 - std::exp(-kEdgeFriction * overshootTime));
        path.easeTo(far, edge, kSpringBack);
    }
    return path;
}

/// The glide or spring-back of a scroll view's inner container: the offset is a
/// function of the time since release, and lands exactly on the path's end.
class ScrollMotion : public Action {
public:
    static ScrollMotion* create(AxisPath x, AxisPath y, Vec2 from) {
        auto* motion = new ScrollMotion(std::move(x), std::move(y), from);
        motion->autorelease();
        return motion;
    }
    void advanceTo(Ticks t) override {
        if (stopped_ || done_) return;
        elapsed_ = t;
        // The cast is unchecked, so this action may only be run on a `ScrollView`.
        auto* scroll = static_cast<ScrollView*>(target_);
        if (!scroll || !scroll->innerContainer()) return;
        // The last step sets the stored end instead of evaluating the paths, so a late frame
        // cannot carry the content too far.
        if (elapsed_ >= duration_) {
            done_ = true;
            scroll->innerContainer()->setPosition(end());
            return;
        }
        const double s = toSeconds(elapsed_);
        // Both axes share one clock. An axis without a path holds its release position, and one
        // whose path is shorter rests on its end value until the other finishes.
        const float px = x_.empty() ? from_.x : static_cast<float>(x_.valueAt(s));
        const float py = y_.empty() ? from_.y : static_cast<float>(y_.valueAt(s));
        scroll->innerContainer()->setPosition(px, py);
    }
    bool isDone() const override { return done_; }
    Ticks duration() const override { return duration_; }
    Ticks untilNextEvent() const override {
        return done_ ? kNever : std::max<Ticks>(0, duration_ - elapsed_);
    }
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }

private:
    ScrollMotion(AxisPath x, AxisPath y, Vec2 from) : x_(std::move(x)), y_(std::move(y)), from_(from) {
        // A path can last zero seconds, for example when the content is released on an edge,
        // moving outward, with bounce off; the duration is still kept at one tick or more.
        duration_ = std::max<Ticks>(1, toTicks(std::max(x_.duration(), y_.duration())));
    }
    Vec2 end() const {
        return {x_.empty() ? from_.x : static_cast<float>(x_.endValue()),
                y_.empty() ? from_.y : static_cast<float>(y_.endValue())};
    }
    AxisPath x_, y_;
    Vec2 from_;
    Ticks duration_ = 0;
    bool done_ = false;
};

}  // namespace

// Tests the point against every clipping scroll view and panel above `node`, but not against
// `node` itself, which callers hit-test on their own. Other kinds of ancestor are passed over, and
// a null node gives true.
bool insideClippingAncestors(const Node* node, Vec2 world) {
    for (const Node* p = node ? node->parent() : nullptr; p; p = p->parent()) {
        if (auto* scroll = dynamic_cast<const ScrollView*>(p)) {
            if (scroll->isClipping() && !scroll->hitTest(world)) return false;
        } else if (auto* panel = dynamic_cast<const Panel*>(p)) {
            if (panel->isClipping() && !panel->hitTest(world)) return false;
        }
    }
    return true;
}

ScrollView* ScrollView::create(Size viewSize, Size innerSize) {
    return createObject<ScrollView>(viewSize, innerSize);
}

ScrollView* ScrollView::create() {
    return createObject<ScrollView>();
}

// `inner_` and both listeners must exist before anything else is used, since the other methods
// reach through them without a check. The listeners are only created here; `onEnter` registers
// them.
bool ScrollView::init() {
    inner_ = Node::create();
    Node::addChild(inner_.get(), 0);
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onBegan = [this](const Touch& t) {
        if (!enabled_ || !isVisibleInTree() || !hitTest(t.location) ||
            !insideClippingAncestors(this, t.location)) {
            return false;
        }
        beginTouch(t);
        return true;
    };
    listener_->onMoved = [this](const Touch& t) { moveTouch(t); };
    // The lifting point counts as a last move, so a quick flick may cross the drag threshold only
    // here. A cancelled touch skips that move but still ends the drag through `letGo`.
    listener_->onEnded = [this](const Touch& t) {
        moveTouch(t);
        endTouch();
    };
    listener_->onCancelled = [this](const Touch&) { endTouch(); };
    wheelListener_ = WheelListener::create();
    wheelListener_->onWheel = [this](Vec2 point, Vec2 notches) { return wheel(point, notches); };
    return true;
}

bool ScrollView::init(Size viewSize, Size innerSize) {
    if (!init()) return false;
    setContentSize(viewSize);
    setInnerSize(innerSize);
    // Starts with the edges of greatest y lined up: a view 480 high over content 1200 high gives y
    // = -720, and -720 + 1200 = 480.
    inner_->setPosition(0, viewSize.height - innerSize.height);
    return true;
}

void ScrollView::setInnerSize(Size size) {
    inner_->setContentSize(size);
}

Size ScrollView::innerSize() const {
    return inner_->contentSize();
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
}

Vec2 ScrollView::offset() const {
    return inner_->position();
}

// Together with `maxOffset` this gives the allowed range, with low never above high, as
// `std::clamp` requires. View height 480 with content 1200 gives y from -720 to 0. With content
// 300 both limits are 180, which pins short content to the view's greatest y, while narrow content
// is pinned to x = 0.
Vec2 ScrollView::minOffset() const {
    const Size view = contentSize(), in = innerSize();
    return {std::min(0.0f, view.width - in.width), view.height - in.height};
}

Vec2 ScrollView::maxOffset() const {
    return {0.0f, std::max(0.0f, contentSize().height - innerSize().height)};
}

void ScrollView::jumpTo(Vec2 offset) {
    // A motion left running would overwrite the new position on its next step.
    stopMotion();
    const Vec2 low = minOffset(), high = maxOffset();
    inner_->setPosition(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

void ScrollView::stopMotion() {
    if (motion_) {
        stopAction(motion_.get());
        motion_.reset();
    }
}

bool ScrollView::isMoving() const {
    // `motion_` is kept after a glide has finished, so a non-null pointer alone does not mean
    // movement.
    return motion_ && !motion_->isDone() && !motion_->isStopped();
}

void ScrollView::visit(Canvas& canvas, const Transform& parentWorld, uint8_t parentOpacity,
                       Color3 parentColor) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(canvas, parentWorld, parentOpacity, parentColor);
        return;
    }
    canvas.pushClip(contentSize(), parentWorld * localTransform());
    Node::visit(canvas, parentWorld, parentOpacity, parentColor);
    canvas.popClip();
}

void ScrollView::onEnter() {
    Node::onEnter();
    EventDispatcher& events = Director::instance().events();
    // Removing first keeps each listener registered once, even if it was still registered on
    // entry.
    events.removeListener(listener_.get());
    events.addTouchListener(listener_.get(), this);
    events.removeListener(wheelListener_.get());
    events.addWheelListener(wheelListener_.get(), this);
}

void ScrollView::onExit() {
    Director::instance().events().removeListener(listener_.get());
    Director::instance().events().removeListener(wheelListener_.get());
    // The flags are cleared without `endTouch`, so leaving the scene during a drag starts no
    // glide, and later moves of that touch are ignored.
    touching_ = false;
    dragging_ = false;
    Node::onExit();
}

bool ScrollView::wheel(Vec2 worldPoint, Vec2 notches) {
    if (!enabled_ || !isVisibleInTree() || !hitTest(worldPoint) ||
        !insideClippingAncestors(this, worldPoint)) {
        return false;
    }
    if (touching_) return true;  // a finger holds the content
    Vec2 to = inner_->position();
    if (direction_ != Direction::Vertical) to.x -= notches.x * kWheelStep;
    if (direction_ != Direction::Horizontal) to.y -= notches.y * kWheelStep;
    // `jumpTo` clamps, so the wheel cannot pull past an edge, and it ends a running glide. The
    // turn counts as used even when the content is already at its limit and does not move.
    jumpTo(to);
    return true;
}

// ---- touches ----

void ScrollView::childTouchBegan(const Touch& touch) {
    // No hit or clipping test is made here, unlike in the view's own `onBegan`; the caller answers
    // for the touch being a valid one.
    if (!enabled_) return;
    beginTouch(touch);
}

bool ScrollView::childTouchMoved(const Touch& touch) {
    if (!touching_) return false;
    // Turns true with the move that reaches the drag threshold, which tells the caller that the
    // touch now scrolls.
    return moveTouch(touch);
}

void ScrollView::childTouchEnded(const Touch& touch) {
    if (!touching_) return;
    // A touch that has not become a drag is not moved at its end, so a tap on a child cannot turn
    // into scrolling as it lifts.
    if (dragging_) moveTouch(touch);
    endTouch();
}

void ScrollView::childTouchCancelled(const Touch&) {
    if (touching_) endTouch();
}

void ScrollView::beginTouch(const Touch& touch) {
    stopMotion();
    touching_ = true;
    dragging_ = false;
    // Points are kept in the view's own space, which does not shift as the content moves. The
    // sample taken below is the starting point for the release velocity.
    startLocal_ = lastLocal_ = toLocal(touch.location);
    samples_.clear();
    sample();
}

bool ScrollView::moveTouch(const Touch& touch) {
    if (!touching_) return false;
    const Vec2 local = toLocal(touch.location);
    if (!dragging_) {
        const Vec2 moved = local - startLocal_;
        float along = 0;
        switch (direction_) {
            case Direction::Vertical:
                along = std::fabs(moved.y);
                break;
            case Direction::Horizontal:
                along = std::fabs(moved.x);
                break;
            case Direction::Both:
                along = moved.length();
                break;
        }
        // `lastLocal_` still holds the starting point while this returns, so the first drag step
        // covers the whole distance moved so far and the content catches up with the finger.
        if (along < kDragThreshold) return false;
        dragging_ = true;
    }
    dragBy(local - lastLocal_);
    lastLocal_ = local;
    sample();
    return true;
}

void ScrollView::endTouch() {
    const bool wasDragging = dragging_;
    touching_ = false;
    dragging_ = false;
    if (wasDragging) letGo();
}

void ScrollView::dragBy(Vec2 delta) {
    const Vec2 low = minOffset(), high = maxOffset();
    const Size view = contentSize();
    // Moves one axis by `d`. With `hi` = 0 and bounce on, a step of 30 from -10 gives raw = 20,
    // and only the part past the edge is halved: 10. A further step of 30 starts past the edge and
    // is halved entirely: 25. For a view 480 long the content stops 240 past the edge.
    auto follow = [this](float now, float d, float lo, float hi, float extent) {
        const float raw = now + d;
        if (!bounce_) return std::clamp(raw, lo, hi);
        // Past an edge the content follows the finger at half speed, up to half the view.
        const float limit = extent * 0.5f;
        float next = raw;
        if (raw > hi) next = now >= hi ? now + d * 0.5f : hi + (raw - hi) * 0.5f;
        if (raw < lo) next = now <= lo ? now + d * 0.5f : lo + (raw - lo) * 0.5f;
        return std::clamp(next, lo - limit, hi + limit);
    };
    Vec2 p = inner_->position();
    if (direction_ != Direction::Vertical) p.x = follow(p.x, delta.x, low.x, high.x, view.width);
    if (direction_ != Direction::Horizontal) p.y = follow(p.y, delta.y, low.y, high.y, view.height);
    inner_->setPosition(p);
}

void ScrollView::sample() {
    samples_.push_back({Director::instance().now(), inner_->position()});
    // Drops the front sample while the one after it is also as old as the window, so a long drag
    // does not pile up samples and at least two remain for a velocity.
    const Ticks oldest = samples_.back().time - kVelocityWindow;
    while (samples_.size() > 2 && samples_[1].time <= oldest) samples_.erase(samples_.begin());
}

Vec2 ScrollView::releaseVelocity() const {
    if (samples_.size() < 2) return {};
    const Ticks now = Director::instance().now();
    const Sample& last = samples_.back();
    if (now - last.time > kVelocityWindow) return {};  // the finger rested before lifting
    const Sample* first = &samples_.front();
    // Finds the oldest sample still inside the window that ends at the last one. With samples at
    // 0, 40, 120 and 140 ms that is the one at 40; an offset change of 50 over those 100 ms gives
    // 500 per second.
    for (const Sample& s : samples_) {
        if (s.time >= last.time - kVelocityWindow) {
            first = &s;
            break;
        }
    }
    const double dt = toSeconds(last.time - first->time);
    // Reached when the newest sample is alone in the window, as after a rest with samples at 0 and
    // 500 ms, or when the samples share one time; it also avoids dividing by zero.
    if (dt <= 0) return {};
    return {static_cast<float>((last.offset.x - first->offset.x) / dt),
            static_cast<float>((last.offset.y - first->offset.y) / dt)};
}

void ScrollView::letGo() {
    const Vec2 v = releaseVelocity();
    const Vec2 from = inner_->position();
    const Vec2 low = minOffset(), high = maxOffset();
    const Size view = contentSize();
    AxisPath x, y;
    // An axis the view does not scroll keeps an empty path, and so stays at `from` during the
    // motion. The overshoot is limited to a quarter of the view's length on that axis.
    if (direction_ != Direction::Vertical) {
        x = releasePath(from.x, v.x, low.x, high.x, bounce_, inertia_, view.width * 0.25);
    }
    if (direction_ != Direction::Horizontal) {
        y = releasePath(from.y, v.y, low.y, high.y, bounce_, inertia_, view.height * 0.25);
    }
    samples_.clear();
    // With nothing to animate, `motion_` stays null, as `stopMotion` left it when the touch began.
    if (x.empty() && y.empty()) return;
    motion_ = ScrollMotion::create(std::move(x), std::move(y), from);
    runAction(motion_.get());
}

}  // namespace engine
