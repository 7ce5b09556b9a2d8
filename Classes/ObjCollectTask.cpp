#include "ObjCollectTask.h"

#include <string>

#include "ElementKind.h"
#include "ObjElement.h"
#include "engine/ui/Layout.h"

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
        if (ObjElement* element = ObjElement::create(colourId)) addChild(element);
    }
    if (addId > ADD_NONE) {
        if (Node* overlay = Layout::load("elements2/Node_Element_ADD_ID_" + std::to_string(addId) + ".csb")) {
            addChild(overlay);
        }
    }
    return true;
}
