// Hints and the step alarm: the hint group and tool previews of a settled
// board, the reshuffle of a board without moves, the idle blink, and the
// alarm at 10 and 5 steps left.
#include <string>

#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/Tools.h"
#include "tools/uiTools.h"

using namespace engine;

void LayerZoppel::setShowHint() {
    hintElements.clear();
    if (elementMap.size() != ROWS) return;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) elementAt(r, c)->setColorShadowID(0);
    }
    bool anyMove = false;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) anyMove = searchHint(r, c) || anyMove;
    }
    // A board without moves is reshuffled once per level. Its elements slide to
    // their new cells for 0.5 s: the board takes no tap until the gravity pass
    // after the reshuffle has settled it, so that no tap lands on an element in flight.
    if (!anyMove && !isAutoShuffleUsed) {
        isAutoShuffleUsed = true;
        isBoardBusy = true;
        BtToolBianSeTong(0, 0);
    }
}

bool LayerZoppel::searchHint(int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e || e->shadowID != 0) return false;
    const int id = e->colorID;
    if (kind::isColour(id)) {
        std::vector<ObjElement*> group;
        searchSameColor(row, col, id, group);
        clearSearchMarks(group);
        const size_t size = group.size();
        bool move = false;
        if (size >= 5) {
            // The preview of the tool the group would leave.
            const int preview = size >= 10 ? 4 : size >= 7 ? 3 : size == 6 ? 2 : 1;
            for (ObjElement* m : group) m->setColorShadowID(preview);
            move = true;
        }
        if (size >= 2 && size > hintElements.size()) {
            hintElements.assign(group.begin(), group.end());
            move = true;
        }
        return move;
    }
    if (kind::isTool(id)) {
        std::vector<ObjElement*> tools;
        searchDubbleElementToolsDis(row, col, tools);
        clearSearchMarks(tools);
        if (tools.size() >= 2) {
            for (ObjElement* m : tools) m->setColorShadowID(1);
        }
        return true;  // a tool can always be tapped
    }
    return false;
}

void LayerZoppel::showWaitHintAction() {
    playSound("soundpop/wait_hint.mp3");
    for (const auto& e : hintElements) e->setBlinkAction();
}

void LayerZoppel::addStepAlerm(int steps) {
    const std::string file = "Node_move_step_" + std::to_string(steps) + ".csb";
    Node* alarm = Layout::load(file);
    if (!alarm) return;
    if (Timeline* timeline = uiTools::playTimeLineAni(alarm, file, false)) {
        timeline->setFrameEventCallback(
            [this](const TimelineEvent& frame) { AlertEndFrameRemoveSelf(frame); });
    }
    alarm->setPosition(80, 640);
    addChild(alarm, 1101);
}

void LayerZoppel::AlertEndFrameRemoveSelf(const TimelineEvent& frame) {
    if (frame.text != "removeself") return;
    removeLayerChildOf(frame.node);
}
