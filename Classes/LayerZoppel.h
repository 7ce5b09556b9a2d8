#pragma once

#include "LayerBase.h"

/// The level scene. For now an empty screen that the loading screen can open;
/// the board and its HUD replace it.
class LayerZoppel : public LayerBase {
public:
    static LayerZoppel* create();
    static engine::Scene* createScene();
    bool init() override;
    const char* kindName() const override { return "LayerZoppel"; }
};
