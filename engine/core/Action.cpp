/*
 * Keeps an action's local clock and turns it into progress: `advanceTo` maps elapsed time to
 * `update(p)`, and `reachedEnd_` lets the closing `update(1.0f)` happen once per start.
 */
#include "engine/core/Action.h"

#include <algorithm>

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
    quietUntil_ = 0;
    stopped_ = false;
}

void Action::stop() {
    stopped_ = true;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    reachedEnd_ = false;
}

void IntervalAction::advanceTo(Ticks t) {
    if (stopped_ || reachedEnd_) return;
    elapsed_ = t;
    // A zero length ends on the first advance, before the division below.
    if (duration_ <= 0 || elapsed_ >= duration_) {
        reachedEnd_ = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(static_cast<double>(elapsed_) / static_cast<double>(duration_)));
}

Ticks IntervalAction::untilNextEvent() const {
    if (reachedEnd_) return kNever;
    return std::max<Ticks>(0, duration_ - elapsed_);
}

}  // namespace engine
