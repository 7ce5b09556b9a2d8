/*
 * Keeps listeners for touches, keys and the wheel and decides who hears an event, and in what
 * order. The start of a touch, a key and a wheel turn each go through a snapshot from orderedFor;
 * the later phases of a touch go only to listeners that claimed its start, kept in claimed_.
 * Handlers may add or remove listeners while an event is being delivered: removal then only marks
 * an entry dead, and compact sweeps dead entries out once passDepth_ is back at zero.
 */
#include "engine/core/Events.h"

#include <algorithm>
#include <utility>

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

WheelListener* WheelListener::create() {
    auto* listener = new WheelListener();
    listener->autorelease();
    return listener;
}

void EventDispatcher::add(Ref* listener, Node* node, int priority, Kind kind) {
    entries_.push_back(
        std::make_shared<Entry>(Entry{RefPtr<Ref>(listener), node, priority, nextOrder_++, kind, true}));
}

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    if (listener && node) add(listener, node, 0, Kind::Touch);
}

void EventDispatcher::addTouchListener(TouchListener* listener, int fixedPriority) {
    if (listener) add(listener, nullptr, fixedPriority, Kind::Touch);
}

void EventDispatcher::addKeyListener(KeyListener* listener, Node* node) {
    if (listener && node) add(listener, node, 0, Kind::Key);
}

void EventDispatcher::addKeyListener(KeyListener* listener, int fixedPriority) {
    if (listener) add(listener, nullptr, fixedPriority, Kind::Key);
}

void EventDispatcher::addWheelListener(WheelListener* listener, Node* node) {
    if (listener && node) add(listener, node, 0, Kind::Wheel);
}

