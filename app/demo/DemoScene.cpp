/*
 * Builds one page of a looping animation demo and swaps it for the other page, through the next
 * transition effect, when its button is tapped. Pictures come from the assets, with coloured
 * squares where a picture cannot be had, so the scene works with no art at all. Each tap builds
 * the next page afresh, and its own button then leads back. The one thing that outlives a page is
 * a tap counter, which keeps the effects advancing in list order from page to page.
 */
#include "DemoScene.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/fx/Transitions.h"

using namespace engine;

namespace {

// The six element colours.
const Color4 kElementColours[6] = {{0xD5, 0x5E, 0x00, 255}, {0xE6, 0x9F, 0x00, 255}, {0xF0, 0xE4, 0x42, 255},
                                   {0x00, 0x9E, 0x73, 255}, {0x56, 0xB4, 0xE9, 255}, {0xCC, 0x79, 0xA7, 255}};

/// A picture from res/ when it is there, else a coloured square of `size`
/// (anchored in its centre like a sprite).
Node* pictureOr(const std::string& file, Color4 colour, Size size) {
    if (Files::instance().exists(file)) {
        if (Sprite* sprite = Sprite::create(file)) {
            const Size own = sprite->contentSize();
            // Scaling needs a real size to divide by, so an empty picture keeps its own scale. A
            // 140 x 140 picture asked for at 70 x 70 gets scale 0.5 on both axes; the axes are
            // scaled separately, so a picture of another shape is stretched to fit.
            if (own.width > 0 && own.height > 0)
                sprite->setScale(size.width / own.width, size.height / own.height);
            return sprite;
        }
    }
    ColorLayer* square = ColorLayer::create(colour, size);
    square->setAnchorPoint({0.5f, 0.5f});
    return square;
}

/// The transitions the button walks through, one per tap.
using Factory = std::function<TransitionScene*(double, Scene*)>;
/// A `T` made with `params` after the duration and the incoming scene.
template <class T, class... Params>
Factory effect(Params... params) {
    // The parameters are captured by value because the factory is kept in a static list and runs
    // long after this call has returned.
    return [=](double seconds, Scene* scene) -> TransitionScene* {
        return T::create(seconds, scene, params...);
    };
}
const std::vector<Factory>& effects() {
    using Axis = FlipTransition::Axis;
    // Built on the first call and kept, so the returned reference stays valid for later taps. The
    // order here is the order in which the effects are shown.
    static const std::vector<Factory> all = {
        effect<CrossFadeTransition>(),
        effect<FadeThroughColourTransition>(Color3{0, 0, 0}),
        effect<PageTurnTransition>(PageTurnTransition::Way::Forward),
        effect<RadialWipeTransition>(RadialWipeTransition::Turn::Clockwise),
        effect<TileFadeTransition>(TileFadeTransition::Toward::TopRight),
        effect<StripFadeTransition>(StripFadeTransition::Direction::Up),
        effect<TilesOffTransition>(),
        effect<SplitTransition>(SplitTransition::Parts::Rows),
        effect<FlipTransition>(Axis::Vertical, false, false),
        effect<FlipTransition>(Axis::Diagonal, true, true),
        effect<JumpZoomTransition>(),
        effect<RotateZoomTransition>(),
        effect<ShrinkGrowTransition>(),
        effect<SlideInTransition>(Edge::Right),
        effect<MoveInTransition>(Edge::Top),
        effect<CentreWipeTransition>(CentreWipeTransition::Way::InsideOut),
        effect<PageTurnTransition>(PageTurnTransition::Way::Backward),
        effect<FadeThroughColourTransition>(Color3{255, 255, 255}),
    };
    return all;
}
// Lives outside the scene because every tap replaces the scene; a counter inside it would show the
// first effect each time.
int nextEffect = 0;

}  // namespace

