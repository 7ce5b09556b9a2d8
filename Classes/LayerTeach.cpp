/*
 * Shows the animated layout of one lesson over a dim veil and removes the layer when its button is
 * tapped. The lesson number picks the layout file, so 2 loads `Node_Teach_Ani_2.csb`. A missing
 * layout or button does not fail `init`; the layer then schedules its own removal.
 */
#include "LayerTeach.h"

#include <string>

#include "ScreenFlow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/uiTools.h"

using namespace engine;

LayerTeach* LayerTeach::create(int lesson) {
    return createObject<LayerTeach>(lesson);
}

LayerBase* screen::lesson(int levelIndex) {
    return LayerTeach::create(levelIndex);
}

bool LayerTeach::init() {
    return LayerBase::init();
}

bool LayerTeach::init(int lesson) {
    if (!init()) return false;
    lessonIndex = lesson;
    addDimLayer(6.0f, 200);
    const std::string file = "Node_Teach_Ani_" + std::to_string(lesson) + ".csb";
    rootNode = Layout::load(file);
    if (!rootNode) {
        // No lesson to show: nothing would close it, so it does not stay.
        scheduleOnce([this](float) { removeFromParent(true); }, 0, "lesson");
        return true;
    }
    uiTools::playTimeLineAni(rootNode, file, true);
    rootNode->setPosition(360, 640);
    addChild(rootNode);
    Node* holder = Layout::child(rootNode, "Node_1");
    if (Button* button =
            holder ? bindButton(holder, "Button_0", [this](Node* s, int t) { menuItemsCallback(s, t); })
                   : nullptr) {
        menuButtons.push_back(button);
    } else {
        // The removal is scheduled, not done here, because the layer has no parent while `init`
        // runs: the caller adds it after `create` returns.
        scheduleOnce([this](float) { removeFromParent(true); }, 0, "lesson");
    }
    uiTools::uiOpenEffect(rootNode, nullptr, 0.5f);
    return true;
}

bool LayerTeach::onTouchBegan(const Touch&) {
    return true;
}

void LayerTeach::menuItemsCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    removeFromParent(true);
}
