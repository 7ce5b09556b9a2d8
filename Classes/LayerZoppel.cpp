#include "LayerZoppel.h"

using namespace engine;

LayerZoppel* LayerZoppel::create() { return createObject<LayerZoppel>(); }

Scene* LayerZoppel::createScene() {
    Scene* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

bool LayerZoppel::init() {
    if (!LayerBase::init()) return false;
    addChild(ColorLayer::create({236, 228, 246, 255}), -1);
    return true;
}
