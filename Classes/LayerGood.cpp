/*
 * Shows a booster picture and a count handed in by the caller, and changes no game data itself.
 * The two-argument `init` does the building: it runs the plain `init` first, keeps both values,
 * loads the layout and then fills it from them. The buttons act on this layer only, either
 * removing it or opening the information dialog over it.
 */
#include "LayerGood.h"

#include <string>

#include "Booster.h"
#include "ScreenFlow.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Scene_Good.csb";
}  // namespace

LayerGood* LayerGood::create(int kind, int num) {
    return createObject<LayerGood>(kind, num);
}

LayerBase* screen::boosterGift(int boosterId, int count) {
    return LayerGood::create(boosterId, count);
}

void LayerGood::update(float) {}

bool LayerGood::init() {
    return LayerBase::init();
}

bool LayerGood::init(int kind, int num) {
    if (!init()) return false;
    goodKind = kind;
    goodNum = num;
    if (!loadDialog(kLayout, 4.0f, 180, true)) return false;
    // Can only be taken after `loadDialog`, which fills `rootNode`; everything below looks up its
    // nodes through it.
    goodRoot = rootNode;

    bindButton(goodRoot, "Button_Ad", [this](Node* s, int t) { menuAdTextCallback(s, t); });
    playTapHint();
    bindButton(goodRoot, "Button_0", [this](Node* s, int t) { menuCloseCallback(s, t); });
    if (auto* label = Layout::child<AtlasLabel>(goodRoot, "AtlasLabel_num")) {
        label->setText("/" + std::to_string(goodNum));
    }
    // A kind outside the booster table shows no picture; the count is still shown.
    for (int k = 0; k < BOOSTER_KINDS; ++k) {
        // Each picture is optional in the layout. With kind 2, "Node_pic_2" is shown and the other
        // pictures are hidden.
        if (Node* picture = Layout::child(goodRoot, "Node_pic_" + std::to_string(k))) {
            picture->setVisible(k == goodKind);
        }
    }
    uiEffectEnterIn();
    scheduleUpdate();
    return true;
}

void LayerGood::uiEffectEnterIn() {
    uiTools::uiOpenEffect(
        goodRoot, [](Node*) {}, 0.5f);
}

void LayerGood::menuCloseCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    removeFromParent(true);
}

void LayerGood::menuAdTextCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    ScreenFlow::showBoosterInfo(this);
}
