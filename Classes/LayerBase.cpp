#include "LayerBase.h"

#include "engine/core/Director.h"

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
    return true;
}

void LayerBase::onTouchMoved(const Touch&) {}

void LayerBase::onTouchEnded(const Touch&) {}

void LayerBase::onTouchCancelled(const Touch&) {}

void LayerBase::menuCloseCallback(Node*, int) {}

void LayerBase::menuItemsCallback(Node*, int) {}
