#pragma once

#include <vector>

#include "LayerBase.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

/// The information dialog about the free gifts: its text lives in its layout;
/// one button closes it. It neither requests an ad nor grants anything. Opened
/// by the "Button_Ad" buttons of the reward box, the lives refill and the
/// booster gift; the caller adds it at `OVERLAY_Z`.
class LayerAdText : public LayerBase {
public:
    static LayerAdText* create();
    bool init() override;
    /// Click sound only: no control is wired to it.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// The one button: closes the dialog.
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;

    const char* kindName() const override { return "LayerAdText"; }

    std::vector<engine::RefPtr<engine::Button>> itemButtons;  // "Button_ok_0"
};
