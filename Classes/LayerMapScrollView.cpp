#include "LayerMapScrollView.h"

using namespace engine;

bool LayerMapScrollView::showLevelRequest = false;

LayerMapScrollView* LayerMapScrollView::create() {
    return createObject<LayerMapScrollView>();
}

Scene* LayerMapScrollView::createScene() {
    Scene* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

bool LayerMapScrollView::init() {
    if (!LayerBase::init()) return false;
    addChild(ColorLayer::create({214, 236, 246, 255}), -1);
    return true;
}
