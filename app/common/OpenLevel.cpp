/*
 * Checks the index and loads the level before it switches scenes, so a failure leaves the running
 * scene in place.
 */
#include "OpenLevel.h"

#include "LayerZoppel/LayerZoppel.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "tools/uiData.h"

engine::Scene* openLevel(int levelIndex, std::string& error) {
    if (levelIndex < 0) {
        error = "a level index is 0 or more";
        return nullptr;
    }
    // Runs before the load, so even a failed load leaves every booster count at -1.
    for (int& count : uiData::curBtToolNum) count = -1;
    if (!uiData::getInstance()->loadZoppelMapData(levelIndex)) {
        error = "the level file of level index " + std::to_string(levelIndex) + " could not be loaded";
        return nullptr;
    }
    uiData::setCurMapID(levelIndex);
    uiData::setCurDifficut(0);
    engine::Scene* scene = LayerZoppel::createScene();
    engine::Director::instance().replaceScene(scene);
    return scene;
}
