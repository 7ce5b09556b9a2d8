#pragma once

#include "engine/core/Events.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;

/// A window (its content size) onto a larger inner container. The inner
/// container's position is the scroll offset: (0, 0) puts the inner
/// container's bottom-left corner on the view's bottom-left corner; the top of a
/// taller container shows at offset y = view height - inner height. Dragging
/// moves it along the scroll direction; on release it glides on with inertia,
/// and bounces back when it went past an edge. All motion runs as an action on
/// the virtual clock, a function of time only, so it is deterministic and
/// pauses with the scroll view. Children belong in `innerContainer()`; drawing
/// is clipped to the view unless clipping is switched off.
class ScrollView : public Node {
public:
    enum class Direction { Vertical, Horizontal, Both };

    /// A scroll view of `viewSize` onto an inner container of `innerSize`, top-aligned.
    static ScrollView* create(Size viewSize, Size innerSize);
    static ScrollView* create();
    bool init() override;
    bool init(Size viewSize, Size innerSize);

    /// The node that holds the content; its position is the scroll offset.
    Node* innerContainer() const { return inner_.get(); }
    /// The inner container's size (the scrolled area).
    void setInnerSize(Size size);
    Size innerSize() const;
    /// The view size.
    void setContentSize(Size size) override;

    /// The scroll offset (the inner container's position).
    Vec2 offset() const;
    /// Lowest and highest offset on each axis: the inner container's edges meet
    /// the view's. A container smaller than the view sits top left.
    Vec2 minOffset() const;
    Vec2 maxOffset() const;
    /// Stops any motion and puts the offset at `offset`, brought within the bounds.
    void jumpTo(Vec2 offset);
    /// Stops a glide or bounce in progress where it is.
    void stopMotion();

    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    /// With bounce, dragging past an edge follows the finger at half speed and
    /// springs back on release; without, the offset stops at the edge.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    /// With inertia, a released drag glides on and slows down.
    void setInertiaEnabled(bool on) { inertia_ = on; }
    bool isInertiaEnabled() const { return inertia_; }
    void setClipping(bool on) { clipping_ = on; }
    bool isClipping() const { return clipping_; }
    /// A disabled scroll view takes no touches.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    /// True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    /// True while the content glides or springs back after a drag.
    bool isMoving() const;

    /// Touch phases of a widget inside the scroll view that claimed the touch:
    /// once the finger has moved far enough along the scroll direction the scroll
    /// view drags, and the widget cancels its own touch.
    void childTouchBegan(const Touch& touch);
    /// Answers true when the scroll view has taken the touch over.
    bool childTouchMoved(const Touch& touch);
    void childTouchEnded(const Touch& touch);
    void childTouchCancelled(const Touch& touch);

    /// Distance (points, along the scroll direction) a finger moves before dragging starts.
    static constexpr float kDragThreshold = 10.0f;
    /// Points the content moves for one notch of the mouse wheel over the view.
    static constexpr float kWheelStep = 150.0f;
    /// One turn of the mouse wheel at a world point: over the view the content
    /// moves by `kWheelStep` a notch along the scroll direction (turned away
    /// from the user it shows what lies above), within the bounds. Answers
    /// whether the view took it.
    bool wheel(Vec2 worldPoint, Vec2 notches);

    void visit(Canvas& canvas, const Transform& parentWorld, uint8_t parentOpacity,
               Color3 parentColor) override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "ScrollView"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ScrollView() = default;

private:
    void beginTouch(const Touch& touch);
    bool moveTouch(const Touch& touch);
    void endTouch();
    void dragBy(Vec2 delta);
    void letGo();
    void sample();
    Vec2 releaseVelocity() const;

    RefPtr<Node> inner_;
    RefPtr<TouchListener> listener_;
    RefPtr<WheelListener> wheelListener_;
    RefPtr<Action> motion_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = true;
    bool inertia_ = true;
    bool clipping_ = true;
    bool enabled_ = true;
    bool touching_ = false;
    bool dragging_ = false;
    Vec2 startLocal_, lastLocal_;
    struct Sample {
        Ticks time;
        Vec2 offset;
    };
    std::vector<Sample> samples_;
};

/// True when the world point lies inside every clipping ancestor of `node`
/// (scroll views and clipping panels): what is clipped away cannot be touched.
bool insideClippingAncestors(const Node* node, Vec2 world);

}  // namespace engine
