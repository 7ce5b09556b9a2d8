/*
 * Builds a small node from up to two pictures chosen by id: the element picture, and an overlay
 * picture at z 1 so that it draws above.
 */
#include "ObjCollectTask.h"

#include <string>

#include "ElementKind.h"
#include "engine/core/Sprite.h"

using namespace engine;

ObjCollectTask* ObjCollectTask::create(int colourId, int addId) {
    return createObject<ObjCollectTask>(colourId, addId);
}

ObjCollectTask::~ObjCollectTask() = default;

bool ObjCollectTask::init() {
    return Node::init();
}

bool ObjCollectTask::init(int colourId, int addId) {
    if (!init()) return false;
    colorID = colourId;
    addID = addId;
    if (colourId > ELEMENT_BLANK) {
        // A picture that cannot be made is skipped and init still succeeds, so the node may end up
        // with no child.
        if (Sprite* picture = Sprite::create("elements2/element_ID_" + std::to_string(colourId) + ".png")) {
            addChild(picture);
        }
    }
    if (addId > ADD_NONE) {
        if (Sprite* overlay = Sprite::create("elements2/element_Add_ID_" + std::to_string(addId) + ".png")) {
            addChild(overlay, 1);
        }
    }
    return true;
}
