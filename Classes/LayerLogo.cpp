/*
 * Splits the start-up work in two: `init` reads the player data, and the first `update` settles
 * the lives, asks for the main menu and starts the sound.
 */
#include "LayerLogo.h"

#include "HollinSDK.h"
#include "ScreenFlow.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"
#include "tools/uiLives.h"

using namespace engine;

LayerLogo* LayerLogo::create() {
    return createObject<LayerLogo>();
}

Scene* LayerLogo::createScene() {
    Scene* scene = Scene::create();
    if (LayerLogo* layer = create()) scene->addChild(layer);
    return scene;
}

Scene* screen::logo() {
    return LayerLogo::createScene();
}

bool LayerLogo::init() {
    if (!LayerBase::init()) return false;
    uiData::getInstance();  // the first call reads both save files
    HollinSDK::showBanner(4);
    scheduleUpdate();
    return true;
}

void LayerLogo::update(float) {
    ++frameCount;
    // The count goes on while this scene stays up, so frames 2, 3 and later return here and
    // nothing starts twice.
    if (frameCount != 1) return;
    uiLives::startUpCatchUp();
    ScreenFlow::go(ScreenFlow::Arrival::MainMenu);
    MusicHelper::shared()->loadCOMMONEffect();
    MusicHelper::shared()->playMusic("soundpop/bgbird3.mp3", true);
}
