// The level scene: creation, the goal positions and the helpers its parts share.
#include "LayerZoppel/LayerZoppel.h"

#include "ObjElement.h"
#include "ScreenFlow.h"
#include "engine/core/Scene.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"

using namespace engine;

const std::array<std::pair<int, int>, 4> LayerZoppel::TASK_POS_BASE = {
    {{325, 1160}, {395, 1160}, {255, 1160}, {465, 1160}}};
std::array<std::pair<int, int>, 4> LayerZoppel::TASK_POS = LayerZoppel::TASK_POS_BASE;

LayerZoppel* LayerZoppel::create() {
    return createObject<LayerZoppel>();
}

Scene* LayerZoppel::createScene() {
    Scene* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Scene* screen::level() {
    return LayerZoppel::createScene();
}

LayerZoppel::LayerZoppel() = default;

LayerZoppel::~LayerZoppel() {
    // An element kept alive elsewhere (a pending beam, a test) reports to no
    // board once this one is gone.
    for (const auto& row : elementMap) {
        for (ObjElement* e : row) {
            if (e) e->setOwner(nullptr);
        }
    }
}

void LayerZoppel::removeLayerChildOf(Node* node) {
    // Walk up to the node that hangs on this layer: never the layer itself.
    while (node && node->parent() != this) node = node->parent();
    if (node) node->removeFromParent(true);
}

void LayerZoppel::playSound(const char* name) {
    MusicHelper::shared()->playEffect(name);
}
