/*
 * Steps the actions of active nodes once per frame from one flat list and drops those that finish
 * or are removed. Removal only marks an entry dead through `retire`; `compact` erases dead entries
 * when no pass is running, so indexes stay valid while actions add or remove others. `live_`
 * counts living entries per node and lets lookups end without a scan.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

// Call this once per living entry: a second call would take away the count of another action of
// the same node.
void ActionManager::retire(Entry& entry) {
    entry.alive = false;
    ++retired_;
    auto count = live_.find(entry.target);
    if (count != live_.end() && --count->second == 0) live_.erase(count);
}

void ActionManager::add(Action* action, Node* target) {
    if (!action || !target) return;
    // When the action's last target has no living entry, the action cannot be running, and the
    // scan is skipped.
    if (live_.count(action->target())) {
        for (const auto& e : entries_) {
            if (e.alive && e.action.get() == action) return;  // already running
        }
    }
    RefPtr<Action> keep(action);
    action->start(target);
    entries_.push_back({keep, target, true, passDepth_ > 0});
    ++live_[target];
}

void ActionManager::remove(Action* action) {
    if (!action || !live_.count(action->target())) return;
    for (auto& e : entries_) {
        if (e.alive && e.action.get() == action) {
            retire(e);
            RefPtr<Action> keep = e.action;
            keep->stop();
        }
    }
    if (passDepth_ == 0) compact();
}

void ActionManager::removeAllFor(const Node* target) {
    if (!live_.count(target)) return;
    for (auto& e : entries_) {
        if (e.alive && e.target == target) {
            retire(e);
            e.action->stop();
        }
    }
    if (passDepth_ == 0) compact();
}

void ActionManager::removeByTag(int tag, const Node* target) {
    if (!live_.count(target)) return;
    for (auto& e : entries_) {
        if (e.alive && e.target == target && e.action->tag() == tag) {
            retire(e);
            e.action->stop();
            // Only the first match in adding order goes; others with this tag keep running.
            break;
        }
    }
    if (passDepth_ == 0) compact();
}

Action* ActionManager::findByTag(int tag, const Node* target) const {
    if (!live_.count(target)) return nullptr;
    for (const auto& e : entries_) {
        if (e.alive && e.target == target && e.action->tag() == tag) return e.action.get();
    }
    return nullptr;
}

std::size_t ActionManager::countFor(const Node* target) const {
    auto count = live_.find(target);
    return count == live_.end() ? 0 : static_cast<std::size_t>(count->second);
}

void ActionManager::tick(Ticks dt) {
    ++passDepth_;
    const std::size_t before = entries_.size();
    // Entries may be appended while actions run; they are reached by index.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].alive || entries_[i].fresh || !entries_[i].target->isActive()) continue;
        // A quiet action has just its clock moved and cannot end here, so `isDone` need not be
        // asked.
        if (entries_[i].action->passQuietly(dt)) continue;
        // The step may remove the action or its node, so both are held until it returns. Entries
        // are indexed afresh because an add can reallocate the vector.
        RefPtr<Action> action = entries_[i].action;
        RefPtr<Node> target(entries_[i].target);
        action->step(dt);
        // An action removed during its own step is already retired and stopped.
        if (entries_[i].alive && action->isDone()) {
            retire(entries_[i]);
            action->stop();
        }
    }
    --passDepth_;
    if (passDepth_ == 0) {
        // Only entries added during this pass can be fresh.
        for (std::size_t i = before; i < entries_.size(); ++i) entries_[i].fresh = false;
        compact();
    }
}

Ticks ActionManager::untilNextEvent() const {
    Ticks next = kNever;
    for (const auto& e : entries_) {
        if (e.alive && e.target->isActive()) next = std::min(next, e.action->untilNextEvent());
    }
    return next;
}

std::size_t ActionManager::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void ActionManager::clear() {
    // The list is moved out first, so a `stop` that calls back finds the manager empty.
    auto old = std::move(entries_);
    entries_.clear();
    live_.clear();
    for (auto& e : old) {
        if (e.alive) e.action->stop();
    }
}

void ActionManager::compact() {
    if (retired_ == 0) return;
    retired_ = 0;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive; }),
                   entries_.end());
}

}  // namespace engine
