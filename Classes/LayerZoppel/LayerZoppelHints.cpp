// Hints and the step alarm: the hint group and tool previews of a settled
// board (the rules model's hint search, shown on the elements), the reshuffle
// of a board without moves, the idle blink, and the alarm at 10 and 5 steps left.
#include <string>

#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/uiTools.h"

using namespace engine;

void LayerZoppel::setShowHint() {
    hintElements.clear();
    if (elementMap.size() != ROWS) return;
    // A decided level shows no previews: the banner and the end screens come over the board.
    showPreviews(!isLevelDecided());
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) elementAt(r, c)->setColorShadowID(0);
    }
    // The hint group and the previews are the rules model's hint search on
    // the board's kinds and overlays; the scene shows them.
    const board::Hints hints = rulesCells().findHints();
    for (int i = 0; i < ROWS * COLS; ++i) {
        if (const int preview = hints.shadow[static_cast<size_t>(i)])
            elementAt(i / COLS, i % COLS)->setColorShadowID(preview);
    }
    for (int i : hints.cells) hintElements.emplace_back(elementAt(i / COLS, i % COLS));
    // A board without moves is reshuffled once per level. Its elements slide to
    // their new cells for 0.5 s: the board takes no tap until the gravity pass
    // after the reshuffle has settled it, so that no tap lands on an element in flight.
    if (!hints.anyMove && !isAutoShuffleUsed) {
        isAutoShuffleUsed = true;
        isBoardBusy = true;
        BtToolBianSeTong(0, 0);
    }
}

void LayerZoppel::showWaitHintAction() {
    playSound("soundpop/wait_hint.mp3");
    for (const auto& e : hintElements) e->setBlinkAction();
}

void LayerZoppel::showPreviews(bool shown) {
    if (elementMap.size() != ROWS) return;
    for (const auto& row : elementMap) {
        for (ObjElement* e : row) {
            e->showPreview(shown);
            if (!shown) e->stopBlink();
        }
    }
}

void LayerZoppel::addStepAlerm(int steps) {
    // A move that decides the level brings the banner or an end screen, not the alarm.
    if (isLevelDecided()) return;
    const std::string file = "Node_move_step_" + std::to_string(steps) + ".csb";
    Node* alarm = Layout::load(file);
    if (!alarm) return;
    if (Timeline* timeline = uiTools::playTimeLineAni(alarm, file, false)) {
        timeline->setFrameEventCallback(
            [this](const TimelineEvent& frame) { AlertEndFrameRemoveSelf(frame); });
    }
    alarm->setPosition(80, 640);
    addChild(alarm, 1101);
    stepAlarm = alarm;
}

void LayerZoppel::AlertEndFrameRemoveSelf(const TimelineEvent& frame) {
    if (frame.text != "removeself") return;
    removeLayerChildOf(frame.node);
}