Scene* createDemoScene(int page) {
    Scene* scene = Scene::create();
    const Size size = Director::instance().designSize();
    scene->addChild(ColorLayer::create(page == 0 ? Color4{28, 36, 58, 255} : Color4{58, 30, 40, 255}));

    // A panel across the top.
    ColorLayer* panel = ColorLayer::create({0, 0x72, 0xB2, 255}, {size.width, 180});
    panel->setPosition(0, size.height - 180);
    scene->addChild(panel);

    // Six elements, moving with actions.
    for (int i = 0; i < 6; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "elements2/element_ID_%d.png", i + 1);
        Node* element = pictureOr(file, kElementColours[i], {70, 70});
        // At the design width of 720 the centres run from 90 to 90 + 108 * 5 = 630, leaving equal
        // margins. The second page sets the row 120 higher.
        element->setPosition(90 + 108 * float(i), 820 + (page == 0 ? 0 : 120));
        scene->addChild(element, 1);
        const float rise = 60 + 20 * float(i);
        // The two delays add up to 0.6 s for every element, so each loop lasts 1.8 s and the 0.1 s
        // stagger never drifts: element 5 waits 0.5 s before its moves and 0.1 s after. The moves
        // are exact opposites, which brings each element back to its start before the next round.
        element->runAction(Repeat::forever(Sequence::create({
            Delay::create(0.1 * i),
            Eased::create(MoveBy::create(0.6, {0, rise}), Easing::SineOut),
            Eased::create(MoveBy::create(0.6, {0, -rise}), Easing::BounceOut),
            Delay::create(0.6 - 0.1 * i),
        })));
    }
    // One that turns and one that travels on a curve.
    Node* turning = pictureOr("elements2/element_ID_3.png", kElementColours[2], {110, 110});
    turning->setPosition(180, 500);
    turning->runAction(Repeat::forever(RotateTo::by(3.0, 360)));
    scene->addChild(turning, 1);
    Node* travelling = pictureOr("elements2/element_ID_5.png", kElementColours[4], {80, 80});
    travelling->setPosition(420, 420);
    // The second curve uses the negated offsets of the first, so the loop ends where it began and
    // the node does not wander off the screen.
    travelling->runAction(Repeat::forever(Sequence::create({
        BezierMove::by(1.5, {100, 250}, {250, 250}, {200, 0}),
        BezierMove::by(1.5, {-100, -250}, {-250, -250}, {-200, 0}),
    })));
    scene->addChild(travelling, 1);

    // A label-like sprite that fades in and out.
    Node* label = pictureOr("pictures/fx/particle_dot.png", {255, 255, 255, 255}, {360, 40});
    label->runAction(Repeat::forever(Sequence::create({FadeTo::create(0.8, 60), FadeTo::create(0.8, 255)})));
    label->setPosition(size.width / 2, size.height - 90);
    scene->addChild(label, 1);  // not in the panel: its colour would tint the label

    // A button: pressed it shrinks a little, released on it it opens the other
    // page with the next transition.
    Node* button = pictureOr("enginemain/btplay.png", {0x00, 0x9E, 0x73, 255}, {300, 110});
    button->setPosition(size.width / 2, 200);
    scene->addChild(button, 2);
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Only a touch that starts on the button shrinks it and is accepted, so the two handlers below
    // can undo exactly one shrink.
    listener->onBegan = [button](const Touch& touch) {
        if (!button->hitTest(touch.location)) return false;
        button->setScale(button->scaleX() * 0.9f, button->scaleY() * 0.9f);
        return true;
    };
    listener->onCancelled = [button](const Touch&) {
        // Divides by the same 0.9 instead of setting 1, because pictureOr may have given the
        // button a scale of its own: 0.5 goes to 0.45 and back to 0.5.
        button->setScale(button->scaleX() / 0.9f, button->scaleY() / 0.9f);
    };
    listener->onEnded = [button, page](const Touch& touch) {
        // Restored before the hit test, so the release is judged against the full-size button and
        // a finger lifted elsewhere still leaves it at its normal scale.
        button->setScale(button->scaleX() / 0.9f, button->scaleY() / 0.9f);
        if (!button->hitTest(touch.location)) return;
        const auto& all = effects();
        // The remainder wraps the counter round the list: with 18 effects, the 19th tap finds the
        // counter at 18 and starts again at index 0.
        const Factory& make = all[static_cast<std::size_t>(nextEffect++) % all.size()];
        // The other page is made here, on the tap; building it along with this one would recurse
        // without end, since each page leads to the other.
        TransitionScene* transition = make(0.8, createDemoScene(1 - page));
        log("demo: %s", transition->effectName());
        Director::instance().replaceScene(transition);
    };
    Director::instance().events().addTouchListener(listener, button);
    return scene;
}
