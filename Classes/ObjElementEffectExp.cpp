#include "ObjElementEffectExp.h"

#include <string>

#include "ElementKind.h"
#include "engine/core/Actions.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutPool.h"
#include "engine/ui/Timeline.h"

using namespace engine;

ObjElementEffectExp* ObjElementEffectExp::create(int colourId, int addId) {
    return createObject<ObjElementEffectExp>(colourId, addId);
}

std::string ObjElementEffectExp::layoutOf(int colourId, int addId) {
    if (colourId > ELEMENT_BLANK)
        return "elements_effect/Node_Effect_ID_" + std::to_string(colourId) + ".csb";
    if (addId > ADD_NONE) return "elements_effect/Node_Effect_ADD_ID_" + std::to_string(addId) + ".csb";
    return "";
}

ObjElementEffectExp::~ObjElementEffectExp() = default;

bool ObjElementEffectExp::init() {
    return Node::init();
}

bool ObjElementEffectExp::init(int colourId, int addId) {
    if (!init()) return false;
    colorID = colourId;
    addID = addId;
    const std::string file = layoutOf(colourId, addId);
    // Trees of finished effects are used again (a board clears by the dozen).
    if (!file.empty() && LayoutPool::take(file, effectNode, effectTimeline)) addChild(effectNode);
    if (effectTimeline) {
        effectNode->runAction(effectTimeline);
        effectTimeline->playFrom(0, true);
        effectTimeline->setLastFrameCallback([this]() { EndOfDisAni(); });
    } else {
        // Nothing would ever end an effect without a timeline: it leaves at once.
        runAction(RemoveSelf::create());
    }
    return true;
}

void ObjElementEffectExp::EndOfDisAni() {
    RefPtr<ObjElementEffectExp> keep(this);  // the parent may hold the last reference
    if (effectTimeline) effectTimeline->clearLastFrameCallback();
    removeFromParent(true);
    LayoutPool::giveBack(effectNode, effectTimeline);
}
