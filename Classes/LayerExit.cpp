#include "LayerExit.h"

#include <string>

#include "ScreenFlow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/uiLives.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Scene_Pause_Exit.csb";
constexpr int kHearts = 5;
}  // namespace

LayerExit* LayerExit::create() {
    return createObject<LayerExit>();
}

LayerBase* screen::leaveConfirmation() {
    return LayerExit::create();
}

bool LayerExit::init() {
    if (!LayerBase::init()) return false;
    // A life that came due during the level is shown: leaving takes from it.
    hpShown = uiLives::livesWithDueLife();
    if (!loadDialog(kLayout, 6.0f, 180)) return false;
    bindButton(rootNode, "Button_0", [this](Node* s, int t) { menuCloseCallback(s, t); });
    bindButton(rootNode, "Button_1", [this](Node* s, int t) { menuExitCallback(s, t); });

    hpNode = Layout::child(rootNode, "ProjectNode_Hp");
    if (hpNode) {
        hpTimeline = Timeline::createFor(hpNode);
        if (hpTimeline) {
            hpNode->runAction(hpTimeline);
            hpTimeline->play("animation0", true);
        }
    }
    // Hearts below the lives shown are full, the one at the count is the
    // animated heart at stake, the rest are empty.
    for (int k = 1; k <= kHearts; ++k) {
        Node* full = Layout::child(rootNode, "Sprite_hp_" + std::to_string(k - 1));
        Node* empty = Layout::child(rootNode, "Sprite_hpdec_" + std::to_string(k - 1));
        if (!full || !empty) continue;
        full->setVisible(k < hpShown);
        empty->setVisible(k > hpShown);
        if (k == hpShown) uiTools::movePositionTo(hpNode, full);
    }
    // Without a life to lose (0 lives) there is no heart at stake to show.
    if (hpNode && (hpShown < 1 || hpShown > kHearts)) hpNode->setVisible(false);

    uiTools::uiOpenEffect(
        rootNode, [this](Node* node) { uiOpenActionEnd(node); }, 0.5f);
    return true;
}

void LayerExit::uiOpenActionEnd(Node*) {
    // The timeline is null when the layout has no heart node or the timeline could not be created.
    if (hpTimeline) hpTimeline->play("animation1", false);
}

void LayerExit::menuCloseCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    uiTools::uiExitEffect(rootNode, [this](Node*) { removeFromParent(true); });
}

void LayerExit::menuExitCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    uiLives::loseLife();
    gotoMapScene();
}

void LayerExit::gotoMapScene() {
    ScreenFlow::go(ScreenFlow::Arrival::MapAfterLevel);
}
