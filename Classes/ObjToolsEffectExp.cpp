/*
 * Plays a one-shot effect layout chosen by kind and reports its end once. `init` takes a layout
 * and its timeline from the pool and starts it; both the last frame and the case without a
 * timeline lead to `EndOfDisAni`, which runs the callback, detaches the node and gives the layout
 * back to the pool.
 */
#include "ObjToolsEffectExp.h"

#include <string>

#include "Booster.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutPool.h"
#include "engine/ui/Timeline.h"

using namespace engine;

ObjToolsEffectExp* ObjToolsEffectExp::create(int kind) {
    return createObject<ObjToolsEffectExp>(kind);
}

const char* ObjToolsEffectExp::layoutOf(int kind) {
    switch (kind) {
        case 0:
            return "elements_effect/Node_Tool_RowCol.csb";
        case 1:
            return "elements_effect/Node_Tool_Exp7.csb";
        case 2:
            return "elements_effect/Node_Tool_Row3Col3.csb";
        case 3:
            return "elements_effect/Node_Effect_ID_3.csb";
        case 4:
            return "elements_effect/Node_Tool_ChangeClear.csb";
        default: {
            // Kinds 5 to 9: the boosters' own animations.
            const Booster* b = booster::byEffectKind(kind);
            return b ? b->effectLayout : "";
        }
    }
}

ObjToolsEffectExp::~ObjToolsEffectExp() = default;

bool ObjToolsEffectExp::init() {
    return Node::init();
}

bool ObjToolsEffectExp::init(int effectKind) {
    if (!init()) return false;
    kind = effectKind;
    const std::string file = layoutOf(effectKind);
    if (file.empty()) {
        log("tool effect: unknown kind %d", effectKind);
    } else if (LayoutPool::take(file, effectNode, effectTimeline)) {
        // Trees of finished effects are used again.
        addChild(effectNode);
    }
    // An unknown kind also leaves the timeline null, so it takes the else branch and its callback
    // still runs.
    if (effectTimeline) {
        effectNode->runAction(effectTimeline);
        effectTimeline->playFrom(0, true);
        // The timeline plays looping, so this listener, not the timeline, ends the effect.
        effectTimeline->setLastFrameCallback([this]() { EndOfDisAni(); });
    } else {
        // Without a timeline the effect ends at once, so that what waits for
        // its end (a booster's resolution) still happens.
        runAction(CallFunction::create([this]() { EndOfDisAni(); }));
    }
    return true;
}

void ObjToolsEffectExp::setEndAniCallFunc(EndCallback callback, int a, int b) {
    endCallback = std::move(callback);
    endA = a;
    endB = b;
}

void ObjToolsEffectExp::EndOfDisAni() {
    // The flag is set before the callback runs, so a callback that leads back here returns at once
    // and the layout is given back only once.
    if (ended_) return;
    ended_ = true;
    RefPtr<ObjToolsEffectExp> keep(this);  // the parent may hold the last reference
    if (endCallback) {
        // Running a copy keeps the function alive even if the callback replaces `endCallback`
        // through `setEndAniCallFunc`.
        EndCallback callback = endCallback;
        callback(endA, endB);
    }
    if (effectTimeline) effectTimeline->clearLastFrameCallback();
    removeFromParent(true);
    LayoutPool::giveBack(effectNode, effectTimeline);
}
