/*
 * Sizes scenes and layers to the director's design area and plays the passage between two scenes.
 * Entering a transition disables events, enters the incoming scene and starts a tagged timer
 * action on the transition itself; each visit draws from that timer's progress, and its end calls
 * the director's finishTransition. While finished_ is false, exit and cleanup of the transition
 * also reach both scenes it holds.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {

Scene* Scene::create() {
    return createObject<Scene>();
}

bool Scene::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

Layer* Layer::create() {
    return createObject<Layer>();
}

bool Layer::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

ColorLayer* ColorLayer::create(Color4 colour) {
    return createObject<ColorLayer>(colour, Director::instance().designSize());
}

ColorLayer* ColorLayer::create(Color4 colour, Size size) {
    return createObject<ColorLayer>(colour, size);
}

bool ColorLayer::init(Color4 colour, Size size) {
    setContentSize(size);
    fill_ = colour;
    return true;
}

// Each channel is multiplied as a fraction of 255, rounded down: fill 200 with tint 128 gives 100,
// and a tint of 255 leaves the fill unchanged.
void ColorLayer::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(unsigned(a) * b / 255); };
    canvas.fillRect(contentSize(), world,
                    {mix(fill_.r, tint.r), mix(fill_.g, tint.g), mix(fill_.b, tint.b), mix(fill_.a, tint.a)});
}

// ---- transitions ----

namespace {
const int kTransitionTag = 0x7fff0001;
}

bool TransitionScene::init(double seconds, Scene* incoming) {
    if (!incoming) {
        log("transition: no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    in_ = incoming;
    duration_ = toTicks(seconds);
    return true;
}

// The order of the checks matters: a duration of zero counts as done before it could divide, and a
// missing timer reads as not begun. With 30 of 120 ticks elapsed the result is 0.25.
float TransitionScene::progress() const {
    if (finished_) return 1.0f;
    if (duration_ <= 0) return 1.0f;
    Action* timer = actionByTag(kTransitionTag);
    if (!timer) return 0.0f;
    return std::min(
        1.0f, static_cast<float>(static_cast<double>(timer->elapsed()) / static_cast<double>(duration_)));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance().events().setEnabled(false);
    // A scene that is already running must not enter a second time.
    if (in_ && !in_->isRunning()) in_->onEnter();
    Action* timer =
        Sequence::create({Delay::create(toSeconds(duration_)), CallFunction::create([this] { finish(); })});
    timer->setTag(kTransitionTag);
    runAction(timer);
}

void TransitionScene::finish() {
    if (finished_) return;
    Director::instance().finishTransition(this);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::instance().events().setEnabled(true);
    if (!finished_) {
        // Replaced before the end: both scenes leave with the transition.
        if (in_ && in_->isRunning()) in_->onExit();
        if (out_ && out_->isRunning()) out_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // After the end the incoming scene lives on, so cleaning it here would stop its actions and
    // schedules.
    if (!finished_) {
        if (in_) in_->cleanup();
        if (out_) out_->cleanup();
    }
}

// Replaces the normal visit, so the transition's own children and opacity play no part in what is
// drawn.
void TransitionScene::visit(Canvas& canvas, const Transform& parentWorld, uint8_t parentOpacity,
                            Color3 parentColor) {
    drawEffect(canvas, parentWorld, parentOpacity, parentColor);
}

void TransitionScene::drawEffect(Canvas& canvas, const Transform& parentWorld, uint8_t opacity,
                                 Color3 colour) {
    Scene* shown = progress() < 0.5f ? out_.get() : in_.get();
    drawScene(shown, canvas, parentWorld, opacity, colour);
}

void TransitionScene::drawScene(Scene* scene, Canvas& canvas, const Transform& world, uint8_t opacity,
                                Color3 colour) {
    if (scene) scene->visit(canvas, world, opacity, colour);
}

}  // namespace engine
