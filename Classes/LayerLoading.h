#pragma once

#include "LayerBase.h"

/// The loading screen: takes every touch and, 180 frames after it is shown,
/// opens the level scene (target `ScreenFlow::LOAD_LEVEL`, 1) or the level map
/// (`ScreenFlow::LOAD_MAP`, 2).
class LayerLoading : public LayerBase {
public:
    static LayerLoading* create(int target);
    static engine::Scene* createScene(int target);
    using LayerBase::init;
    bool init(int target);
    void update(float dt) override;
    bool onTouchBegan(const engine::Touch& touch) override;

    void gotoLayerZoppel();
    void gotoLayerMap();

    const char* kindName() const override { return "LayerLoading"; }

    int loadTarget = 0;
    int frameCount = 0;
};
