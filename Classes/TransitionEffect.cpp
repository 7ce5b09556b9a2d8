/*
 * Switches the running scene, either directly or wrapped in a transition picked by id. The id goes
 * to `createTransition`, which uses it as an index into a constant table of factory functions, and
 * the transition made there is handed to the director in place of the bare scene. The table's
 * order is therefore part of its meaning, and a compile-time check guards it. The director's depth
 * test is shared state that is set before a factory runs.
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
    // Returns before `createTransition`, so a plain replacement leaves the director's depth test
    // as it was.
    if (transitionId == NONE) {
        director.replaceScene(scene);
        return;
    }
    TransitionScene* transition = createTransition(transitionId, kSwitchSeconds, scene);
    // Ids such as -2 or 41 end here; -1 has already returned above.
    if (!transition) {
        // The director is never asked to run a null scene.
        log("TransitionEffect: unknown transition id %d, switching without an effect", transitionId);
        director.replaceScene(scene);
        return;
    }
    director.replaceScene(transition);
}

namespace {

using Factory = TransitionScene* (*)(double, Scene*);

template <class T>
TransitionScene* make(double seconds, Scene* scene) {
    return T::create(seconds, scene);
}
// The fixed arguments are template parameters, so each instantiation is a plain function that fits
// `Factory`. Id 4, for example, calls `WipeTransition::create(seconds, scene, Wipe::Vertical)`.
template <class Effect, auto... params>
TransitionScene* makeWith(double seconds, Scene* scene) {
    return Effect::create(seconds, scene, params...);
}
TransitionScene* fadeThroughBlack(double seconds, Scene* scene) {
    return FadeThroughColourTransition::create(seconds, scene, {0, 0, 0});
}

using Turn = RadialWipeTransition::Turn;
using Wipe = WipeTransition::Direction;
using Centre = CentreWipeTransition::Way;
using Toward = TileFadeTransition::Toward;
using Strips = StripFadeTransition::Direction;
using Parts = SplitTransition::Parts;

// The lookup goes by position and never reads `id`; that field serves the compile-time check
// below.
struct Row {
    int id;
    Factory create;
};

// Every transition id and the effect it makes.
constexpr Row kTransitions[] = {
    {0, make<JumpZoomTransition>},
    {1, makeWith<RadialWipeTransition, Turn::CounterClockwise>},
    {2, makeWith<RadialWipeTransition, Turn::Clockwise>},
    {3, makeWith<WipeTransition, Wipe::Horizontal>},
    {4, makeWith<WipeTransition, Wipe::Vertical>},
    {5, makeWith<CentreWipeTransition, Centre::InsideOut>},
    {6, makeWith<CentreWipeTransition, Centre::OutsideIn>},
    {TransitionEffect::CROSS_FADE, make<CrossFadeTransition>},
    {8, make<PageTransitionForward>},
    {9, make<PageTransitionBackward>},
    {10, makeWith<TileFadeTransition, Toward::TopRight>},
    {11, makeWith<TileFadeTransition, Toward::BottomLeft>},
    {12, makeWith<StripFadeTransition, Strips::Up>},
    {13, makeWith<StripFadeTransition, Strips::Down>},
    {14, make<TilesOffTransition>},
    {15, makeWith<SplitTransition, Parts::Rows>},
    {16, makeWith<SplitTransition, Parts::Columns>},
    {TransitionEffect::FADE_BLACK, fadeThroughBlack},
    {18, make<FadeWhiteTransition>},
    {19, make<FlipXLeftOver>},
    {20, make<FlipXRightOver>},
    {21, make<FlipYUpOver>},
    {22, make<FlipYDownOver>},
    {23, make<FlipAngularLeftOver>},
    {24, make<FlipAngularRightOver>},
    {25, make<ZoomFlipXLeftOver>},
    {26, make<ZoomFlipXRightOver>},
    {27, make<ZoomFlipYUpOver>},
    {28, make<ZoomFlipYDownOver>},
    {29, make<ZoomFlipAngularLeftOver>},
    {30, make<ZoomFlipAngularRightOver>},
    {31, make<ShrinkGrowTransition>},
    {32, make<RotateZoomTransition>},
    {33, makeWith<MoveInTransition, Edge::Left>},
    {34, makeWith<MoveInTransition, Edge::Right>},
    {35, makeWith<MoveInTransition, Edge::Top>},
    {36, makeWith<MoveInTransition, Edge::Bottom>},
    {37, makeWith<SlideInTransition, Edge::Left>},
    {38, makeWith<SlideInTransition, Edge::Right>},
    {39, makeWith<SlideInTransition, Edge::Top>},
    {40, makeWith<SlideInTransition, Edge::Bottom>},
};

// Walks the rows with a counter: an id 8 in the eighth row fails because 7 is expected there. A
// table that stops at id 39 leaves `next` at 40 instead of 41 and fails too.
constexpr bool everyIdInItsRow() {
    int next = 0;
    for (const Row& row : kTransitions) {
        if (row.id != next++) return false;
    }
    return next == TransitionEffect::LAST_ID + 1;
}
static_assert(everyIdInItsRow(), "the transition table holds the ids 0 to 40, each in its own row");

}  // namespace

TransitionScene* TransitionEffect::createTransition(int id, double t, Scene* s) {
    // Must come before the factory call: the page turns (ids 8 and 9) switch the depth test on
    // again in their own `create`. An id refused below has still switched it off.
    Director::instance().setDepthTest(false);
    // Keeps the index inside the table. `NONE` gets null here as well, since only `replaceScene`
    // gives it a meaning.
    if (id < 0 || id > LAST_ID) return nullptr;
    return kTransitions[id].create(t, s);
}

FadeWhiteTransition* FadeWhiteTransition::create(double duration, Scene* scene) {
    return createObject<FadeWhiteTransition>(duration, scene);
}

bool FadeWhiteTransition::init(double duration, Scene* scene) {
    return FadeThroughColourTransition::init(duration, scene, {255, 255, 255});
}
