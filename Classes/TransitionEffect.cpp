/*
 * Switches scenes, either directly or wrapped in one of 41 transition effects picked by number.
 * replaceScene asks createTransition for the effect and hands the result to the director, falling
 * back to the plain scene when there is none. The director's depth test is shared state:
 * createTransition turns it off for each effect, and the two page turns turn it on again in their
 * own create.
 */
#include "TransitionEffect.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
constexpr double kSwitchSeconds = 0.5;
}

void TransitionEffect::replaceScene(Scene* scene, int transitionId) {
    Director& director = Director::instance();
    // This path skips createTransition, so it leaves the depth test as the last switch set it.
    if (transitionId == -1) {
        director.replaceScene(scene);
        return;
    }
    TransitionScene* transition = createTransition(transitionId, kSwitchSeconds, scene);
    // Ids such as 41 or -2 end up here. The depth test has already been turned off by then.
    if (!transition) {
        // The director is never asked to run a null scene.
        log("TransitionEffect: unknown transition id %d, switching without an effect", transitionId);
        director.replaceScene(scene);
        return;
    }
    director.replaceScene(transition);
}

TransitionScene* TransitionEffect::createTransition(int id, double t, Scene* s) {
    // Has to come before the switch: the page turns (8 and 9) turn the depth test on while they
    // are being created, and doing this afterwards would undo it. It also clears what an earlier
    // page turn left on.
    Director::instance().setDepthTest(false);
    // The numbers are what callers pass to replaceScene, so renumbering a case changes the effect
    // they get.
    switch (id) {
        case 0:
            return JumpZoomTransition::create(t, s);
        case 1:
            return RadialWipeCounterClockwise::create(t, s);
        case 2:
            return RadialWipeClockwise::create(t, s);
        case 3:
            return HorizontalWipe::create(t, s);
        case 4:
            return VerticalWipe::create(t, s);
        case 5:
            return InsideOutWipe::create(t, s);
        case 6:
            return OutsideInWipe::create(t, s);
        case 7:
            return CrossFadeTransition::create(t, s);
        case 8:
            return PageTransitionForward::create(t, s);
        case 9:
            return PageTransitionBackward::create(t, s);
        case 10:
            return TileFadeTowardTopRight::create(t, s);
        case 11:
            return TileFadeTowardBottomLeft::create(t, s);
        case 12:
            return StripFadeUp::create(t, s);
        case 13:
            return StripFadeDown::create(t, s);
        case 14:
            return TilesOffTransition::create(t, s);
        case 15:
            return SplitRowsTransition::create(t, s);
        case 16:
            return SplitColumnsTransition::create(t, s);
        case 17:
            return FadeThroughBlack::create(t, s);
        case 18:
            return FadeWhiteTransition::create(t, s);
        // Ids 19 to 24 are the plain flips and 25 to 30 their zooming forms in the same order, so
        // adding 6 gives the zooming form: 21 (FlipYUpOver) pairs with 27 (ZoomFlipYUpOver).
        case 19:
            return FlipXLeftOver::create(t, s);
        case 20:
            return FlipXRightOver::create(t, s);
        case 21:
            return FlipYUpOver::create(t, s);
        case 22:
            return FlipYDownOver::create(t, s);
        case 23:
            return FlipAngularLeftOver::create(t, s);
        case 24:
            return FlipAngularRightOver::create(t, s);
        case 25:
            return ZoomFlipXLeftOver::create(t, s);
        case 26:
            return ZoomFlipXRightOver::create(t, s);
        case 27:
            return ZoomFlipYUpOver::create(t, s);
        case 28:
            return ZoomFlipYDownOver::create(t, s);
        case 29:
            return ZoomFlipAngularLeftOver::create(t, s);
        case 30:
            return ZoomFlipAngularRightOver::create(t, s);
        case 31:
            return ShrinkGrowTransition::create(t, s);
        case 32:
            return RotateZoomTransition::create(t, s);
        // Ids 33 to 36 move in and 37 to 40 slide in, both ordered left, right, top, bottom, so 35
        // and 39 both come from the top.
        case 33:
            return MoveInFromLeft::create(t, s);
        case 34:
            return MoveInFromRight::create(t, s);
        case 35:
            return MoveInFromTop::create(t, s);
        case 36:
            return MoveInFromBottom::create(t, s);
        case 37:
            return SlideInFromLeft::create(t, s);
        case 38:
            return SlideInFromRight::create(t, s);
        case 39:
            return SlideInFromTop::create(t, s);
        case 40:
            return SlideInFromBottom::create(t, s);
        default:
            // replaceScene relies on this null to recognise an unknown id.
            return nullptr;
    }
}

PageTransitionForward* PageTransitionForward::create(double duration, Scene* scene) {
    // Enabled before the object is built, and not switched off again here; the next
    // createTransition call does that.
    Director::instance().setDepthTest(true);
    return createObject<PageTransitionForward>(duration, scene);
}

PageTransitionBackward* PageTransitionBackward::create(double duration, Scene* scene) {
    Director::instance().setDepthTest(true);
    return createObject<PageTransitionBackward>(duration, scene);
}

// Defines create for a class already declared in the header with this exact signature. A new
// effect needs that declaration, a line below and its own case in createTransition before an id
// can reach it.
#define THIN_TRANSITION(Name)                           \
    Name* Name::create(double duration, Scene* scene) { \
        return createObject<Name>(duration, scene);     \
    }

// These effects leave the depth test alone, so when made through createTransition they run with it
// off.
THIN_TRANSITION(FadeWhiteTransition)
THIN_TRANSITION(FlipXLeftOver)
THIN_TRANSITION(FlipXRightOver)
THIN_TRANSITION(FlipYUpOver)
THIN_TRANSITION(FlipYDownOver)
THIN_TRANSITION(FlipAngularLeftOver)
THIN_TRANSITION(FlipAngularRightOver)
THIN_TRANSITION(ZoomFlipXLeftOver)
THIN_TRANSITION(ZoomFlipXRightOver)
THIN_TRANSITION(ZoomFlipYUpOver)
THIN_TRANSITION(ZoomFlipYDownOver)
THIN_TRANSITION(ZoomFlipAngularLeftOver)
THIN_TRANSITION(ZoomFlipAngularRightOver)
