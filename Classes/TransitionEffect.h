#pragma once

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/fx/Transitions.h"

/// Scene switches, directly or through a transition effect chosen by its id
/// (-1 none, 0 to 40 the effects of `createTransition`, one table in
/// TransitionEffect.cpp). Every switch lasts 0.5 s.
class TransitionEffect {
public:
    // The ids the game switches with.
    static constexpr int NONE = -1;        // a plain replacement
    static constexpr int CROSS_FADE = 7;   // into the loading screen from a level's end
    static constexpr int FADE_BLACK = 17;  // from the logo to the main menu
    static constexpr int LAST_ID = 40;

    /// Replaces the running scene with `scene`: at once for id -1, otherwise
    /// through the effect of that id over 0.5 s. An unknown id is refused with a
    /// log line and the scene is shown without an effect.
    static void replaceScene(engine::Scene* scene, int transitionId);
    /// The effect of `id` leading to `scene` over `duration` seconds, or null for an
    /// id outside 0 to 40. Switches the director's depth test off first.
    static engine::TransitionScene* createTransition(int id, double duration, engine::Scene* scene);
};

// The program's own named effects: an engine effect with its parameters fixed,
// made like the engine's own from a duration and a scene.

/// `Effect` made with `params` after the duration and the scene.
template <class Effect, auto... params>
class FixedTransition : public Effect {
public:
    static FixedTransition* create(double duration, engine::Scene* scene) {
        return engine::createObject<FixedTransition>(duration, scene);
    }
    bool init(double duration, engine::Scene* scene) { return Effect::init(duration, scene, params...); }
};

/// A page turn; the director's depth test goes on first.
template <engine::PageTurnTransition::Way way>
class PageTransition : public FixedTransition<engine::PageTurnTransition, way> {
public:
    static PageTransition* create(double duration, engine::Scene* scene) {
        engine::Director::instance().setDepthTest(true);
        return engine::createObject<PageTransition>(duration, scene);
    }
};
using PageTransitionForward = PageTransition<engine::PageTurnTransition::Way::Forward>;
using PageTransitionBackward = PageTransition<engine::PageTurnTransition::Way::Backward>;

/// Fade through white.
class FadeWhiteTransition : public engine::FadeThroughColourTransition {
public:
    static FadeWhiteTransition* create(double duration, engine::Scene* scene);
    bool init(double duration, engine::Scene* scene);
};

/// A flip around the vertical (X), horizontal (Y) or diagonal (angular) axis,
/// turning left or up over, or (`reverse`) right or down over; with `zoom` the
/// scenes shrink to half size at the midpoint.
template <engine::FlipTransition::Axis axis, bool reverse, bool zoom>
using Flip = FixedTransition<engine::FlipTransition, axis, reverse, zoom>;
using FlipXLeftOver = Flip<engine::FlipTransition::Axis::Vertical, false, false>;
using FlipXRightOver = Flip<engine::FlipTransition::Axis::Vertical, true, false>;
using FlipYUpOver = Flip<engine::FlipTransition::Axis::Horizontal, false, false>;
using FlipYDownOver = Flip<engine::FlipTransition::Axis::Horizontal, true, false>;
using FlipAngularLeftOver = Flip<engine::FlipTransition::Axis::Diagonal, false, false>;
using FlipAngularRightOver = Flip<engine::FlipTransition::Axis::Diagonal, true, false>;
using ZoomFlipXLeftOver = Flip<engine::FlipTransition::Axis::Vertical, false, true>;
using ZoomFlipXRightOver = Flip<engine::FlipTransition::Axis::Vertical, true, true>;
using ZoomFlipYUpOver = Flip<engine::FlipTransition::Axis::Horizontal, false, true>;
using ZoomFlipYDownOver = Flip<engine::FlipTransition::Axis::Horizontal, true, true>;
using ZoomFlipAngularLeftOver = Flip<engine::FlipTransition::Axis::Diagonal, false, true>;
using ZoomFlipAngularRightOver = Flip<engine::FlipTransition::Axis::Diagonal, true, true>;
