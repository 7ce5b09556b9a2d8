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
    bool init(double seconds, Scene* incoming, Turn turn);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Turn turn_ = Turn::Clockwise;
};

class RadialWipeCounterClockwise : public RadialWipeTransition {
public:
    static RadialWipeCounterClockwise* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return RadialWipeTransition::init(seconds, incoming, Turn::CounterClockwise);
    }
};

class RadialWipeClockwise : public RadialWipeTransition {
public:
    static RadialWipeClockwise* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return RadialWipeTransition::init(seconds, incoming, Turn::Clockwise);
    }
};

/// The incoming scene is uncovered by an edge moving left to right
/// (horizontal) or bottom to top (vertical).
class WipeTransition : public EffectTransition {
public:
    enum class Direction { Horizontal, Vertical };
    bool init(double seconds, Scene* incoming, Direction direction);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Direction direction_ = Direction::Horizontal;
};

class HorizontalWipe : public WipeTransition {
public:
    static HorizontalWipe* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return WipeTransition::init(seconds, incoming, Direction::Horizontal);
    }
};

class VerticalWipe : public WipeTransition {
public:
    static VerticalWipe* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return WipeTransition::init(seconds, incoming, Direction::Vertical);
    }
};

/// A centred rectangle: growing, it shows the incoming scene inside (inside
/// out); shrinking, it keeps the outgoing scene inside (outside in).
class CentreWipeTransition : public EffectTransition {
public:
    enum class Way { InsideOut, OutsideIn };
    bool init(double seconds, Scene* incoming, Way way);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Way way_ = Way::InsideOut;
};

class InsideOutWipe : public CentreWipeTransition {
public:
    static InsideOutWipe* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return CentreWipeTransition::init(seconds, incoming, Way::InsideOut);
    }
};

class OutsideInWipe : public CentreWipeTransition {
public:
    static OutsideInWipe* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return CentreWipeTransition::init(seconds, incoming, Way::OutsideIn);
    }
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
    const char* effectName() const override { return "fade-through-colour"; }

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Color3 colour_{0, 0, 0};
};

class FadeThroughBlack : public FadeThroughColourTransition {
public:
    static FadeThroughBlack* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FadeThroughColourTransition::init(seconds, incoming, {0, 0, 0});
    }
    const char* effectName() const override { return "fade-through-black"; }
};

class FadeThroughWhite : public FadeThroughColourTransition {
public:
    static FadeThroughWhite* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FadeThroughColourTransition::init(seconds, incoming, {255, 255, 255});
    }
    const char* effectName() const override { return "fade-through-white"; }
};

// ---- page turn ----

/// The outgoing page folds over from the right edge to the left, showing its
/// shaded back and the incoming page beneath (forward); backward, the incoming
/// page unfolds from the left over the outgoing one.
class PageTurnTransition : public EffectTransition {
public:
    enum class Way { Forward, Backward };
    bool init(double seconds, Scene* incoming, Way way);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Way way_ = Way::Forward;
};

class PageTurnForward : public PageTurnTransition {
public:
    static PageTurnForward* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return PageTurnTransition::init(seconds, incoming, Way::Forward);
    }
};

class PageTurnBackward : public PageTurnTransition {
public:
    static PageTurnBackward* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return PageTurnTransition::init(seconds, incoming, Way::Backward);
    }
};

// ---- tiles and strips ----

/// The outgoing scene breaks into tiles that shrink and fade away in a wave
/// running diagonally toward one corner, uncovering the incoming scene.
class TileFadeTransition : public EffectTransition {
public:
    enum class Toward { TopRight, BottomLeft };
    bool init(double seconds, Scene* incoming, Toward toward);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Toward toward_ = Toward::TopRight;
};

class TileFadeTowardTopRight : public TileFadeTransition {
public:
    static TileFadeTowardTopRight* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return TileFadeTransition::init(seconds, incoming, Toward::TopRight);
    }
};

class TileFadeTowardBottomLeft : public TileFadeTransition {
public:
    static TileFadeTowardBottomLeft* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return TileFadeTransition::init(seconds, incoming, Toward::BottomLeft);
    }
};

/// The outgoing scene breaks into horizontal strips that fade away one after
/// the other, from the bottom up or from the top down.
class StripFadeTransition : public EffectTransition {
public:
    enum class Direction { Up, Down };
    bool init(double seconds, Scene* incoming, Direction direction);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Direction direction_ = Direction::Up;
};

class StripFadeUp : public StripFadeTransition {
public:
    static StripFadeUp* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return StripFadeTransition::init(seconds, incoming, Direction::Up);
    }
};

