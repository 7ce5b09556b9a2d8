#pragma once

#include "LayerBase.h"

/// The booster gift dialog: the picture of one booster id and the number
/// received ("/%d"). The gift is stored by the level before the dialog opens,
/// so the dialog only shows it; its close button removes it at once and its
/// information button opens `LayerAdText` above it.
class LayerGood : public LayerBase {
public:
    static LayerGood* create(int kind, int num);
    /// Does nothing: the update is started but has no work.
    void update(float dt) override;
    /// Only the screen base's initialisation.
    bool init() override;
    /// "Button_0": closes the dialog.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    virtual bool init(int kind, int num);

    /// "Button_Ad": the information dialog above this one.
    void menuAdTextCallback(engine::Node* sender, int touchEventType);
    /// The opening effect (0.5 s); its end does nothing.
    void uiEffectEnterIn();

    const char* kindName() const override { return "LayerGood"; }

    engine::Node* goodRoot = nullptr;  // root of "Scene_Good.csb"; not owned
    int goodKind = 0;                  // booster id 0 to 4: the picture shown
    int goodNum = 0;                   // number of boosters, shown as "/%d"
};
