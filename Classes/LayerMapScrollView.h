#pragma once

#include "LayerBase.h"

/// The level map. For now an empty screen that the loading screen can open;
/// the scrolling map of 200 levels replaces it.
class LayerMapScrollView : public LayerBase {
public:
    static LayerMapScrollView* create();
    static engine::Scene* createScene();
    bool init() override;
    const char* kindName() const override { return "LayerMapScrollView"; }

    /// When the map is shown, open the level entry for `uiData::curMapID`: set
    /// by the win and fail screens on their next-level and retry buttons.
    static bool showLevelRequest;
};