class StripFadeDown : public StripFadeTransition {
public:
    static StripFadeDown* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return StripFadeTransition::init(seconds, incoming, Direction::Down);
    }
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
    bool init(double seconds, Scene* incoming, Parts parts);
    using EffectTransition::init;
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Parts parts_ = Parts::Rows;
};

class SplitRowsTransition : public SplitTransition {
public:
    static SplitRowsTransition* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return SplitTransition::init(seconds, incoming, Parts::Rows);
    }
};

class SplitColumnsTransition : public SplitTransition {
public:
    static SplitColumnsTransition* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return SplitTransition::init(seconds, incoming, Parts::Columns);
    }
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

class FlipVerticalAxisLeft : public FlipTransition {
public:
    static FlipVerticalAxisLeft* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Vertical, false, false);
    }
};

class FlipVerticalAxisRight : public FlipTransition {
public:
    static FlipVerticalAxisRight* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Vertical, true, false);
    }
};

class FlipHorizontalAxisUp : public FlipTransition {
public:
    static FlipHorizontalAxisUp* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Horizontal, false, false);
    }
};

class FlipHorizontalAxisDown : public FlipTransition {
public:
    static FlipHorizontalAxisDown* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Horizontal, true, false);
    }
};

class FlipDiagonalLeft : public FlipTransition {
public:
    static FlipDiagonalLeft* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Diagonal, false, false);
    }
};

class FlipDiagonalRight : public FlipTransition {
public:
    static FlipDiagonalRight* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Diagonal, true, false);
    }
};

class ZoomFlipVerticalAxisLeft : public FlipTransition {
public:
    static ZoomFlipVerticalAxisLeft* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Vertical, false, true);
    }
};

class ZoomFlipVerticalAxisRight : public FlipTransition {
public:
    static ZoomFlipVerticalAxisRight* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Vertical, true, true);
    }
};

class ZoomFlipHorizontalAxisUp : public FlipTransition {
public:
    static ZoomFlipHorizontalAxisUp* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Horizontal, false, true);
    }
};

class ZoomFlipHorizontalAxisDown : public FlipTransition {
public:
    static ZoomFlipHorizontalAxisDown* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Horizontal, true, true);
    }
};

class ZoomFlipDiagonalLeft : public FlipTransition {
public:
    static ZoomFlipDiagonalLeft* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Diagonal, false, true);
    }
};

class ZoomFlipDiagonalRight : public FlipTransition {
public:
    static ZoomFlipDiagonalRight* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return FlipTransition::init(seconds, incoming, Axis::Diagonal, true, true);
    }
};

// ---- moves ----

/// Which edge a scene comes in from.
enum class Edge { Left, Right, Top, Bottom };

/// The incoming scene moves in from an edge over the outgoing one, which stays.
class MoveInTransition : public EffectTransition {
public:
    bool init(double seconds, Scene* incoming, Edge from);
    using EffectTransition::init;
    Edge from() const { return from_; }
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Edge from_ = Edge::Left;
};

class MoveInFromLeft : public MoveInTransition {
public:
    static MoveInFromLeft* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return MoveInTransition::init(seconds, incoming, Edge::Left);
    }
};

class MoveInFromRight : public MoveInTransition {
public:
    static MoveInFromRight* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return MoveInTransition::init(seconds, incoming, Edge::Right);
    }
};

class MoveInFromTop : public MoveInTransition {
public:
    static MoveInFromTop* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return MoveInTransition::init(seconds, incoming, Edge::Top);
    }
};

class MoveInFromBottom : public MoveInTransition {
public:
    static MoveInFromBottom* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return MoveInTransition::init(seconds, incoming, Edge::Bottom);
    }
};

/// The incoming scene slides in from an edge and pushes the outgoing one out
/// at the opposite edge.
class SlideInTransition : public EffectTransition {
public:
    bool init(double seconds, Scene* incoming, Edge from);
    using EffectTransition::init;
    Edge from() const { return from_; }
    const char* effectName() const override;

protected:
    void paint(const TransitionPainter& painter, float p) const override;

private:
    Edge from_ = Edge::Left;
};

class SlideInFromLeft : public SlideInTransition {
public:
    static SlideInFromLeft* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return SlideInTransition::init(seconds, incoming, Edge::Left);
    }
};

class SlideInFromRight : public SlideInTransition {
public:
    static SlideInFromRight* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return SlideInTransition::init(seconds, incoming, Edge::Right);
    }
};

class SlideInFromTop : public SlideInTransition {
public:
    static SlideInFromTop* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return SlideInTransition::init(seconds, incoming, Edge::Top);
    }
};

class SlideInFromBottom : public SlideInTransition {
public:
    static SlideInFromBottom* create(double seconds, Scene* incoming);
    bool init(double seconds, Scene* incoming) {
        return SlideInTransition::init(seconds, incoming, Edge::Bottom);
    }
};

}  // namespace engine
