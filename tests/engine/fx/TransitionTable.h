/*
 * Gives the transition tests one table that pairs the name of an effect with a function creating
 * it from a duration and an incoming scene. The differing create signatures are hidden by binding
 * each effect's extra arguments in a closure, so a test can loop over the table or pick a row by
 * name and call both the same way. The table is built once and only read afterwards.
 */
#pragma once

// Every transition effect of the engine with each of its parameters, by its
// name, for the tests of the headless and the desktop backend.

#include <functional>
#include <string>
#include <vector>

#include "engine/fx/Transitions.h"

namespace test {

using namespace engine;

using Factory = std::function<TransitionScene*(double, Scene*)>;

// A row holds no transition, only the means to make one, so the same row can be used for many runs
// with different scenes.
struct Effect {
    const char* name;  // its effectName()
    Factory create;
};

/// Makes a `T` with `params` after the duration and the incoming scene.
template <class T, class... Params>
Factory factory(Params... params) {
    // The parameters are captured by copy, because the closure lives on in the table long after
    // this call has returned. `seconds` and `scene` are supplied at each call, and the result is
    // handed on as the common base pointer.
    return [=](double seconds, Scene* scene) -> TransitionScene* {
        return T::create(seconds, scene, params...);
    };
}

// The static is filled on the first call and lives until the program ends, so the reference and
// the `name` pointers stay valid. As the function is inline, test files that include this header
// share one table.
inline const std::vector<Effect>& effects() {
    using Flip = FlipTransition;
    using Axis = FlipTransition::Axis;
    // Names have to be unique, since the lookup below stops at the first match. For the flips the
    // first flag chooses between left or up (false) and right or down (true), and the second adds
    // the zoom. "zoom-flip-diagonal-left" therefore calls FlipTransition::create(seconds, scene,
    // Axis::Diagonal, false, true).
    static const std::vector<Effect> all = {
        {"jump-zoom", factory<JumpZoomTransition>()},
        {"radial-wipe-counter-clockwise",
         factory<RadialWipeTransition>(RadialWipeTransition::Turn::CounterClockwise)},
        {"radial-wipe-clockwise", factory<RadialWipeTransition>(RadialWipeTransition::Turn::Clockwise)},
        {"wipe-horizontal", factory<WipeTransition>(WipeTransition::Direction::Horizontal)},
        {"wipe-vertical", factory<WipeTransition>(WipeTransition::Direction::Vertical)},
        {"wipe-inside-out", factory<CentreWipeTransition>(CentreWipeTransition::Way::InsideOut)},
        {"wipe-outside-in", factory<CentreWipeTransition>(CentreWipeTransition::Way::OutsideIn)},
        {"cross-fade", factory<CrossFadeTransition>()},
        {"page-turn-forward", factory<PageTurnTransition>(PageTurnTransition::Way::Forward)},
        {"page-turn-backward", factory<PageTurnTransition>(PageTurnTransition::Way::Backward)},
        {"tile-fade-top-right", factory<TileFadeTransition>(TileFadeTransition::Toward::TopRight)},
        {"tile-fade-bottom-left", factory<TileFadeTransition>(TileFadeTransition::Toward::BottomLeft)},
        {"strip-fade-up", factory<StripFadeTransition>(StripFadeTransition::Direction::Up)},
        {"strip-fade-down", factory<StripFadeTransition>(StripFadeTransition::Direction::Down)},
        {"tiles-off", factory<TilesOffTransition>()},
        {"split-rows", factory<SplitTransition>(SplitTransition::Parts::Rows)},
        {"split-columns", factory<SplitTransition>(SplitTransition::Parts::Columns)},
        {"fade-through-black", factory<FadeThroughColourTransition>(Color3{0, 0, 0})},
        {"fade-through-white", factory<FadeThroughColourTransition>(Color3{255, 255, 255})},
        {"flip-vertical-left", factory<Flip>(Axis::Vertical, false, false)},
        {"flip-vertical-right", factory<Flip>(Axis::Vertical, true, false)},
        {"flip-horizontal-up", factory<Flip>(Axis::Horizontal, false, false)},
        {"flip-horizontal-down", factory<Flip>(Axis::Horizontal, true, false)},
        {"flip-diagonal-left", factory<Flip>(Axis::Diagonal, false, false)},
        {"flip-diagonal-right", factory<Flip>(Axis::Diagonal, true, false)},
        {"zoom-flip-vertical-left", factory<Flip>(Axis::Vertical, false, true)},
        {"zoom-flip-vertical-right", factory<Flip>(Axis::Vertical, true, true)},
        {"zoom-flip-horizontal-up", factory<Flip>(Axis::Horizontal, false, true)},
        {"zoom-flip-horizontal-down", factory<Flip>(Axis::Horizontal, true, true)},
        {"zoom-flip-diagonal-left", factory<Flip>(Axis::Diagonal, false, true)},
        {"zoom-flip-diagonal-right", factory<Flip>(Axis::Diagonal, true, true)},
        {"shrink-grow", factory<ShrinkGrowTransition>()},
        {"rotate-zoom", factory<RotateZoomTransition>()},
        {"move-in-left", factory<MoveInTransition>(Edge::Left)},
        {"move-in-right", factory<MoveInTransition>(Edge::Right)},
        {"move-in-top", factory<MoveInTransition>(Edge::Top)},
        {"move-in-bottom", factory<MoveInTransition>(Edge::Bottom)},
        {"slide-in-left", factory<SlideInTransition>(Edge::Left)},
        {"slide-in-right", factory<SlideInTransition>(Edge::Right)},
        {"slide-in-top", factory<SlideInTransition>(Edge::Top)},
        {"slide-in-bottom", factory<SlideInTransition>(Edge::Bottom)},
    };
    return all;
}

/// The factory of the effect named `name` (one of `effects()`).
inline Factory effect(const char* name) {
    // Compares through std::string because both names are char pointers, and == on those would
    // compare addresses, not text.
    for (const Effect& e : effects()) {
        if (std::string(e.name) == name) return e.create;
    }
    // An unknown name gives an empty function, and calling that throws std::bad_function_call, so
    // a misspelt name shows up at the call and not here.
    return {};
}

}  // namespace test
