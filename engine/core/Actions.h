#pragma once

#include <functional>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

/// Moves the node to a position.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(double seconds, Vec2 to);
    void start(Node* target) override;
    void update(float p) override;

protected:
    MoveTo(double seconds, Vec2 to) : IntervalAction(seconds), to_(to) {}
    Vec2 from_, to_;
};

/// Moves the node by an offset from where it is at the start.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(double seconds, Vec2 delta);
    void start(Node* target) override;

private:
    MoveBy(double seconds, Vec2 delta) : MoveTo(seconds, {}), delta_(delta) {}
    Vec2 delta_;
};

/// Moves along a cubic Bézier curve from the start position through two control
/// points to an end point (all absolute, or offsets from the start for `by`).
class BezierMove : public IntervalAction {
public:
    static BezierMove* to(double seconds, Vec2 control1, Vec2 control2, Vec2 end);
    static BezierMove* by(double seconds, Vec2 control1, Vec2 control2, Vec2 end);
    void start(Node* target) override;
    void update(float p) override;

private:
    BezierMove(double seconds, Vec2 c1, Vec2 c2, Vec2 end, bool relative)
        : IntervalAction(seconds), c1_(c1), c2_(c2), end_(end), relative_(relative) {}
    Vec2 from_, c1_, c2_, end_;
    bool relative_;
};

/// Moves through a list of points given as offsets from the start position on a
/// cardinal spline of the given tension (0 is a Catmull-Rom curve, 1 straight
/// lines). A closed path returns to its first point.
class SplineMove : public IntervalAction {
public:
    static SplineMove* create(double seconds, std::vector<Vec2> offsets, float tension, bool closed = false);
    void start(Node* target) override;
    void update(float p) override;

private:
    SplineMove(double seconds, std::vector<Vec2> offsets, float tension, bool closed)
        : IntervalAction(seconds), offsets_(std::move(offsets)), tension_(tension), closed_(closed) {}
    Vec2 pointAt(int index) const;
    Vec2 from_;
    std::vector<Vec2> offsets_;
    float tension_;
    bool closed_;
};

/// Scales the node to given factors (or by factors of its start scale).
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(double seconds, float scale);
    static ScaleTo* create(double seconds, float sx, float sy);
    static ScaleTo* by(double seconds, float sx, float sy);
    void start(Node* target) override;
    void update(float p) override;

private:
    ScaleTo(double seconds, float sx, float sy, bool relative)
        : IntervalAction(seconds), toX_(sx), toY_(sy), relative_(relative) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_, endX_ = 1, endY_ = 1;
    bool relative_;
};

/// Rotates the node to an angle (or by an angle), degrees clockwise.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(double seconds, float degrees);
    static RotateTo* by(double seconds, float degrees);
    void start(Node* target) override;
    void update(float p) override;

private:
    RotateTo(double seconds, float degrees, bool relative)
        : IntervalAction(seconds), angle_(degrees), relative_(relative) {}
    float from_ = 0, angle_, end_ = 0;
    bool relative_;
};

/// Changes the node's opacity to a value.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(double seconds, uint8_t opacity);
    /// Fades to fully opaque.
    static FadeTo* in(double seconds) { return create(seconds, 255); }
    /// Fades to fully transparent.
    static FadeTo* out(double seconds) { return create(seconds, 0); }
    void start(Node* target) override;
    void update(float p) override;

private:
    FadeTo(double seconds, uint8_t opacity) : IntervalAction(seconds), to_(opacity) {}
    uint8_t from_ = 255, to_;
};

/// Waits.
class Delay : public IntervalAction {
public:
    static Delay* create(double seconds);
    void update(float) override {}

private:
    explicit Delay(double seconds) : IntervalAction(seconds) {}
};

/// An action that happens at once when reached.
class InstantAction : public Action {
public:
    void start(Node* target) override;
    void advanceTo(Ticks t) override;
    bool isDone() const override { return done_; }
    Ticks duration() const override { return 0; }
    Ticks untilNextEvent() const override { return done_ ? kNever : 0; }

protected:
    InstantAction() = default;
    /// The effect.
    virtual void perform() = 0;
    bool done_ = false;
};

/// Calls a function (optionally with the node).
class CallFunction : public InstantAction {
public:
    static CallFunction* create(std::function<void()> fn);
    static CallFunction* withNode(std::function<void(Node*)> fn);

protected:
    void perform() override;

private:
    CallFunction() = default;
    std::function<void()> fn_;
    std::function<void(Node*)> nodeFn_;
};

/// Removes the node from its parent (with clean-up by default).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);

protected:
    void perform() override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

/// Shows or hides the node.
class SetVisible : public InstantAction {
public:
    static SetVisible* show();
    static SetVisible* hide();

protected:
    void perform() override;

private:
    explicit SetVisible(bool visible) : visible_(visible) {}
    bool visible_;
};

/// Runs actions one after the other.
class Sequence : public Action {
public:
    /// Null entries are skipped; an empty list makes an action that is done at once.
    static Sequence* create(std::vector<Action*> actions);
    void start(Node* target) override;
    void stop() override;
    void advanceTo(Ticks t) override;
    bool isDone() const override { return current_ >= parts_.size(); }
    Ticks duration() const override { return total_; }
    Ticks untilNextEvent() const override;

private:
    Sequence() = default;
    std::vector<RefPtr<Action>> parts_;
    std::vector<Ticks> starts_;
    Ticks total_ = 0;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs actions at the same time; done when the longest is done.
class Spawn : public Action {
public:
    static Spawn* create(std::vector<Action*> actions);
    void start(Node* target) override;
    void stop() override;
    void advanceTo(Ticks t) override;
    bool isDone() const override;
    Ticks duration() const override { return total_; }
    Ticks untilNextEvent() const override;

private:
    Spawn() = default;
    std::vector<RefPtr<Action>> parts_;
    std::vector<bool> finished_;
    Ticks total_ = 0;
};

/// Runs an action a number of times, or for ever.
class Repeat : public Action {
public:
    static Repeat* create(Action* action, int times);
    static Repeat* forever(Action* action);
    void start(Node* target) override;
    void stop() override;
    void advanceTo(Ticks t) override;
    bool isDone() const override;
    Ticks duration() const override;
    Ticks untilNextEvent() const override;

private:
    Repeat() = default;
    RefPtr<Action> inner_;
    int times_ = 1;  // -1: for ever
    int loop_ = 0;
    bool innerStarted_ = false;
};

/// Easing curves: maps progress p in [0, 1] to an eased progress.
enum class Easing {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    RateIn,
    RateOut,
    RateInOut,
};

/// The eased progress of `p` (`parameter` is the rate of the rate curves and the
/// period of the elastic ones; 0 picks the usual default).
float ease(Easing curve, float p, float parameter = 0);

/// Runs an interval action with eased progress.
class Eased : public IntervalAction {
public:
    static Eased* create(IntervalAction* action, Easing curve, float parameter = 0);
    void start(Node* target) override;
    void stop() override;
    void update(float p) override;

private:
    Eased(IntervalAction* action, Easing curve, float parameter);
    RefPtr<IntervalAction> inner_;
    Easing curve_;
    float parameter_;
};

}  // namespace engine
