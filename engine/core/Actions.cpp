/*
 * Implements the tweens, instant effects, containers and easing curves that change a node over
 * time. A tween records the node's state in `start` and computes each value from it in
 * `update(p)`, so no error adds up over frames, and p = 1 sets the exact end value. The containers
 * turn their own local time into that of their parts, and bring a part to its exact length before
 * leaving it. They hold parts through `RefPtr`, while the factories autorelease what they return.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

float lerp(float a, float b, float p) {
    return a + (b - a) * p;
}

Vec2 lerp(Vec2 a, Vec2 b, float p) {
    return {lerp(a.x, b.x, p), lerp(a.y, b.y, p)};
}

// Four parabolas of equal steepness with low points at 0, 0.75, 0.9375 and 0.984375, shifted so
// that neighbours meet at 1. At p = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75 =
// 1.
float bounceOut(float p) {
    if (p < 1 / 2.75f) return 7.5625f * p * p;
    if (p < 2 / 2.75f) {
        p -= 1.5f / 2.75f;
        return 7.5625f * p * p + 0.75f;
    }
    if (p < 2.5f / 2.75f) {
        p -= 2.25f / 2.75f;
        return 7.5625f * p * p + 0.9375f;
    }
    p -= 2.625f / 2.75f;
    return 7.5625f * p * p + 0.984375f;
}

// p to a power; the whole powers the layouts use are multiplied out.
float ratePower(float p, float rate) {
    if (rate == 2.0f) return p * p;
    if (rate == 3.0f) return p * p * p;
    if (rate == 4.0f) return (p * p) * (p * p);
    return std::pow(p, rate);
}

// A sine wave around 1 whose swing shrinks as 2^(-10p), so the result overshoots 1 on the way. The
// quarter-period shift makes the sine -1 at p = 0, where the curve therefore starts at 0.
float elasticOut(float p, float period) {
    if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
    const float s = period / 4;
    return std::pow(2.0f, -10 * p) * std::sin((p - s) * 2 * kPi / period) + 1;
}

// The mirror of `elasticOut`, equal to 1 - elasticOut(1 - p): the swing grows towards the end and
// dips below 0.
float elasticIn(float p, float period) {
    if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
    const float s = period / 4;
    const float q = p - 1;
    return -std::pow(2.0f, 10 * q) * std::sin((q - s) * 2 * kPi / period);
}

}  // namespace

// ---- easing ----

float ease(Easing curve, float p, float parameter) {
    constexpr float kBack = 1.70158f;
    switch (curve) {
        case Easing::Linear:
            return p;
        case Easing::SineIn:
            return 1 - std::cos(p * kPi / 2);
        case Easing::SineOut:
            return std::sin(p * kPi / 2);
        case Easing::SineInOut:
            return -0.5f * (std::cos(kPi * p) - 1);
        case Easing::ExponentialIn:
            // The power is still about 0.001 at p = 0, so the exact 0 is returned separately.
            return p <= 0 ? 0 : std::pow(2.0f, 10 * (p - 1));
        case Easing::ExponentialOut:
            return p >= 1 ? 1 : 1 - std::pow(2.0f, -10 * p);
        case Easing::ExponentialInOut:
            if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
            return p < 0.5f ? 0.5f * std::pow(2.0f, 10 * (2 * p - 1))
                            : 0.5f * (2 - std::pow(2.0f, -10 * (2 * p - 1)));
        case Easing::BackIn:
            // Negative until p passes about 0.63 (1.70158 / 2.70158), so the effect first runs
            // backward.
            return p >= 1 ? 1 : p * p * ((kBack + 1) * p - kBack);
        case Easing::BackOut: {
            if (p >= 1) return 1;
            const float q = p - 1;
            return q * q * ((kBack + 1) * q + kBack) + 1;
        }
        case Easing::BackInOut: {
            if (p >= 1) return 1;
            const float s = kBack * 1.525f;
            float q = p * 2;
            if (q < 1) return 0.5f * q * q * ((s + 1) * q - s);
            q -= 2;
            return 0.5f * (q * q * ((s + 1) * q + s) + 2);
        }
        case Easing::ElasticIn:
            return elasticIn(p, parameter > 0 ? parameter : 0.3f);
        case Easing::ElasticOut:
            return elasticOut(p, parameter > 0 ? parameter : 0.3f);
        case Easing::ElasticInOut: {
            const float period = parameter > 0 ? parameter : 0.45f;
            if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
            // Both halves meet at p = 0.5, where the second gives 0.5 * elasticOut(0) + 0.5 = 0.5.
            return p < 0.5f ? 0.5f * elasticIn(2 * p, period) : 0.5f * elasticOut(2 * p - 1, period) + 0.5f;
        }
        case Easing::BounceIn:
            return p >= 1 ? 1 : 1 - bounceOut(1 - p);
        case Easing::BounceOut:
            return p >= 1 ? 1 : bounceOut(p);
        case Easing::BounceInOut:
            if (p >= 1) return 1;
            return p < 0.5f ? 0.5f * (1 - bounceOut(1 - 2 * p)) : 0.5f * bounceOut(2 * p - 1) + 0.5f;
        case Easing::RateIn:
            return ratePower(p, parameter > 0 ? parameter : 2.0f);
        case Easing::RateOut: {
            const float rate = parameter > 0 ? parameter : 2.0f;
            // This is the inverse of RateIn, not its mirror: at rate 2, p = 0.25 gives 0.5, where
            // a mirror would give 0.4375.
            return rate == 2.0f ? std::sqrt(p) : std::pow(p, 1 / rate);
        }
        case Easing::RateInOut: {
            const float rate = parameter > 0 ? parameter : 2.0f;
            const float q = p * 2;
            return q < 1 ? 0.5f * ratePower(q, rate) : 1 - 0.5f * ratePower(2 - q, rate);
        }
    }
    return p;
}

Eased::Eased(IntervalAction* action, Easing curve, float parameter)
    : IntervalAction(0), inner_(action), curve_(curve), parameter_(parameter) {
    // The length is copied in ticks when the wrapper is made. A null action gives 0, so the
    // wrapper ends on its first advance.
    duration_ = action ? action->duration() : 0;
}

Eased* Eased::create(IntervalAction* action, Easing curve, float parameter) {
    return autoreleased(new Eased(action, curve, parameter));
}

void Eased::start(Node* target) {
    IntervalAction::start(target);
    if (inner_) inner_->start(target);
}

void Eased::stop() {
    if (inner_) inner_->stop();
    IntervalAction::stop();
}

void Eased::update(float p) {
    if (!inner_) return;
    // The inner action is driven through `update` alone; its own clock and `reachedEnd_` stay as
    // `start` left them, so its `isDone` says nothing here. An exact 1 bypasses the curve, whose
    // rounding could miss the end value.
    inner_->update(p >= 1 ? 1.0f : ease(curve_, p, parameter_));
}

// ---- moves ----

MoveTo* MoveTo::create(double seconds, Vec2 to) {
    return autoreleased(new MoveTo(seconds, to));
}

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target ? target->position() : Vec2{};
}

void MoveTo::update(float p) {
    // In floats a + (b - a) need not equal b, so the end position is set directly.
    if (target_) target_->setPosition(p >= 1 ? to_ : lerp(from_, to_, p));
}

MoveBy* MoveBy::create(double seconds, Vec2 delta) {
    return autoreleased(new MoveBy(seconds, delta));
}

void MoveBy::start(Node* target) {
    MoveTo::start(target);
    // The goal is worked out at each start, so repeated moves add up: a delta of 10 from x = 5
    // ends at 15, then at 25.
    to_ = from_ + delta_;
}

BezierMove* BezierMove::to(double seconds, Vec2 c1, Vec2 c2, Vec2 end) {
    return autoreleased(new BezierMove(seconds, c1, c2, end, false));
}

BezierMove* BezierMove::by(double seconds, Vec2 c1, Vec2 c2, Vec2 end) {
    return autoreleased(new BezierMove(seconds, c1, c2, end, true));
}

void BezierMove::start(Node* target) {
    IntervalAction::start(target);
    from_ = target ? target->position() : Vec2{};
}

void BezierMove::update(float p) {
    if (!target_) return;
    const Vec2 base = relative_ ? from_ : Vec2{};
    const Vec2 a = from_, b = base + c1_, c = base + c2_, d = base + end_;
    if (p >= 1) {
        target_->setPosition(d);
        return;
    }
    const float q = 1 - p;
    // The four weights add up to 1; at p = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const float w0 = q * q * q, w1 = 3 * p * q * q, w2 = 3 * p * p * q, w3 = p * p * p;
    target_->setPosition(
        {w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y});
}

SplineMove* SplineMove::create(double seconds, std::vector<Vec2> offsets, float tension, bool closed) {
    return autoreleased(new SplineMove(seconds, std::move(offsets), tension, closed));
}

void SplineMove::start(Node* target) {
    IntervalAction::start(target);
    from_ = target ? target->position() : Vec2{};
}

// Accepts indexes beyond either end, which the curve needs as neighbours of its end segments. With
// 4 points, index -1 is point 3 on a closed path and point 0 on an open one. The list must not be
// empty, which `update` checks first.
Vec2 SplineMove::pointAt(int index) const {
    const int n = static_cast<int>(offsets_.size());
    if (closed_) {
        // The second modulo is needed because % keeps the sign of a negative index.
        index = ((index % n) + n) % n;
    } else {
        index = std::clamp(index, 0, n - 1);
    }
    return from_ + offsets_[static_cast<std::size_t>(index)];
}

void SplineMove::update(float p) {
    if (!target_ || offsets_.empty()) return;
    const int n = static_cast<int>(offsets_.size());
    // A closed path has n segments (back to the first point); an open one n - 1.
    const int segments = closed_ ? n : std::max(1, n - 1);
    if (p >= 1) {
        target_->setPosition(pointAt(closed_ ? 0 : n - 1));
        return;
    }
    const float scaled = p * static_cast<float>(segments);
    // With 5 open points there are 4 segments: p = 0.6 scales to 2.4, which is segment 2 at t =
    // 0.4, between points 2 and 3. The minimum catches a p just below 1 whose product rounds up to
    // the segment count.
    const int seg = std::min(segments - 1, static_cast<int>(scaled));
    const float t = scaled - static_cast<float>(seg);
    const Vec2 p0 = pointAt(seg - 1), p1 = pointAt(seg), p2 = pointAt(seg + 1), p3 = pointAt(seg + 2);
    // Tension 1 makes s zero, which leaves only the weights of p1 and p2. At tension 0 and t = 0.5
    // the weights are -1/16, 9/16, 9/16 and -1/16.
    const float s = (1 - tension_) / 2;
    const float t2 = t * t, t3 = t2 * t;
    const float b1 = s * (-t3 + 2 * t2 - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);
    target_->setPosition(
        {p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4});
}

// ---- scale, rotate, fade, delay ----

ScaleTo* ScaleTo::create(double seconds, float scale) {
    return autoreleased(new ScaleTo(seconds, scale, scale, false));
}

ScaleTo* ScaleTo::create(double seconds, float sx, float sy) {
    return autoreleased(new ScaleTo(seconds, sx, sy, false));
}

ScaleTo* ScaleTo::by(double seconds, float sx, float sy) {
    return autoreleased(new ScaleTo(seconds, sx, sy, true));
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target ? target->scaleX() : 1;
    fromY_ = target ? target->scaleY() : 1;
    // The factor in `toX_` is left unchanged, so a restart multiplies the scale found then: from 2
    // by 1.5 ends at 3.
    endX_ = relative_ ? fromX_ * toX_ : toX_;
    endY_ = relative_ ? fromY_ * toY_ : toY_;
}

void ScaleTo::update(float p) {
    if (!target_) return;
    if (p >= 1) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(lerp(fromX_, endX_, p), lerp(fromY_, endY_, p));
    }
}

RotateTo* RotateTo::create(double seconds, float degrees) {
    return autoreleased(new RotateTo(seconds, degrees, false));
}

RotateTo* RotateTo::by(double seconds, float degrees) {
    return autoreleased(new RotateTo(seconds, degrees, true));
}

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target ? target->rotation() : 0;
    // No shorter way round is looked for: turning from 350 to an absolute 10 runs back through 340
    // degrees.
    end_ = relative_ ? from_ + angle_ : angle_;
}

void RotateTo::update(float p) {
    if (target_) target_->setRotation(p >= 1 ? end_ : lerp(from_, end_, p));
}

FadeTo* FadeTo::create(double seconds, uint8_t opacity) {
    return autoreleased(new FadeTo(seconds, opacity));
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target ? target->opacity() : 255;
}

void FadeTo::update(float p) {
    if (!target_) return;
    if (p >= 1) {
        target_->setOpacity(to_);
        return;
    }
    const float value = lerp(static_cast<float>(from_), static_cast<float>(to_), p);
    // Rounding instead of truncating turns 127.5 into 128. The clamp matters under back or elastic
    // easing, where p leaves [0, 1] and the value could wrap in eight bits.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

Delay* Delay::create(double seconds) {
    return autoreleased(new Delay(seconds));
}

// ---- instant actions ----

void InstantAction::start(Node* target) {
    Action::start(target);
    done_ = false;
}

void InstantAction::advanceTo(Ticks t) {
    if (stopped_ || done_) return;
    elapsed_ = t;
    // Set before the effect runs, so an advance reached from inside it does nothing.
    done_ = true;
    perform();
}

CallFunction* CallFunction::create(std::function<void()> fn) {
    auto* action = new CallFunction();
    action->fn_ = std::move(fn);
    return autoreleased(action);
}

CallFunction* CallFunction::withNode(std::function<void(Node*)> fn) {
    auto* action = new CallFunction();
    action->nodeFn_ = std::move(fn);
    return autoreleased(action);
}

void CallFunction::perform() {
    // Keep this action alive while the function runs: it may stop the actions of
    // the node (which releases this one) or remove the node.
    RefPtr<Action> keep(this);
    if (fn_) {
        // A copy is called, so state that a mutable callable changes in itself is not carried over
        // to the next run.
        auto fn = fn_;
        fn();
    } else if (nodeFn_) {
        auto fn = nodeFn_;
        fn(target_);
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

void RemoveSelf::perform() {
    if (target_) target_->removeFromParent(cleanup_);
}

SetVisible* SetVisible::show() {
    return autoreleased(new SetVisible(true));
}

SetVisible* SetVisible::hide() {
    return autoreleased(new SetVisible(false));
}

void SetVisible::perform() {
    if (target_) target_->setVisible(visible_);
}

// ---- composition ----

Sequence* Sequence::create(std::vector<Action*> actions) {
    auto* sequence = new Sequence();
    for (Action* a : actions) {
        if (!a) continue;
        if (a->duration() == kNever) {
            log("Sequence: an endless action cannot be followed; it ends the sequence");
        }
        // Each start is the sum of the lengths before it: lengths 10, 0 and 5 give starts 0, 10
        // and 10. A part's length must therefore not change once it is in the list.
        sequence->starts_.push_back(sequence->total_);
        sequence->parts_.emplace_back(a);
        if (a->duration() == kNever) {
            sequence->total_ = kNever;
            break;
        }
        sequence->total_ += a->duration();
    }
    return autoreleased(sequence);
}

// The parts are not started here. Each starts when its turn comes, so it records the node's state
// as the part before left it.
void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < parts_.size() && currentStarted_) parts_[current_]->stop();
    Action::stop();
}

// One call may pass through several parts, each brought to its full length first so that its end
// value is set and its calls are made. With lengths 10 and 20, t = 12 ends the first part at 10
// and moves the second to 2.
void Sequence::advanceTo(Ticks t) {
    if (stopped_) return;
    elapsed_ = t;
    RefPtr<Action> keep(this);
    while (current_ < parts_.size()) {
        Action* part = parts_[current_].get();
        if (!currentStarted_) {
            part->start(target_);
            currentStarted_ = true;
        }
        const Ticks local = t - starts_[current_];
        const Ticks length = part->duration();
        if (length != kNever && local >= length) {
            part->advanceTo(length);
            // A function called by the part may have stopped this sequence. `stop` has then
            // already stopped the current part, so nothing more is touched.
            if (stopped_) return;
            part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        part->advanceTo(local);
        return;
    }
}

Ticks Sequence::untilNextEvent() const {
    if (current_ >= parts_.size()) return kNever;
    // Starting the next part counts as an event, and it is due now.
    if (!currentStarted_) return 0;
    return parts_[current_]->untilNextEvent();
}

Spawn* Spawn::create(std::vector<Action*> actions) {
    auto* spawn = new Spawn();
    for (Action* a : actions) {
        if (!a) continue;
        spawn->parts_.emplace_back(a);
        // An endless part makes the whole endless, provided `kNever` is the greatest `Ticks`
        // value.
        spawn->total_ = std::max(spawn->total_, a->duration());
    }
    spawn->finished_.assign(spawn->parts_.size(), false);
    return autoreleased(spawn);
}

// The parts start together and record the same node state; if two set the same property, the later
// one in the list wins each step.
void Spawn::start(Node* target) {
    Action::start(target);
    finished_.assign(parts_.size(), false);
    for (auto& part : parts_) part->start(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) parts_[i]->stop();
    }
    Action::stop();
}

void Spawn::advanceTo(Ticks t) {
    if (stopped_) return;
    elapsed_ = t;
    RefPtr<Action> keep(this);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        Action* part = parts_[i].get();
        const Ticks length = part->duration();
        // Parts are held at their own length: with lengths 10 and 30, t = 20 moves them to 10 and
        // 20.
        const bool reached = length != kNever && t >= length;
        part->advanceTo(reached ? length : t);
        if (stopped_) return;
        if (reached || part->isDone()) {
            part->stop();
            finished_[i] = true;
        }
    }
}

bool Spawn::isDone() const {
    return std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; });
}

Ticks Spawn::untilNextEvent() const {
    Ticks next = kNever;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) next = std::min(next, parts_[i]->untilNextEvent());
    }
    return next;
}

Repeat* Repeat::create(Action* action, int times) {
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    // Negative counts become 0, since -1 is the mark for running for ever.
    repeat->times_ = std::max(0, times);
    if (action && action->duration() == kNever) {
        log("Repeat: an endless action is run once");
        repeat->times_ = 1;
    }
    return autoreleased(repeat);
}

Repeat* Repeat::forever(Action* action) {
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = -1;
    if (action && (action->duration() == 0 || action->duration() == kNever)) {
        // A zero-length body repeated for ever would never let time move on.
        log("Repeat: an action of zero or endless length is run once, not for ever");
        repeat->times_ = 1;
    }
    return autoreleased(repeat);
}

void Repeat::start(Node* target) {
    Action::start(target);
    loop_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (inner_ && innerStarted_) inner_->stop();
    Action::stop();
}

void Repeat::advanceTo(Ticks t) {
    if (stopped_ || !inner_) return;
    elapsed_ = t;
    RefPtr<Action> keep(this);
    const Ticks length = inner_->duration();
    while (times_ < 0 || loop_ < times_) {
        if (!innerStarted_) {
            inner_->start(target_);
            innerStarted_ = true;
        }
        // With a length of 10, t = 25 finishes two rounds and moves the third to 5. An endless
        // body stays in round 0, so its product with `kNever` is 0.
        const Ticks local = t - static_cast<Ticks>(loop_) * length;
        if (length != kNever && local >= length) {
            inner_->advanceTo(length);
            if (stopped_) return;
            inner_->stop();
            ++loop_;
            // The next round starts the body again, so relative actions go on from where the last
            // round ended.
            innerStarted_ = false;
            continue;
        }
        inner_->advanceTo(local);
        return;
    }
}

bool Repeat::isDone() const {
    return !inner_ || (times_ >= 0 && loop_ >= times_);
}

Ticks Repeat::duration() const {
    if (!inner_) return 0;
    if (times_ < 0 || inner_->duration() == kNever) return kNever;
    return inner_->duration() * times_;
}

Ticks Repeat::untilNextEvent() const {
    // A null `inner_` counts as done, so the calls below have an action to ask.
    if (isDone()) return kNever;
    if (!innerStarted_) return 0;
    return inner_->untilNextEvent();
}

}  // namespace engine
