/*
 * Keeps a tree of nodes and turns it into positions, colours and drawing calls. A change of
 * children or z order only marks the list dirty; the next ordered read sorts it. Entering and
 * leaving the running scene travel down the tree from parent to child, and `visit` carries
 * transform, opacity and colour down the same way, while the single-node queries climb the parent
 * links instead. Actions, timers and listeners live in the director, keyed by node, so `cleanup`
 * and the destructor must both withdraw them.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Action.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// One counter serves all parents, so arrival numbers are unique and a later attachment gets a
// higher one.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

Node* Node::create() {
    return createObject<Node>();
}

Node::~Node() {
    // A node that dies without a clean-up must not leave anything pointing at it.
    Director& director = Director::instance();
    director.actions().removeAllFor(this);
    director.scheduler().unscheduleAll(this);
    director.events().removeListenersFor(this);
    // Someone else may still hold a child, which would otherwise keep a pointer to this destroyed
    // parent.
    for (auto& child : children_) child->setParent(nullptr);
}

// ---- tree ----

void Node::addChild(Node* child, int z) {
    if (!child) {
        log("addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("addChild: node \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    if (child == this) {
        log("addChild: a node cannot be its own child");
        return;
    }
    child->z_ = z;
    // A fresh number on each attachment puts a re-added child behind no one but later arrivals: it
    // is drawn after the siblings already at its z.
    child->arrival_ = nextArrival();
    child->parent_ = this;
    children_.emplace_back(child);
    // Set before the enter calls, since these may read `children()` and need the new child in its
    // sorted place.
    childrenDirty_ = true;
    if (running_) child->onEnter();
    // `running_` is read again because the child's `onEnter` can run code that takes this node out
    // of the scene.
    if (running_) child->onEnterTransitionDidFinish();
}

// The name is set before attaching, so the child's `onEnter` can already use it.
void Node::addChild(Node* child, int z, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
    if (child) child->setTag(tag);
    addChild(child, z);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // This reference keeps the child alive once the list lets go of it. During `onExit` and
    // `cleanup` the child is no longer listed among its siblings but can still reach its parent,
    // as the link is cut last.
    RefPtr<Node> child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Takes the last child each time, which shifts no others, and looks at the list afresh each round
// because exit callbacks may change it.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // Lower z comes first, then earlier arrival. Children given as (z, arrival) (0, 5), (-1, 9),
    // (0, 2) end up as (-1, 9), (0, 2), (0, 5).
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<RefPtr<Node>>& Node::children() const {
    sortChildren();
    return children_;
}

// Looks at direct children only; when names repeat, the first in draw order wins.
Node* Node::childByName(const std::string& name) const {
    for (const auto& child : children()) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

Node* Node::childByTag(int tag) const {
    for (const auto& child : children()) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

// The arrival number stays as it was, so among siblings of the new z the node is placed by when it
// was attached, not by when its z changed.
void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

// ---- geometry ----

Transform Node::localTransform() const {
    return transformUnder(Transform{});
}

// Scales first, then rotates, then shifts so that the anchor point lands on `position_`. With size
// 100 x 50, anchor (0.5, 0.5), scale 2, no rotation and position (10, 20), the shift is (-90,
// -30), and the local centre (50, 25) maps to (100 - 90, 50 - 30) = (10, 20).
Transform Node::turnedUnder(const Transform& outer) const {
    const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    const Transform turn = Transform::rotationClockwise(rotation_);
    const float a = turn.a * scaleX_, b = turn.b * scaleX_, c = turn.c * scaleY_, d = turn.d * scaleY_;
    return outer * Transform{a, b, c, d, a * -ax + c * -ay + position_.x, b * -ax + d * -ay + position_.y};
}

Transform Node::worldTransform() const {
    Transform t = localTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

// The result is in the parent's space. A turned node gets the upright box round its corners: 100 x
// 50 turned by 90 degrees gives about 50 x 100.
Rect Node::boundingBox() const {
    Vec2 low, high;
    localTransform().bounds(contentSize_, low, high);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// The point is brought into the node's own space, so a turned node is tested against its real
// outline rather than its bounding box. Visibility plays no part.
bool Node::hitTest(Vec2 world) const {
    const Vec2 local = toLocal(world);
    return Rect(0, 0, contentSize_.width, contentSize_.height).contains(local);
}

// ---- look ----

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

uint8_t Node::displayedOpacity() const {
    unsigned value = opacity_;
    // Each step drops the fraction: 200 under a parent of 128 gives 25600 / 255 = 100.
    for (const Node* p = parent_; p; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<uint8_t>(value);
}

Color3 Node::displayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        log("runAction: null action ignored on node \"%s\"", name_.c_str());
        return nullptr;
    }
    Director::instance().actions().add(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actions().removeAllFor(this);
}

void Node::stopAction(Action* action) {
    Director::instance().actions().remove(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actions().removeByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::instance().actions().findByTag(tag, this);
}

std::size_t Node::runningActionCount() const {
    return Director::instance().actions().countFor(this);
}

// ---- scheduling ----

void Node::scheduleUpdate() {
    Director::instance().scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

// The key together with this node identifies the timer for `unschedule` and `isScheduled`.
void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::instance().scheduler().schedule(this, key, std::move(callback), toTicks(interval), -1,
                                              toTicks(interval));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    Director::instance().scheduler().schedule(this, key, std::move(callback), toTicks(delay), 0,
                                              toTicks(delay));
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

void Node::unscheduleAll() {
    Director::instance().scheduler().unscheduleAll(this);
}

// ---- life cycle ----

void Node::pause() {
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

void Node::onEnter() {
    // Set before the children are visited, so a child added by a callback is entered by `addChild`
    // itself; the `running_` test below then keeps it from entering twice.
    running_ = true;
    // Iterate over a copy: a child's onEnter may add or remove siblings.
    const auto kids = children();
    for (const auto& child : kids) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    const auto kids = children();
    for (const auto& child : kids) {
        // The parent test skips a child that an earlier sibling's callback has removed.
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Cleared first, so a child added to this node by an exit callback is not entered.
    running_ = false;
    const auto kids = children();
    for (const auto& child : kids) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    // Dropping actions, timers and listeners may release the last outside reference to this node,
    // which must survive until its children are done.
    RefPtr<Node> keep(this);
    Director& director = Director::instance();
    director.actions().removeAllFor(this);
    director.scheduler().unscheduleAll(this);
    director.events().removeListenersFor(this);
    const auto kids = children();
    for (const auto& child : kids) child->cleanup();
}

// ---- drawing ----

namespace {

/// `own` tinted by `parent`, channel by channel (white tints nothing, and is
/// what nearly every node has). On a little-endian machine the channels are
/// put together in one register: a colour built of three byte stores, handed
/// on to every child's visit in a register, made each call wait on a load from
/// those stores.
Color3 tinted(Color3 own, Color3 parent) {
    // Both shortcuts give the exact result, since c * 255 / 255 = c.
    if (own == Color3{}) return parent;
    if (parent == Color3{}) return own;
    const auto channel = [](unsigned a, unsigned b) { return a * b / 255; };
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const uint32_t packed = channel(own.r, parent.r) | channel(own.g, parent.g) << 8 | channel(own.b, parent.b) << 16;
    Color3 colour;
    // Copies the three low bytes, which are r, g and b in this byte order. No channel spills into
    // the next, as 255 * 255 / 255 is at most 255.
    std::memcpy(static_cast<void*>(&colour), &packed, sizeof colour);
    return colour;
#else
    return {static_cast<uint8_t>(channel(own.r, parent.r)), static_cast<uint8_t>(channel(own.g, parent.g)),
            static_cast<uint8_t>(channel(own.b, parent.b))};
#endif
}

/// `own` opacity under `parent` opacity.
uint8_t faded(uint8_t own, uint8_t parent) {
    if (own == 255) return parent;
    return static_cast<uint8_t>(unsigned(own) * parent / 255);
}

}  // namespace

uint8_t Node::fadedUnder(uint8_t own, uint8_t parent) {
    return faded(own, parent);
}

Color3 Node::tintedUnder(Color3 own, Color3 parent) {
    return tinted(own, parent);
}

void Node::visit(Canvas& canvas, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor) {
    // Returning here leaves out the whole subtree, not just this node.
    if (!visible_ || inPicture_) return;
    const Transform world = transformUnder(parentWorld);
    const uint8_t alpha = faded(opacity_, parentOpacity);
    const Color3 colour = tinted(color_, parentColor);
    // The two loops below split the list at z 0 and therefore need it sorted.
    if (childrenDirty_) sortChildren();
    const auto& kids = children_;
    std::size_t i = 0;
    // Children below z 0 are drawn behind this node and the rest over it: with z values -1, 0 and
    // 2, the node draws after the first. The list is walked in place, so drawing must not add or
    // remove children.
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(canvas, world, alpha, colour);
    if (blend_ == BlendMode::Normal) {
        draw(canvas, world, {colour.r, colour.g, colour.b, alpha});
    } else {
        // The blend mode covers this node's own drawing only; the previous one is put back before
        // the remaining children are visited.
        const BlendMode outer = canvas.blendMode();
        canvas.setBlendMode(blend_);
        draw(canvas, world, {colour.r, colour.g, colour.b, alpha});
        canvas.setBlendMode(outer);
    }
    for (; i < kids.size(); ++i) kids[i]->visit(canvas, world, alpha, colour);
}

void Node::draw(Canvas&, const Transform&, Color4) {}

// Follows the order of `visit`, without its `inPicture_` test. `fn` must leave the child lists
// being walked unchanged.
void Node::forEachVisibleInDrawOrder(const std::function<void(Node*)>& fn) {
    if (!visible_) return;
    const auto& kids = children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->forEachVisibleInDrawOrder(fn);
    fn(this);
    for (; i < kids.size(); ++i) kids[i]->forEachVisibleInDrawOrder(fn);
}

}  // namespace engine