void EventDispatcher::removeListener(Ref* listener) {
    // Marks every registration of this listener; a pass under way shares these entries through its
    // snapshot and skips the dead ones.
    for (auto& e : entries_) {
        if (e->listener.get() == listener) e->alive = false;
    }
    // claimed_ holds bare pointers, so a claim must go together with the registration.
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

// Being enabled counts for touch listeners alone. A listener without a node needs no place in the
// tree, while one with a node must have it active and visible.
bool EventDispatcher::deliverable(const Entry& e) const {
    if (!e.alive) return false;
    if (e.kind == Kind::Touch && !static_cast<const TouchListener*>(e.listener.get())->isEnabled())
        return false;
    if (!e.node) return true;
    return e.node->isActive() && e.node->isVisibleInTree();
}

namespace {

/// Where `node` is drawn in `scene`, as a key that sorts in drawing order: from
/// the scene down, the slot of each node among its parent's children and the
/// parent itself (children of negative z come before the parent, the others
/// after it), and last the node's own slot among its children. False when the
/// node is not drawn: not in the scene, or hidden itself or by an ancestor.
bool drawKey(const Node* node, const Scene* scene, std::vector<int>& key) {
    key.clear();
    const auto& own = node->children();
    int below = 0;  // children drawn before the node (sorted by z, so the first ones)
    while (static_cast<std::size_t>(below) < own.size() &&
           own[static_cast<std::size_t>(below)]->localZOrder() < 0) {
        ++below;
    }
    // Example: a scene has children A (z -1) and B (z 0), both childless. A gets {0, 0}, the scene
    // {1} and B {2, 0}, which sorts as A, scene, B, the order they are drawn in.
    key.push_back(below);
    for (const Node* n = node; n != scene; n = n->parent()) {
        const Node* parent = n->parent();
        if (!parent || !n->isVisible()) return false;
        const auto& kids = parent->children();
        int index = 0;
        while (kids[static_cast<std::size_t>(index)].get() != n) ++index;
        key.push_back(n->localZOrder() < 0 ? index : index + 1);
    }
    // The loop stops short of the scene, so its own visibility is tested here.
    if (!scene->isVisible()) return false;
    std::reverse(key.begin(), key.end());
    return true;
}

}  // namespace

std::vector<std::shared_ptr<EventDispatcher::Entry>> EventDispatcher::orderedFor(Kind kind) {
    // Front-most first: the reverse of drawing order over the running scene,
    // worked out from the places of the listeners' nodes alone.
    const Scene* scene = Director::instance().runningScene();
    // Fixed listeners of negative priority come first, then those in the scene, then fixed ones of
    // priority 0 or more. Without a running scene the node listeners are left out.
    std::vector<std::shared_ptr<Entry>> before, after;
    std::vector<std::pair<std::vector<int>, std::shared_ptr<Entry>>> graph;
    std::vector<int> key;
    for (const auto& e : entries_) {
        if (e->kind != kind || !deliverable(*e)) continue;
        if (!e->node) {
            (e->priority < 0 ? before : after).push_back(e);
        } else if (scene && drawKey(e->node, scene, key)) {
            graph.emplace_back(key, e);
        }
    }
    auto byPriority = [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(), [](const auto& a, const auto& b) {
        // Listeners of one node: the one registered first is asked first.
        return a.first != b.first ? a.first > b.first : a.second->order < b.second->order;
    });
    for (auto& g : graph) before.push_back(std::move(g.second));
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouch(Phase phase, Vec2 point) {
    if (!enabled_) return;
    if (phase == Phase::Began) {
        // A new touch replaces any touch still held (one finger at a time).
        if (!claimed_.empty()) cancelClaimed();
        // Set after the cancellation, so the former holders are still handed the old touch.
        touch_ = Touch{0, point, point, point};
    } else {
        touch_.previous = touch_.location;
        touch_.location = point;
    }
    ++passDepth_;
    if (phase == Phase::Began) {
        for (const auto& e : orderedFor(Kind::Touch)) {
            if (!deliverable(*e)) continue;  // removed or hidden by an earlier handler
            // The handler may remove its own listener or node; these references keep both alive
            // until it returns.
            RefPtr<Ref> keepListener = e->listener;
            auto* listener = static_cast<TouchListener*>(keepListener.get());
            RefPtr<Node> keepNode(e->node);
            const bool claims = listener->onBegan ? listener->onBegan(touch_) : false;
            // A listener that removed itself in onBegan gets no claim, even if it returned true. A
            // claim without swallowing lets the listeners behind be asked too, so several can hold
            // one touch.
            if (claims && e->alive) {
                claimed_.push_back(listener);
                if (listener->swallowsTouches()) break;
            }
        }
    } else {
        // Handlers may change claimed_, so the loop runs over a copy, and each holder is looked up
        // again in entries_ before it is called.
        const std::vector<Ref*> holders = claimed_;
        for (Ref* holder : holders) {
            auto found = std::find_if(
                entries_.begin(), entries_.end(),
                [holder](const std::shared_ptr<Entry>& e) { return e->listener.get() == holder; });
            // A hidden or disabled holder is passed over, yet a move leaves its claim in place.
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

void EventDispatcher::dispatchTap(Vec2 point) {
    dispatchTouch(Phase::Began, point);
    dispatchTouch(Phase::Ended, point);
}

void EventDispatcher::cancelClaimed() {
    const std::vector<Ref*> holders = claimed_;
    // Emptied first, so a handler that triggers another cancellation finds these claims gone and
    // no holder is told twice.
    claimed_.clear();
    for (Ref* holder : holders) {
        for (const auto& e : entries_) {
            // Only removal counts here: a holder that is hidden or disabled is still told that its
            // touch is over.
            if (e->listener.get() != holder || !e->alive) continue;
            RefPtr<Ref> keep = e->listener;
            auto* listener = static_cast<TouchListener*>(keep.get());
            if (listener->onCancelled) listener->onCancelled(touch_);
            // The handler may have changed entries_, so the loop must end before its iterator is
            // used again.
            break;
        }
    }
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (!enabled_) return;
    ++passDepth_;
    for (const auto& e : orderedFor(Kind::Key)) {
        if (!deliverable(*e)) continue;
        RefPtr<Ref> keepListener = e->listener;
        RefPtr<Node> keepNode(e->node);
        auto* listener = static_cast<KeyListener*>(keepListener.get());
        const auto& handler = pressed ? listener->onPressed : listener->onReleased;
        if (handler) {
            // Runs a copy, so a handler may assign a new function to its own listener while it is
            // running. Keys do not stop at the first taker.
            auto call = handler;
            call(keyCode);
        }
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

void EventDispatcher::dispatchWheel(Vec2 point, Vec2 amount) {
    if (!enabled_) return;
    ++passDepth_;
    for (const auto& e : orderedFor(Kind::Wheel)) {
        if (!deliverable(*e)) continue;
        RefPtr<Ref> keepListener = e->listener;
        RefPtr<Node> keepNode(e->node);
        auto* listener = static_cast<WheelListener*>(keepListener.get());
        // The first listener to answer true keeps the wheel turn from those behind it.
        if (listener->onWheel && listener->onWheel(point, amount)) break;
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

void EventDispatcher::setEnabled(bool enabled) {
    // Holders are cancelled because a disabled dispatcher drops the later phases, and they would
    // otherwise not hear the end of their touch.
    if (enabled_ && !enabled && !claimed_.empty()) cancelClaimed();
    enabled_ = enabled;
}

void EventDispatcher::clear() {
    // Claims are dropped without a call to onCancelled.
    entries_.clear();
    claimed_.clear();
}

void EventDispatcher::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::shared_ptr<Entry>& e) { return !e->alive; }),
                   entries_.end());
}

}  // namespace engine
