/*
 * Builds look-alikes from the elements' current colour ids and positions; the elements themselves
 * stay untouched.
 */
#include "ObjCollect.h"

#include "ObjElement.h"

using namespace engine;

ObjCollect* ObjCollect::create(int toolId, std::vector<ObjElement*>& elements) {
    return createObject<ObjCollect>(toolId, elements);
}

ObjCollect::~ObjCollect() = default;

bool ObjCollect::init() {
    return Node::init();
}

bool ObjCollect::init(int toolId, std::vector<ObjElement*>& elements) {
    if (!init()) return false;
    toolID = toolId;
    // An empty list gives a valid node without children; front() needs an element.
    if (elements.empty()) return true;
    const Vec2 origin = elements.front()->position();
    for (ObjElement* element : elements) {
        ObjElement* copy = ObjElement::create(element->colorID);
        if (!copy) continue;
        // Elements at x 100 and 160 give copies at 0 and 60.
        copy->setPosition(element->position() - origin);
        addChild(copy);
    }
    return true;
}
