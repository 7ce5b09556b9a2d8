/*
 * Builds the rating dialog and answers its three buttons. `init` loads the layout, binds the
 * buttons and starts the opening effect. Button_0 has a close handler of its own, while the other
 * two share one that tells them apart by their place in `itemButtons`. Both handlers act only on
 * the touch events that `buttonActs` accepts.
 */
#include "LayerRate.h"

#include <algorithm>
#include <string>

#include "HollinSDK.h"
#include "ScreenFlow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tools/uiTools.h"

using namespace engine;

LayerRate* LayerRate::create() {
    return createObject<LayerRate>();
}

LayerBase* screen::rating() {
    return LayerRate::create();
}

bool LayerRate::init() {
    if (!LayerBase::init()) return false;
    if (!loadDialog("Layer_rate.csb", 8.0f, 220)) return false;
    bindButton(rootNode, "Button_0", [this](Node* s, int t) { menuCloseCallback(s, t); });
    for (int k = 1; k <= 2; ++k) {
        Button* button = bindButton(rootNode, "Button_" + std::to_string(k),
                                    [this](Node* s, int t) { menuItemsCallback(s, t); });
        if (button) itemButtons.emplace_back(button);
    }
    uiTools::uiOpenEffect(rootNode, nullptr, 0.5f);
    return true;
}

void LayerRate::menuCloseCallback(Node*, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    removeFromParent(true);
}

void LayerRate::menuItemsCallback(Node* sender, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    const auto found = std::find_if(itemButtons.begin(), itemButtons.end(),
                                    [sender](const RefPtr<Button>& b) { return b.get() == sender; });
    if (found == itemButtons.end()) return;
    // The index is the place in `itemButtons`: with both buttons bound, Button_1 is 0 and closes,
    // Button_2 is 1 and rates.
    const auto index = found - itemButtons.begin();
    if (index == 0) {
        removeFromParent(true);
    } else {
        // The store's page is the host's; the screen stays until the player closes it.
        HollinSDK::rate();
    }
}
