/*
 * Gives screens their shared touch blocking, dialog setup and button handling. A subclass's init
 * runs the base init first, which registers the listener, then loadDialog, which fills rootNode,
 * and only then binds buttons found under that root. Button events arrive as plain ints and pass
 * through buttonActs, which tells the handler whether to act.
 */
#include "LayerBase.h"

#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tools/MusicHelper.h"
#include "tools/uiTools.h"

using namespace engine;

bool LayerBase::init() {
    if (!Layer::init()) return false;
    TouchListener* listener = TouchListener::create();
    // Bound to the virtual handlers so that a subclass's overrides are called.
    listener->onBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener->onMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener->onEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener->onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    listener->setSwallowTouches(true);
    touchListener = listener;
    Director::instance().events().addTouchListener(listener, this);
    return true;
}

bool LayerBase::onTouchBegan(const Touch&) {
    // Claiming the touch here, together with the swallowing listener, is what keeps it from the
    // layers beneath.
    return true;
}

void LayerBase::onTouchMoved(const Touch&) {}

void LayerBase::onTouchEnded(const Touch&) {}

void LayerBase::onTouchCancelled(const Touch&) {}

void LayerBase::menuCloseCallback(Node*, int) {}

void LayerBase::menuItemsCallback(Node*, int) {}

Button* LayerBase::bindButton(Node* parent, const std::string& name,
                              std::function<void(Node*, int)> callback) {
    auto* button = Layout::child<Button>(parent, name);
    if (button) {
        button->setTouchCallback([callback = std::move(callback)](Button* sender, ButtonEvent event) {
            callback(sender, static_cast<int>(event));
        });
    }
    return button;
}

bool LayerBase::buttonActs(int touchEventType) {
    if (touchEventType == static_cast<int>(ButtonEvent::Began)) {
        MusicHelper::shared()->playEffect("soundpop/click.mp3", false);
    }
    // Moved and cancelled events also give false, so a touch that slides off the button has made
    // its sound but triggers no action.
    return touchEventType == static_cast<int>(ButtonEvent::Ended);
}

void LayerBase::addDimLayer(float scale, uint8_t opacity) {
    const Size window = Director::instance().designSize();
    ColorLayer* dim = ColorLayer::create(Color4{0, 0, 0, 255}, window);
    // Anchored at its middle, the veil grows evenly to all sides: scale 6 on a 720 by 1280 design
    // covers 4320 by 7680 around the centre.
    dim->setAnchorPoint({0.5f, 0.5f});
    dim->setPosition(window.width / 2, window.height / 2);
    dim->setScale(scale);
    dim->setOpacity(opacity);
    addChild(dim, -1);
}

bool LayerBase::loadDialog(const std::string& file, float veilScale, uint8_t veilOpacity, bool animate) {
    addDimLayer(veilScale, veilOpacity);
    rootNode = Layout::load(file);
    // The veil is already a child at this point, so on failure the caller should give up its own
    // init, as a half-built dialog would remain.
    if (!rootNode) return false;
    if (animate) uiTools::playTimeLineAni(rootNode, file, true);
    addChild(rootNode);
    return true;
}

void LayerBase::playTapHint() {
    if (Node* hint = Layout::child(rootNode, "ProjectNode_click")) {
        uiTools::playTimeLineAni(hint, "Node_Click2.csb", true);
    }
}
