#pragma once

#include "engine/core/Scene.h"
#include "engine/fx/Transitions.h"

/// Scene switches, directly or through a transition effect chosen by its id
/// (-1 none, 0 to 40 the effects of `createTransition`). Every switch lasts 0.5 s.
class TransitionEffect {
public:
    /// Replaces the running scene with `scene`: at once for id -1, otherwise
    /// through the effect of that id over 0.5 s. An unknown id is refused with a
    /// log line and the scene is shown without an effect.
    static void replaceScene(engine::Scene* scene, int transitionId);
    /// The effect of `id` leading to `scene` over `duration` seconds, or null for an
    /// id outside 0 to 40. Switches the director's depth test off first.
    static engine::TransitionScene* createTransition(int id, double duration, engine::Scene* scene);
};

// The program's own thin effects over the engine's transitions.

/// Page turn forward; the director's depth test goes on first.
class PageTransitionForward : public engine::PageTurnForward {
public:
    static PageTransitionForward* create(double duration, engine::Scene* scene);
};

/// Page turn backward; the director's depth test goes on first.
class PageTransitionBackward : public engine::PageTurnBackward {
public:
    static PageTransitionBackward* create(double duration, engine::Scene* scene);
};

/// Fade through white.
class FadeWhiteTransition : public engine::FadeThroughWhite {
public:
    static FadeWhiteTransition* create(double duration, engine::Scene* scene);
};

/// Flips around the vertical axis, left over / right over.
class FlipXLeftOver : public engine::FlipVerticalAxisLeft {
public:
    static FlipXLeftOver* create(double duration, engine::Scene* scene);
};
class FlipXRightOver : public engine::FlipVerticalAxisRight {
public:
    static FlipXRightOver* create(double duration, engine::Scene* scene);
};

/// Flips around the horizontal axis, up over / down over.
class FlipYUpOver : public engine::FlipHorizontalAxisUp {
public:
    static FlipYUpOver* create(double duration, engine::Scene* scene);
};
class FlipYDownOver : public engine::FlipHorizontalAxisDown {
public:
    static FlipYDownOver* create(double duration, engine::Scene* scene);
};

/// Diagonal flips, left over / right over.
class FlipAngularLeftOver : public engine::FlipDiagonalLeft {
public:
    static FlipAngularLeftOver* create(double duration, engine::Scene* scene);
};
class FlipAngularRightOver : public engine::FlipDiagonalRight {
public:
    static FlipAngularRightOver* create(double duration, engine::Scene* scene);
};

/// The zooming forms of the six flips.
class ZoomFlipXLeftOver : public engine::ZoomFlipVerticalAxisLeft {
public:
    static ZoomFlipXLeftOver* create(double duration, engine::Scene* scene);
};
class ZoomFlipXRightOver : public engine::ZoomFlipVerticalAxisRight {
public:
    static ZoomFlipXRightOver* create(double duration, engine::Scene* scene);
};
class ZoomFlipYUpOver : public engine::ZoomFlipHorizontalAxisUp {
public:
    static ZoomFlipYUpOver* create(double duration, engine::Scene* scene);
};
class ZoomFlipYDownOver : public engine::ZoomFlipHorizontalAxisDown {
public:
    static ZoomFlipYDownOver* create(double duration, engine::Scene* scene);
};
class ZoomFlipAngularLeftOver : public engine::ZoomFlipDiagonalLeft {
public:
    static ZoomFlipAngularLeftOver* create(double duration, engine::Scene* scene);
};
class ZoomFlipAngularRightOver : public engine::ZoomFlipDiagonalRight {
public:
    static ZoomFlipAngularRightOver* create(double duration, engine::Scene* scene);
};
