#pragma once

#include "engine/core/Scene.h"
#include "engine/fx/TransitionsPicture.h"

namespace engine {

/// Base of the scene transition effects: each frame it makes pictures of the
/// two scenes and lets the effect paint them for the progress 0 to 1. Timing,
/// entering and exiting are those of TransitionScene. Effects are pure functions
/// of the progress, so the same progress always gives the same picture.
class EffectTransition : public TransitionScene {
public:
    const char* kindName() const override { return "EffectTransition"; }

protected:
    void drawEffect(Canvas& canvas, const Transform& parentWorld, uint8_t opacity, Color3 colour) override;
    /// Paints the effect at progress `p` (0 at the start, 1 at the end).
    virtual void paint(const TransitionPainter& painter, float p) const = 0;
};

// ---- zooms ----

/// The outgoing scene shrinks and jumps out to the left; the incoming one jumps
/// in from the right and grows.
class JumpZoomTransition : public EffectTransition {
public:
    static JumpZoomTransition* create(double seconds, Scene* incoming);
    const char* effectName() const override { return "jump-zoom"; }

protected:
    void paint(const TransitionPainter& painter, float p) const override;
};

/// The outgoing scene shrinks toward a point right of the centre while the
/// incoming one grows from a point left of it.
class ShrinkGrowTransition : public EffectTransition {
public:
    static ShrinkGrowTransition* create(double seconds, Scene* incoming);
    const char* effectName() const override { return "shrink-grow"; }

protected:
    void paint(const TransitionPainter& painter, float p) const override;
};

/// The outgoing scene spins away to nothing, then the incoming one spins in.
class RotateZoomTransition : public EffectTransition {
public:
    static RotateZoomTransition* create(double seconds, Scene* incoming);
    const char* effectName() const override { return "rotate-zoom"; }

protected:
    void paint(const TransitionPainter& painter, float p) const override;
};

// ---- wipes ----

/// The incoming scene is uncovered by a hand sweeping around the centre from
/// twelve o'clock.
class RadialWipeTransition : public EffectTransition {
public:
    enum class Turn { Clockwise, CounterClockwise };
    static RadialWipeTransition* create(double seconds, Scene* incoming, Turn turn);
    bool init(double seconds, Scene* incoming, Turn turn);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Turn turn_ = Turn::Clockwise;
};

/// The incoming scene is uncovered by an edge moving left to right
/// (horizontal) or bottom to top (vertical).
class WipeTransition : public EffectTransition {
public:
    enum class Direction { Horizontal, Vertical };
    static WipeTransition* create(double seconds, Scene* incoming, Direction direction);
    bool init(double seconds, Scene* incoming, Direction direction);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Direction direction_ = Direction::Horizontal;
};

/// A centred rectangle: growing, it shows the incoming scene inside (inside
/// out); shrinking, it keeps the outgoing scene inside (outside in).
class CentreWipeTransition : public EffectTransition {
public:
    enum class Way { InsideOut, OutsideIn };
    static CentreWipeTransition* create(double seconds, Scene* incoming, Way way);
    bool init(double seconds, Scene* incoming, Way way);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Way way_ = Way::InsideOut;
};

// ---- fades ----

/// The incoming scene fades in over the outgoing one.
class CrossFadeTransition : public EffectTransition {
public:
    static CrossFadeTransition* create(double seconds, Scene* incoming);
    const char* effectName() const override { return "cross-fade"; }

protected:
    void paint(const TransitionPainter& painter, float p) const override;
};

/// The outgoing scene fades to a colour in the first half, the incoming one
/// fades in from it in the second.
class FadeThroughColourTransition : public EffectTransition {
public:
    static FadeThroughColourTransition* create(double seconds, Scene* incoming, Color3 colour);
    bool init(double seconds, Scene* incoming, Color3 colour);
    using EffectTransition::init;
    Color3 colour() const { return colour_; }
    /// "fade-through-black", "fade-through-white", else "fade-through-colour".
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Color3 colour_{0, 0, 0};
};

// ---- page turn ----

/// The outgoing page folds over from the right edge to the left, showing its
/// shaded back and the incoming page beneath (forward); backward, the incoming
/// page unfolds from the left over the outgoing one.
class PageTurnTransition : public EffectTransition {
public:
    enum class Way { Forward, Backward };
    static PageTurnTransition* create(double seconds, Scene* incoming, Way way);
    bool init(double seconds, Scene* incoming, Way way);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Way way_ = Way::Forward;
};

// ---- tiles and strips ----

/// The outgoing scene breaks into tiles that shrink and fade away in a wave
/// running diagonally toward one corner, uncovering the incoming scene.
class TileFadeTransition : public EffectTransition {
public:
    enum class Toward { TopRight, BottomLeft };
    static TileFadeTransition* create(double seconds, Scene* incoming, Toward toward);
    bool init(double seconds, Scene* incoming, Toward toward);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Toward toward_ = Toward::TopRight;
};

/// The outgoing scene breaks into horizontal strips that fade away one after
/// the other, from the bottom up or from the top down.
class StripFadeTransition : public EffectTransition {
public:
    enum class Direction { Up, Down };
    static StripFadeTransition* create(double seconds, Scene* incoming, Direction direction);
    bool init(double seconds, Scene* incoming, Direction direction);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Direction direction_ = Direction::Up;
};

/// Tiles of the outgoing scene turn off one by one in a fixed shuffled order.
class TilesOffTransition : public EffectTransition {
public:
    static TilesOffTransition* create(double seconds, Scene* incoming);
    const char* effectName() const override { return "tiles-off"; }

protected:
    void paint(const TransitionPainter& painter, float p) const override;
};

/// The outgoing scene splits into three rows sliding out to the sides in turn
/// (rows), or three columns sliding out up and down (columns).
class SplitTransition : public EffectTransition {
public:
    enum class Parts { Rows, Columns };
    static SplitTransition* create(double seconds, Scene* incoming, Parts parts);
    bool init(double seconds, Scene* incoming, Parts parts);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Parts parts_ = Parts::Rows;
};

// ---- flips ----

/// The outgoing scene turns away around an axis through the centre, seen in
/// perspective, and the incoming one turns in from behind it; with zoom both
/// also shrink to half size at the midpoint. The vertical axis turns left over
/// (the right edge comes toward the viewer) or right over; the horizontal axis
/// up over or down over; the diagonal axis (bottom left to top right) left over
/// or right over.
class FlipTransition : public EffectTransition {
public:
    enum class Axis { Vertical, Horizontal, Diagonal };
    /// `reverse` turns the other way: right over, down over.
    static FlipTransition* create(double seconds, Scene* incoming, Axis axis, bool reverse, bool zoom);
    bool init(double seconds, Scene* incoming, Axis axis, bool reverse, bool zoom);
    using EffectTransition::init;
    Axis axis() const { return axis_; }
    bool reversed() const { return reverse_; }
    bool zooms() const { return zoom_; }
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Axis axis_ = Axis::Vertical;
    bool reverse_ = false;
    bool zoom_ = false;
};

// ---- moves ----

/// Which edge a scene comes in from.
enum class Edge { Left, Right, Top, Bottom };

/// The incoming scene moves in from an edge over the outgoing one, which stays.
class MoveInTransition : public EffectTransition {
public:
    static MoveInTransition* create(double seconds, Scene* incoming, Edge from);
    bool init(double seconds, Scene* incoming, Edge from);
    using EffectTransition::init;
    Edge from() const { return from_; }
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Edge from_ = Edge::Left;
};

/// The incoming scene slides in from an edge and pushes the outgoing one out
/// at the opposite edge.
class SlideInTransition : public EffectTransition {
public:
    static SlideInTransition* create(double seconds, Scene* incoming, Edge from);
    bool init(double seconds, Scene* incoming, Edge from);
    using EffectTransition::init;
    Edge from() const { return from_; }
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Edge from_ = Edge::Left;
};

}  // namespace engine
