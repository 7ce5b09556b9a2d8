/*
 * Counts frames while a looping animation plays, then hands over to the arrival that matches
 * `loadTarget`. `init` stores the target before it schedules `update`, which does the counting and
 * makes the choice.
 */
#include "LayerLoading.h"

#include "ScreenFlow.h"
#include "engine/ui/Layout.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
// Counted in frames, not seconds: 3 s at 60 frames per second, longer when frames drop.
constexpr int kLoadingFrames = 180;
}  // namespace

LayerLoading* LayerLoading::create(int target) {
    return createObject<LayerLoading>(target);
}

Scene* LayerLoading::createScene(int target) {
    Scene* scene = Scene::create();
    // Without a layer the caller still gets a scene, but an empty one that never moves on.
    if (auto* layer = create(target)) scene->addChild(layer);
    return scene;
}

Scene* screen::loading(int target) {
    return LayerLoading::createScene(target);
}

bool LayerLoading::init(int target) {
    if (!LayerBase::init()) return false;
    loadTarget = target;
    rootNode = Layout::load("Scene_loading.csb");
    if (!rootNode) return false;
    uiTools::playTimeLineAni(rootNode, "Scene_loading.csb", true);
    addChild(rootNode);
    scheduleUpdate();
    return true;
}

bool LayerLoading::onTouchBegan(const Touch&) {
    return true;
}

void LayerLoading::update(float) {
    ++frameCount;
    // Tested for equality because the count keeps rising: frame 181 and later return here, so the
    // jump is requested once.
    if (frameCount != kLoadingFrames) return;
    if (loadTarget == ScreenFlow::LOAD_LEVEL) {
        gotoLayerZoppel();
    } else if (loadTarget == ScreenFlow::LOAD_MAP) {
        gotoLayerMap();
    }
}

void LayerLoading::gotoLayerZoppel() {
    ScreenFlow::go(ScreenFlow::Arrival::LevelLoaded);
}

void LayerLoading::gotoLayerMap() {
    ScreenFlow::go(ScreenFlow::Arrival::MapLoaded);
}
