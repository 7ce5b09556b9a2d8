/*
 * Builds the main menu from its layout and turns two buttons and the back key into calls to
 * `ScreenFlow` or `HollinSDK`. The back key and the quit button both end in `onQuit`, but by
 * separate paths.
 */
#include "LayerMainUI.h"

#include "HollinSDK.h"
#include "ScreenFlow.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tools/MusicHelper.h"
#include "tools/uiLives.h"
#include "tools/uiTools.h"

using namespace engine;

LayerMainUI* LayerMainUI::create() {
    return createObject<LayerMainUI>();
}

Scene* LayerMainUI::createScene() {
    Scene* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Scene* screen::mainMenu() {
    return LayerMainUI::createScene();
}

bool LayerMainUI::init() {
    if (!LayerBase::init()) return false;
    KeyListener* keys = KeyListener::create();
    // The handler captures this layer, so the listener is registered with the layer as its owner
    // in the next step.
    keys->onReleased = [this](int code) { onKeyReleased(code); };
    Director::instance().events().addKeyListener(keys, this);

    rootNode = Layout::load("Scene_Logo.csb");
    if (!rootNode) return false;
    uiTools::playTimeLineAni(rootNode, "Scene_Logo.csb", true);
    addChild(rootNode);
    bindButton(rootNode, "Button_1", [this](Node* s, int t) { menuPlayCallback(s, t); });
    bindButton(rootNode, "Button_2", [this](Node* s, int t) { menuCloseCallback(s, t); });
    return true;
}

void LayerMainUI::menuPlayCallback(Node*, int touchEventType) {
    // The callback gets the touch event's type, and `buttonActs` decides whether that type counts
    // as a press.
    if (!buttonActs(touchEventType)) return;
    ScreenFlow::go(ScreenFlow::Arrival::Map);
}

void LayerMainUI::menuCloseCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    HollinSDK::onQuit();
}

void LayerMainUI::onKeyReleased(int keyCode) {
    if (keyCode != KeyCode::Back) return;
    // Recorded before the quit request, since the app may not run on after it.
    uiLives::recordExitTime();
    HollinSDK::onQuit();
}
