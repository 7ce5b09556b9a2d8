#include "LayerGood.h"

#include <string>

#include "LayerAdText.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Scene_Good.csb";
constexpr int kBoosterKinds = 5;
constexpr int kOverlayZ = 9999;
}  // namespace

LayerGood* LayerGood::create(int kind, int num) {
    return createObject<LayerGood>(kind, num);
}

void LayerGood::update(float) {}

bool LayerGood::init() {
    return LayerBase::init();
}

bool LayerGood::init(int kind, int num) {
    if (!init()) return false;
    goodKind = kind;
    goodNum = num;
    addDimLayer(4.0f, 180);
    goodRoot = Layout::load(kLayout);
    if (!goodRoot) return false;
    rootNode = goodRoot;
    uiTools::playTimeLineAni(goodRoot, kLayout, true);
    addChild(goodRoot);

    bindButton(goodRoot, "Button_Ad", [this](Node* s, int t) { menuAdTextCallback(s, t); });
    if (Node* click = Layout::child(goodRoot, "ProjectNode_click")) {
        uiTools::playTimeLineAni(click, "Node_Click2.csb", true);
    }
    bindButton(goodRoot, "Button_0", [this](Node* s, int t) { menuCloseCallback(s, t); });
    if (auto* label = Layout::child<AtlasLabel>(goodRoot, "AtlasLabel_num")) {
        label->setText("/" + std::to_string(goodNum));
    }
    // A kind outside 0 to 4 shows no picture; the count is still shown.
    for (int k = 0; k < kBoosterKinds; ++k) {
        if (Node* picture = Layout::child(goodRoot, "Node_pic_" + std::to_string(k))) {
            picture->setVisible(k == goodKind);
        }
    }
    uiEffectEnterIn();
    scheduleUpdate();
    return true;
}

bool LayerGood::onTouchBegan(const Touch&) {
    return true;
}

void LayerGood::onTouchMoved(const Touch&) {}

void LayerGood::onTouchEnded(const Touch&) {}

void LayerGood::onTouchCancelled(const Touch&) {}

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
    if (LayerAdText* info = LayerAdText::create()) addChild(info, kOverlayZ);
}
