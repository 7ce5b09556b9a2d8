/*
 * Builds one shared, read-only table that pairs each transition id from 0 to 40 with a name and a
 * function that creates the effect. Tests loop over effects() and call `create` with a duration
 * and an incoming scene, so they can run every entry without knowing its class. A test that needs
 * one particular effect can call factory() with that class directly.
 */
#pragma once

// The transition effects by the game's transition ids, for the tests of the
// headless and the desktop backend.

#include <functional>
#include <vector>

#include "engine/fx/Transitions.h"

namespace test {

using namespace engine;

using Factory = std::function<TransitionScene*(double, Scene*)>;

// The entries stand in id order without gaps, so an entry's position equals its id.
struct Effect {
    int id;  // the game's transition id for this effect
    // Must equal what effectName() returns for the created object; the transition tests compare
    // the two as text.
    const char* name;
    Factory create;
};

// Wraps the static create() of T in the common signature. Each effect class has its own pointer
// type, and the lambda's explicit return type converts it to TransitionScene*.
template <class T>
Factory factory() {
    // Passes on whatever T::create() returns, including null when there is no incoming scene.
    return [](double seconds, Scene* scene) -> TransitionScene* { return T::create(seconds, scene); };
}

inline const std::vector<Effect>& effects() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. Because the function is inline, all source files that include this header share the
    // same table.
    static const std::vector<Effect> all = {
        {0, "jump-zoom", factory<JumpZoomTransition>()},
        {1, "radial-wipe-counter-clockwise", factory<RadialWipeCounterClockwise>()},
        {2, "radial-wipe-clockwise", factory<RadialWipeClockwise>()},
        {3, "wipe-horizontal", factory<HorizontalWipe>()},
        {4, "wipe-vertical", factory<VerticalWipe>()},
        {5, "wipe-inside-out", factory<InsideOutWipe>()},
        {6, "wipe-outside-in", factory<OutsideInWipe>()},
        {7, "cross-fade", factory<CrossFadeTransition>()},
        {8, "page-turn-forward", factory<PageTurnForward>()},
        {9, "page-turn-backward", factory<PageTurnBackward>()},
        {10, "tile-fade-top-right", factory<TileFadeTowardTopRight>()},
        {11, "tile-fade-bottom-left", factory<TileFadeTowardBottomLeft>()},
        {12, "strip-fade-up", factory<StripFadeUp>()},
        {13, "strip-fade-down", factory<StripFadeDown>()},
        {14, "tiles-off", factory<TilesOffTransition>()},
        {15, "split-rows", factory<SplitRowsTransition>()},
        {16, "split-columns", factory<SplitColumnsTransition>()},
        {17, "fade-through-black", factory<FadeThroughBlack>()},
        {18, "fade-through-white", factory<FadeThroughWhite>()},
        {19, "flip-vertical-left", factory<FlipVerticalAxisLeft>()},
        {20, "flip-vertical-right", factory<FlipVerticalAxisRight>()},
        {21, "flip-horizontal-up", factory<FlipHorizontalAxisUp>()},
        {22, "flip-horizontal-down", factory<FlipHorizontalAxisDown>()},
        {23, "flip-diagonal-left", factory<FlipDiagonalLeft>()},
        {24, "flip-diagonal-right", factory<FlipDiagonalRight>()},
        {25, "zoom-flip-vertical-left", factory<ZoomFlipVerticalAxisLeft>()},
        {26, "zoom-flip-vertical-right", factory<ZoomFlipVerticalAxisRight>()},
        {27, "zoom-flip-horizontal-up", factory<ZoomFlipHorizontalAxisUp>()},
        {28, "zoom-flip-horizontal-down", factory<ZoomFlipHorizontalAxisDown>()},
        {29, "zoom-flip-diagonal-left", factory<ZoomFlipDiagonalLeft>()},
        {30, "zoom-flip-diagonal-right", factory<ZoomFlipDiagonalRight>()},
        {31, "shrink-grow", factory<ShrinkGrowTransition>()},
        {32, "rotate-zoom", factory<RotateZoomTransition>()},
        {33, "move-in-left", factory<MoveInFromLeft>()},
        {34, "move-in-right", factory<MoveInFromRight>()},
        {35, "move-in-top", factory<MoveInFromTop>()},
        {36, "move-in-bottom", factory<MoveInFromBottom>()},
        {37, "slide-in-left", factory<SlideInFromLeft>()},
        {38, "slide-in-right", factory<SlideInFromRight>()},
        {39, "slide-in-top", factory<SlideInFromTop>()},
        {40, "slide-in-bottom", factory<SlideInFromBottom>()},
    };
    return all;
}

}  // namespace test
