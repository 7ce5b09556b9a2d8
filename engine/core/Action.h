#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

class Node;

/// Something that changes a node over time. The action manager moves an action
/// forward by calling `advanceTo` with its local time (time since start). Every
/// action's state is a function of its local time alone, so advancing once by
/// many frames gives exactly the state of advancing frame by frame, and an action
/// always ends exactly on its target state whatever the frame length.
class Action : public Ref {
public:
    /// Begins the action on `target` at local time 0 (restarts it when run again).
    virtual void start(Node* target);
    /// Ends the action early or after it is done; it is not advanced again.
    virtual void stop();
    /// Moves to local time `t` (never less than the previous one).
    virtual void advanceTo(Ticks t) = 0;
    /// Moves forward by `dt`.
    void step(Ticks dt) { advanceTo(elapsed_ + dt); }
    /// Moves forward by `dt` without calling the action when it stays quiet that
    /// long (see `quietUntil_`); false, with nothing done, otherwise.
    bool passQuietly(Ticks dt) {
        if (elapsed_ + dt >= quietUntil_) return false;
        elapsed_ += dt;
        return true;
    }
    /// True when the action has nothing left to do.
    virtual bool isDone() const = 0;
    /// Total length (kNever for actions that run for ever).
    virtual Ticks duration() const = 0;
    /// Time from now to the next discrete event of this action: a call it makes,
    /// a part of it starting or ending, or its own end. kNever when none.
    virtual Ticks untilNextEvent() const = 0;

    Node* target() const { return target_; }
    Ticks elapsed() const { return elapsed_; }
    bool isStopped() const { return stopped_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Ticks elapsed_ = 0;
    /// Local time before which advancing would change nothing but the local time:
    /// no value set, no call made, no end. The action manager only moves the time
    /// of an action that is quiet for the whole step. 0 (the default): every step
    /// is taken; an action that sets it lowers it again whenever that may change.
    Ticks quietUntil_ = 0;
    bool stopped_ = false;
    int tag_ = -1;
};

/// An action of fixed length whose effect is a function of its progress p in
/// [0, 1]: `update(p)` is called with p = elapsed / duration, and with exactly 1
/// once the duration is reached.
class IntervalAction : public Action {
public:
    void advanceTo(Ticks t) override;
    bool isDone() const override { return elapsed_ >= duration_ && reachedEnd_; }
    Ticks duration() const override { return duration_; }
    Ticks untilNextEvent() const override;
    void start(Node* target) override;
    /// Applies the effect at progress p (0 at start, 1 at the end).
    virtual void update(float p) = 0;

protected:
    explicit IntervalAction(double seconds) : duration_(toTicks(seconds)) {}
    Ticks duration_;
    bool reachedEnd_ = false;
};

}  // namespace engine
