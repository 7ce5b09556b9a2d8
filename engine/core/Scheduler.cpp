/*
 * Drives per-frame updates and keyed timers of nodes from one tick per frame. Unscheduling only
 * clears an entry's alive flag, and adding during a pass sets its fresh flag, so the index loops
 * in tick stay valid while callbacks change the lists; compact erases dead entries once the
 * outermost pass ends. The query methods tell a caller how far it may advance in one step. Targets
 * are not retained between calls, so a node must be unscheduled before it is destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Node.h"

namespace engine {
namespace {

// An entry without a target is tied to no node and counts as active.
bool active(const Node* target) {
    return !target || target->isActive();
}

}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    for (auto& u : updates_) {
        if (u.target == target && u.alive) return;
    }
    updates_.push_back({target, true, passDepth_ > 0});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_) {
        if (u.target == target) u.alive = false;
    }
    if (passDepth_ == 0) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [target](const Update& u) { return u.target == target && u.alive; });
}

Scheduler::Timer* Scheduler::findTimer(const Node* target, const std::string& key) {
    for (auto& t : timers_) {
        if (t.alive && t.target == target && t.key == key) return &t;
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const Node* target, const std::string& key) const {
    for (const auto& t : timers_) {
        if (t.alive && t.target == target && t.key == key) return &t;
    }
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         Ticks interval, int repeats, Ticks firstDelay) {
    // A live entry keeps its countdown: nextIn is left alone and firstDelay is ignored, so
    // rescheduling does not postpone the next call.
    if (Timer* existing = findTimer(target, key)) {
        existing->callback = std::move(callback);
        existing->interval = interval;
        existing->repeatsLeft = repeats;
        return;
    }
    timers_.push_back(
        {target, key, std::move(callback), interval, firstDelay, 0, repeats, true, passDepth_ > 0});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) t->alive = false;
    if (passDepth_ == 0) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& u : updates_) {
        if (u.target == target) u.alive = false;
    }
    for (auto& t : timers_) {
        if (t.target == target) t.alive = false;
    }
    if (passDepth_ == 0) compact();
}

void Scheduler::tick(Ticks dt) {
    ++passDepth_;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        if (!updates_[i].alive || updates_[i].fresh) continue;
        Node* target = updates_[i].target;
        if (!active(target)) continue;
        // The update may remove the node from its parent, so a reference is held until the call
        // returns.
        RefPtr<Node> keep(target);
        target->update(static_cast<float>(toSeconds(dt)));
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (!timers_[i].alive || timers_[i].fresh || !active(timers_[i].target)) continue;
        // With interval 50, 50 left and a dt of 120, nextIn goes to -70, -20, then 30: two calls,
        // the first given 120 ticks as seconds and the second 0.
        timers_[i].nextIn -= dt;
        timers_[i].sinceLast += dt;
        // `timers_` may grow while a callback runs, so the timer is reached by index.
        // Catch up on every interval that passed; an interval of 0 fires once a frame.
        while (timers_[i].alive && timers_[i].nextIn <= 0) {
            Timer& t = timers_[i];
            const float since = static_cast<float>(toSeconds(t.sinceLast));
            t.sinceLast = 0;
            // The call that finds no repeats left is the last, so repeats of 2 makes three calls.
            // The entry dies before its callback runs, so the callback can schedule the same key
            // as a new entry.
            if (t.repeatsLeft == 0) {
                t.alive = false;
            } else {
                if (t.repeatsLeft > 0) --t.repeatsLeft;
                t.nextIn += std::max<Ticks>(t.interval, 0);
            }
            auto callback = t.callback;  // the timer may be replaced while it runs
            RefPtr<Node> keep(t.target);
            callback(since);
            // With no interval nextIn stays at or below zero, so without this the timer would fire
            // again within the same frame.
            if (timers_[i].interval <= 0) break;
        }
    }
    --passDepth_;
    if (passDepth_ == 0) {
        for (auto& u : updates_) u.fresh = false;
        for (auto& t : timers_) t.fresh = false;
        compact();
    }
}

Ticks Scheduler::untilNextTimer() const {
    Ticks next = kNever;
    for (const auto& t : timers_) {
        if (t.alive && active(t.target)) next = std::min(next, std::max<Ticks>(t.nextIn, 0));
    }
    return next;
}

bool Scheduler::hasPerFrameWork() const {
    for (const auto& u : updates_) {
        if (u.alive && active(u.target) && (!u.target || u.target->updateFoldFrames() <= 1)) return true;
    }
    for (const auto& t : timers_) {
        // A timer on its last call is left out even without an interval: untilNextTimer already
        // accounts for that single call.
        if (t.alive && t.interval <= 0 && t.repeatsLeft != 0 && active(t.target)) return true;
    }
    return false;
}

int64_t Scheduler::foldableFrames() const {
    int64_t fewest = std::numeric_limits<int64_t>::max();
    for (const auto& u : updates_) {
        if (u.alive && !u.fresh && u.target && active(u.target)) {
            // Answers below 1 count as 1, so updates answering 5 and 0 allow a single frame.
            fewest = std::min(fewest, std::max<int64_t>(1, u.target->updateFoldFrames()));
        }
    }
    return fewest;
}

void Scheduler::clear() {
    updates_.clear();
    timers_.clear();
}

// The survivors keep their relative order, which is the order updates run in.
void Scheduler::compact() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return !u.alive; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.alive; }),
                  timers_.end());
}

}  // namespace engine
