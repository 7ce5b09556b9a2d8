#include "engine/core/Events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

KeyListener* KeyListener::create() {
    auto* listener = new KeyListener();
    listener->autorelease();
    return listener;
}

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    if (!listener || !node) return;
    entries_.push_back(
        std::make_shared<Entry>(Entry{RefPtr<Ref>(listener), node, 0, nextOrder_++, true, true}));
}

void EventDispatcher::addTouchListener(TouchListener* listener, int fixedPriority) {
    if (!listener) return;
    entries_.push_back(std::make_shared<Entry>(
        Entry{RefPtr<Ref>(listener), nullptr, fixedPriority, nextOrder_++, true, true}));
}

void EventDispatcher::addKeyListener(KeyListener* listener, Node* node) {
    if (!listener || !node) return;
    entries_.push_back(
        std::make_shared<Entry>(Entry{RefPtr<Ref>(listener), node, 0, nextOrder_++, false, true}));
}

void EventDispatcher::addKeyListener(KeyListener* listener, int fixedPriority) {
    if (!listener) return;
    entries_.push_back(std::make_shared<Entry>(
        Entry{RefPtr<Ref>(listener), nullptr, fixedPriority, nextOrder_++, false, true}));
}

void EventDispatcher::removeListener(Ref* listener) {
    for (auto& e : entries_) {
        if (e->listener.get() == listener) e->alive = false;
    }
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), listener), claimed_.end());
    if (passDepth_ == 0) compact();
}

void EventDispatcher::removeListenersFor(const Node* node) {
    if (!node) return;
    for (auto& e : entries_) {
        if (e->node == node && e->alive) {
            e->alive = false;
            claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), e->listener.get()), claimed_.end());
        }
    }
    if (passDepth_ == 0) compact();
}

bool EventDispatcher::deliverable(const Entry& e) const {
    if (!e.alive) return false;
    if (e.isTouch && !static_cast<const TouchListener*>(e.listener.get())->isEnabled()) return false;
    if (!e.node) return true;
    return e.node->isActive() && e.node->isVisibleInTree();
}

std::vector<std::shared_ptr<EventDispatcher::Entry>> EventDispatcher::orderedFor(bool touch) {
    // Front-most first: the reverse of drawing order over the running scene.
    std::unordered_map<const Node*, std::size_t> depth;
    if (Scene* scene = Director::instance().runningScene()) {
        std::size_t index = 0;
        scene->forEachVisibleInDrawOrder([&](Node* n) { depth[n] = index++; });
    }
    std::vector<std::shared_ptr<Entry>> before, graph, after;
    for (const auto& e : entries_) {
        if (e->isTouch != touch || !deliverable(*e)) continue;
        if (!e->node) {
            (e->priority < 0 ? before : after).push_back(e);
        } else if (depth.count(e->node)) {
            graph.push_back(e);
        }
    }
    auto byPriority = [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(),
                     [&](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) {
                         const std::size_t da = depth[a->node], db = depth[b->node];
                         // Listeners of one node: the one registered first is asked first.
                         return da != db ? da > db : a->order < b->order;
                     });
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouch(Phase phase, Vec2 point) {
    if (!enabled_) return;
    if (phase == Phase::Began) {
        // A new touch replaces any touch still held (one finger at a time).
        if (!claimed_.empty()) cancelClaimed();
        touch_ = Touch{0, point, point, point};
    } else {
        touch_.previous = touch_.location;
        touch_.location = point;
    }
    ++passDepth_;
    if (phase == Phase::Began) {
        for (const auto& e : orderedFor(true)) {
            if (!deliverable(*e)) continue;  // removed or hidden by an earlier handler
            RefPtr<Ref> keepListener = e->listener;
            auto* listener = static_cast<TouchListener*>(keepListener.get());
            RefPtr<Node> keepNode(e->node);
            const bool claims = listener->onBegan ? listener->onBegan(touch_) : false;
            if (claims && e->alive) {
                claimed_.push_back(listener);
                if (listener->swallowsTouches()) break;
            }
        }
    } else {
        const std::vector<Ref*> holders = claimed_;
        for (Ref* holder : holders) {
            auto found = std::find_if(
                entries_.begin(), entries_.end(),
                [holder](const std::shared_ptr<Entry>& e) { return e->listener.get() == holder; });
            if (found == entries_.end() || !deliverable(**found)) continue;
            std::shared_ptr<Entry> entry = *found;
            RefPtr<Ref> keepListener = entry->listener;
            RefPtr<Node> keepNode(entry->node);
            auto* listener = static_cast<TouchListener*>(keepListener.get());
            if (phase == Phase::Moved && listener->onMoved) listener->onMoved(touch_);
            if (phase == Phase::Ended && listener->onEnded) listener->onEnded(touch_);
            if (phase == Phase::Cancelled && listener->onCancelled) listener->onCancelled(touch_);
        }
        if (phase != Phase::Moved) claimed_.clear();
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

void EventDispatcher::cancelClaimed() {
    const std::vector<Ref*> holders = claimed_;
    claimed_.clear();
    for (Ref* holder : holders) {
        for (const auto& e : entries_) {
            if (e->listener.get() != holder || !e->alive) continue;
            RefPtr<Ref> keep = e->listener;
            auto* listener = static_cast<TouchListener*>(keep.get());
            if (listener->onCancelled) listener->onCancelled(touch_);
            break;
        }
    }
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (!enabled_) return;
    ++passDepth_;
    for (const auto& e : orderedFor(false)) {
        if (!deliverable(*e)) continue;
        RefPtr<Ref> keepListener = e->listener;
        RefPtr<Node> keepNode(e->node);
        auto* listener = static_cast<KeyListener*>(keepListener.get());
        const auto& handler = pressed ? listener->onPressed : listener->onReleased;
        if (handler) {
            auto call = handler;
            call(keyCode);
        }
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

void EventDispatcher::setEnabled(bool enabled) {
    if (enabled_ && !enabled && !claimed_.empty()) cancelClaimed();
    enabled_ = enabled;
}

void EventDispatcher::clear() {
    entries_.clear();
    claimed_.clear();
}

void EventDispatcher::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::shared_ptr<Entry>& e) { return !e->alive; }),
                   entries_.end());
}

}  // namespace engine
