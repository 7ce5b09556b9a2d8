#pragma once

#include "LayerBase.h"

/// The first scene: shows nothing; loads the player data, asks for the banner,
/// and on its first frame catches the lives up, fades to the main menu and
/// starts the music.
class LayerLogo : public LayerBase {
public:
    static LayerLogo* create();
    static engine::Scene* createScene();
    bool init() override;
    void update(float dt) override;
    const char* kindName() const override { return "LayerLogo"; }

    int frameCount = 0;
};
