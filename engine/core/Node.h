#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

class Action;
class Canvas;

/// An element of the scene tree. Children are kept ordered by z-order, equal
/// z-orders in the order they were added. A node's position is where its anchor
/// point (a fraction of its content size) sits in its parent's space; rotation is
/// in degrees, clockwise. Opacity and colour cascade to the children.
class Node : public Ref {
public:
    /// Creates an empty node (autoreleased).
    static Node* create();

    /// Initialiser of two-phase creation; answers false on failure.
    virtual bool init() { return true; }

    // ---- tree ----
    /// Adds a child at z-order `z`; a child that already has a parent is refused (logged).
    void addChild(Node* child, int z = 0);
    /// Adds a child and sets its name.
    void addChild(Node* child, int z, const std::string& name);
    /// Adds a child and sets its tag.
    void addChild(Node* child, int z, int tag);
    /// Removes a child; with `cleanup` its actions, schedules and listeners stop for good.
    void removeChild(Node* child, bool cleanup = true);
    /// Removes this node from its parent (no-op without a parent).
    void removeFromParent(bool cleanup = true);
    /// Removes every child.
    void removeAllChildren(bool cleanup = true);
    /// The children in drawing order (z-order, then order of addition).
    const std::vector<RefPtr<Node>>& children() const;
    std::size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    /// The first direct child with this name, or null.
    Node* childByName(const std::string& name) const;
    /// The first direct child with this tag, or null.
    Node* childByTag(int tag) const;

    // ---- identity ----
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

    // ---- geometry ----
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size contentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// The x scale (the usual uniform scale).
    float scale() const { return scaleX_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }

    /// Transform from this node's space to its parent's.
    Transform localTransform() const;
    /// `outer` applied after this node's local transform (outer * local): the
    /// world transform of this node under a parent whose world is `outer`.
    Transform transformUnder(const Transform& outer) const {
        // The local matrix is the translation to the position, the rotation,
        // the scale and the anchor's point moved to the origin, multiplied
        // out: its linear part is the rotation's columns scaled, and the
        // anchor's point lands on the position. A node that is not turned
        // (most of them) needs no sine or cosine, and the zeros of its matrix
        // need no multiplying. Inline: the drawing visit takes this path for
        // nearly every node.
        if (rotation_ != 0) return turnedUnder(outer);
        const float tx = scaleX_ * -(anchor_.x * contentSize_.width) + position_.x;
        const float ty = scaleY_ * -(anchor_.y * contentSize_.height) + position_.y;
        return {outer.a * scaleX_,
                outer.b * scaleX_,
                outer.c * scaleY_,
                outer.d * scaleY_,
                outer.a * tx + outer.c * ty + outer.tx,
                outer.b * tx + outer.d * ty + outer.ty};
    }
    /// Transform from this node's space to the world (the scene).
    Transform worldTransform() const;
    /// A point of this node's space in world space.
    Vec2 toWorld(Vec2 p) const { return worldTransform().apply(p); }
    /// A world point in this node's space.
    Vec2 toLocal(Vec2 world) const { return worldTransform().inverse().apply(world); }
    /// The node's rectangle (0,0)-(content size) in its parent's space (bounding box).
    Rect boundingBox() const;
    /// True when the world point lies within (0,0)-(content size) of this node.
    bool hitTest(Vec2 world) const;

    // ---- look ----
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    /// True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    /// Opacity after multiplying with the ancestors' opacities.
    uint8_t displayedOpacity() const;
    void setColor(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }
    /// How this node's own drawing blends with what lies below (not its children's).
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode blendMode() const { return blend_; }
    /// Colour after multiplying with the ancestors' colours.
    Color3 displayedColor() const;

    // ---- actions ----
    /// Runs an action on this node (retained until it ends or is stopped); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    /// Number of actions running (or paused) on this node.
    std::size_t runningActionCount() const;

    // ---- scheduling ----
    /// Calls `update(dt)` every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// Called every frame after `scheduleUpdate`; dt in seconds. An update that
    /// folds frames (`updateFoldFrames`) may be given several frames at once.
    virtual void update(float dt);
    /// How many coming frames this node's update may be given in one call, the
    /// last of them being the next frame in which its update can change more
    /// than counts that follow time alone: 1 (the default) means every frame
    /// needs a call of its own. Fast-forward crosses at most that many frames
    /// in one step and then calls `update` once with their whole length, which
    /// must give the same state as as many calls of one frame each.
    virtual int64_t updateFoldFrames() const { return 1; }
    /// Calls `callback(dt)` every `interval` seconds (0: every frame) under `key`;
    /// scheduling the same key again only changes the interval.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    /// Calls `callback` once after `delay` seconds under `key`.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();

    // ---- life cycle ----
    /// True while the node is part of the running scene.
    bool isRunning() const { return running_; }
    /// Pauses this node's actions, schedules and listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// True when actions, schedules and listeners of this node may run.
    bool isActive() const { return running_ && !paused_; }
    /// Called when the node becomes part of the running scene.
    virtual void onEnter();
    /// Called after the entering transition (if any) finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when the node leaves the running scene.
    virtual void onExit();
    /// Stops actions, schedules and listeners of this node and all its children.
    virtual void cleanup();

    // ---- drawing ----
    /// Visits the subtree in drawing order: children with negative z, this node, the rest.
    virtual void visit(Canvas& canvas, const Transform& parentWorld, uint8_t parentOpacity,
                       Color3 parentColor);
    /// Draws this node alone (nothing for a plain node).
    virtual void draw(Canvas& canvas, const Transform& world, Color4 tint);
    /// Calls `fn` for every visible node of the subtree in drawing order (the node
    /// drawn last is the front-most).
    void forEachVisibleInDrawOrder(const std::function<void(Node*)>& fn);

    // ---- drawn once ----
    /// Marks this subtree as one that does not change: a canvas that keeps
    /// pictures draws it once into an opaque picture of the screen, with
    /// every such subtree drawn before it, and starts each frame with a copy
    /// of that picture (`StillLayers`). The picture is made again when the
    /// subtree is marked changed, or when its place, size, look or shape
    /// (transforms, visibility, opacity and colour of its nodes, their
    /// number) changes. A still subtree is taken only in frames where nothing
    /// drawn before it touches what it draws; otherwise it is drawn as usual.
    void setStill(bool still) { still_ = still; }
    bool isStill() const { return still_; }
    /// Says that what this still subtree draws changed in a way its nodes'
    /// places do not show (a picture swapped, a label's text).
    void markStillChanged() { ++stillChanges_; }

    /// Kind name for logs and dumps (the class name).
    virtual const char* kindName() const { return "Node"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    Node() = default;

protected:
    ~Node() override;
    void sortChildren() const;
    void setParent(Node* p) { parent_ = p; }
    void detachChild(std::size_t index, bool cleanup);

private:
    friend class StillLayers;
    /// The opacity and colour a child is visited under: `own` under `parent`.
    static uint8_t fadedUnder(uint8_t own, uint8_t parent);
    static Color3 tintedUnder(Color3 own, Color3 parent);
    /// `transformUnder` for a turned node.
    Transform turnedUnder(const Transform& outer) const;

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    std::string name_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int z_ = 0;
    uint64_t arrival_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3 color_;
    BlendMode blend_ = BlendMode::Normal;
    bool running_ = false;
    bool paused_ = false;
    bool still_ = false;
    bool inPicture_ = false;  // drawn this frame by the copy of its still picture
    uint32_t stillChanges_ = 0;
};

}  // namespace engine
