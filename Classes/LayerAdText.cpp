/*
 * Shows a dialog from a layout and takes it away when its button is used. Loading comes first in
 * init, since the button is then looked up under the loaded root. Its touches reach
 * menuItemsCallback, which compares the sender with the stored button.
 */
#include "LayerAdText.h"

#include "ScreenFlow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Scene_Ad_Text.csb";
}  // namespace

LayerAdText* LayerAdText::create() {
    return createObject<LayerAdText>();
}

LayerBase* screen::boosterInfo() {
    return LayerAdText::create();
}

bool LayerAdText::init() {
    if (!LayerBase::init()) return false;
    if (!loadDialog(kLayout, 6.0f, 225)) return false;
    // The layout holds one button; the list keeps the numbering of its name.
    for (int k = 0; k < 1; ++k) {
        const std::string name = "Button_ok_" + std::to_string(k);
        if (Button* button =
                bindButton(rootNode, name, [this](Node* s, int t) { menuItemsCallback(s, t); })) {
            // Only a button that was found is stored, so the list can stay empty.
            itemButtons.emplace_back(button);
        }
    }
    return true;
}

void LayerAdText::menuCloseCallback(Node*, int touchEventType) {
    buttonActs(touchEventType);
}

void LayerAdText::menuItemsCallback(Node* sender, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    // The emptiness test must come first, as front() on an empty list is undefined.
    if (!itemButtons.empty() && sender == itemButtons.front().get()) removeFromParent(true);
}
