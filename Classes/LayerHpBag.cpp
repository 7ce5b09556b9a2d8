/*
 * Turns a tap on the bag into a heart flight: the tap plays the opening animation, its last frame
 * calls `EndActionExp`, and that hands the bag's position to `heartFlight` and removes the layer.
 * The callback is supplied by `screen::livesRefill` after creation, so `init` runs without it.
 */
#include "LayerHpBag.h"

#include "ADs.h"
#include "ScreenFlow.h"
#include "engine/core/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Layer_Hp_Bag.csb";
constexpr const char* kBagLayout = "Node_hp_bag_ani.csb";
}  // namespace

LayerHpBag* LayerHpBag::create() {
    return createObject<LayerHpBag>();
}

LayerBase* screen::livesRefill(std::function<void(Vec2)> heartFlight) {
    LayerHpBag* bag = LayerHpBag::create();
    if (bag) bag->heartFlight = std::move(heartFlight);
    return bag;
}

bool LayerHpBag::init() {
    if (!LayerBase::init()) return false;
    if (!loadDialog(kLayout, 6.0f, 200, true)) return false;
    bindButton(rootNode, "Button_Ad", [this](Node* s, int t) { menuAdTextCallback(s, t); });
    playTapHint();
    bagNode = Layout::child(rootNode, "ProjectNode_bag");
    // `bagTimeline` stays null when the bag node or its animation is missing; the tap then skips
    // the animation.
    if (bagNode && (bagTimeline = Timeline::create(kBagLayout))) {
        bagNode->runAction(bagTimeline);
        bagTimeline->play("stand", true);
    }
    if (Button* bag = bindButton(rootNode, "Button_0", [this](Node* s, int t) { menuItemsCallback(s, t); })) {
        itemButtons.emplace_back(bag);
    }
    uiTools::uiOpenEffect(rootNode, nullptr, 0.5f);
    ShowDelayAds(0.6f);
    return true;
}

void LayerHpBag::menuCloseCallback(Node*, int touchEventType) {
    buttonActs(touchEventType);
}

void LayerHpBag::menuItemsCallback(Node* sender, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    // The empty test must come first, because `front()` needs at least one element. The list stays
    // empty when "Button_0" was not bound.
    if (itemButtons.empty() || sender != itemButtons.front().get()) return;
    // Without a timeline no last frame would ever arrive, so the end is called directly.
    if (!bagTimeline) {
        EndActionExp();
        return;
    }
    bagTimeline->play("exp", false);
    // A second tap before the end replaces the callback: still one life.
    bagTimeline->setLastFrameCallback([this] { EndActionExp(); });
}

void LayerHpBag::menuAdTextCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    ScreenFlow::showBoosterInfo(this);
}

void LayerHpBag::EndActionExp() {
    if (bagTimeline) bagTimeline->clearLastFrameCallback();
    // Must run before the removal, which can destroy this layer together with `heartFlight`. A
    // layer that has already left its parent starts no flight, and a missing bag node gives the
    // fixed start 360, 640.
    if (parent() && heartFlight) heartFlight(bagNode ? bagNode->position() : Vec2{360, 640});
    removeFromParent(true);
}

void LayerHpBag::ShowDelayAds(float delay) {
    runAction(Sequence::create({Delay::create(delay), CallFunction::create([this] { ShowAds(); })}));
}

void LayerHpBag::ShowAds() {
    ADs::getInstance()->showFullAd("start");
}
