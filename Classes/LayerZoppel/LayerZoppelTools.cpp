// Tool elements: firing a tool alone or as a combination of touching tools,
// their areas and chain reactions, the light beams of colour tools and the
// converted tools that fire one by one.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjCollect.h"
#include "ObjElement.h"
#include "ObjToolsEffectExp.h"
#include "engine/core/Actions.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutPool.h"
#include "engine/ui/Timeline.h"
#include "tools/Tools.h"

using namespace engine;

// Fires the tool at a cell, together with the tools touching it if there are any. The id is passed
// in because toolHitCell calls this after the hit, when the element may no longer hold its tool
// id. False means that nothing was fired and the caller may treat the cell as an ordinary element.
bool LayerZoppel::isElementToolDis(int id, int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e || e->isChanging || !kind::isTool(id)) return false;
    std::vector<ObjElement*> tools = toolsTouching(row, col);
    if (tools.size() < 2) {
        fireSingleTool(id, row, col);
    } else {
        collectDubbleToolsElement(tools, id, row, col);
    }
    return true;
}

// As isElementToolDis, but the tool fires alone even when others touch it.
bool LayerZoppel::isElementToolDisByTools(int id, int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e || e->isChanging || !kind::isTool(id)) return false;
    fireSingleTool(id, row, col);
    return true;
}

void LayerZoppel::fireSingleTool(int id, int row, int col) {
    ObjElement* self = elementAt(row, col);
    // The stack holds the tools whose areas are running now. Two row tools in one row show the
    // need: the first hits the second, which fires inside that call and hits the first again, and
    // toolHitCell finds the first here and does not restart it. Firing is nested, so each call
    // must pop exactly what it pushed.
    firingTools_.push_back(self);
    if (id == ELEMENT_TOOL_ROW || id == ELEMENT_TOOL_COL) {
        playSound("soundpop/swap.lineline.mp3");
        if (id == ELEMENT_TOOL_ROW) {
            ElementDisRow(row, col);
        } else {
            ElementDisCol(row, col);
        }
        DelayCheckDownLogic(0.4f);
    } else if (id == ELEMENT_TOOL_EXP3) {
        playSound("soundpop/tool_exp3.ogg");
        ElementDisExp3(row, col);
        DelayCheckDownLogic(0.4f);
    } else {
        playSound("soundpop/tool_light.ogg");
        // With targets, each beam asks for the gravity when it arrives.
        if (!ElementDisChange(id, row, col)) DelayCheckDownLogic(0.15f);
    }
    firingTools_.pop_back();
}

void LayerZoppel::toolHitCell(int row, int col, bool own) {
    ObjElement* e = elementAt(row, col);
    if (!e) return;
    // Read before the hit, which can blank the element and lose the id needed to fire it.
    const int id = e->colorID;
    e->setDisExpByToos();
    // The cell of the firing tool itself is cleared but sets off nothing.
    if (own) return;
    // A tool caught in the area fires at once, alone (its cell is blank now),
    // unless its own area is the one running.
    if (std::find(firingTools_.begin(), firingTools_.end(), e) != firingTools_.end()) return;
    isElementToolDis(id, row, col);
}

// The counterpart of groupOf for tools. Fewer than two found means that the tool has no partner.
std::vector<ObjElement*> LayerZoppel::toolsTouching(int row, int col) const {
    std::vector<ObjElement*> tools;
    if (!elementAt(row, col)) return tools;
    int rows[board::Board::SEARCH_LIMIT], cols[board::Board::SEARCH_LIMIT];
    const int n = rulesCells().searchTools(row, col, rows, cols);
    for (int i = 0; i < n; ++i) tools.push_back(elementAt(rows[i], cols[i]));
    return tools;
}

// Merges touching tools into one effect. Only the two largest ids decide which; further tools are
// used up without adding to it. The effect itself waits 0.2 s for the collect animation, in
// resolve.
void LayerZoppel::collectDubbleToolsElement(std::vector<ObjElement*>& tools, int id, int row, int col) {
    if (tools.size() < 2) return;
    // Largest id first, then the largest of the rest; ties keep the order found.
    std::stable_sort(tools.begin(), tools.end(),
                     [](const ObjElement* x, const ObjElement* y) { return x->colorID > y->colorID; });
    isBoardBusy = true;
    // The ids are taken now because the tools are blanked at the end of this method, long before
    // resolve runs.
    const int a = tools[0]->colorID;
    const int b = tools[1]->colorID;
    // Holds the tools alive until resolve has run, whatever happens to them on the board
    // meanwhile.
    std::vector<RefPtr<ObjElement>> kept(tools.begin(), tools.end());
    auto resolve = [this, kept, a, b, id, row, col]() {
        std::vector<ObjElement*> set;
        for (const auto& t : kept) set.push_back(t.get());
        disDubbleToolsLinks(set, a, b, id, row, col);
    };
    if (ObjCollect* collect = ObjCollect::create(id, tools)) {
        collect->setPosition(tools[0]->position());
        addToBoard(collect, Z_COLLECT);
        collect->runAction(Sequence::create(
            {ScaleTo::create(0.2, 0.2f), CallFunction::create(resolve), RemoveSelf::create()}));
    } else {
        // Without the collect effect the board itself waits the same 0.2 s, so the timing does not
        // change.
        runAction(Sequence::create({Delay::create(0.2), CallFunction::create(resolve)}));
    }
    for (ObjElement* t : tools) t->setCollectToBlank();
}

void LayerZoppel::disDubbleToolsLinks(std::vector<ObjElement*>& tools, int a, int b, int /*id*/, int row,
                                      int col) {
    // The tests lean on a being the larger id: a colour tool must have a higher id than the 3x3
    // tool, and that one a higher id than the row and column tools. A new tool id that breaks this
    // order would end in the wrong branch.
    int effectKind = 0;
    if (kind::isColourTool(a) && kind::isColourTool(b)) {
        playSound("soundpop/tool_exp3.ogg");
        ElementDoubleDisChangeClear(row, col);
        effectKind = 4;
    } else if (kind::isColourTool(a)) {
        playSound("soundpop/swap.colorcolor.cleanAll.mp3");
        // The sort put the colour tool first, so the beams start from it and not from the tapped
        // cell.
        const Vec2 source = tools.empty() ? cellCentre(row, col) : tools[0]->position();
        ElementDoubleDisChangeTo(source, a, b, row, col);
        effectKind = 3;
    } else if (a == ELEMENT_TOOL_EXP3 && b == ELEMENT_TOOL_EXP3) {
        playSound("soundpop/tool_exp3.ogg");
        ElementDubbleDisExp7(row, col);
        effectKind = 1;
    } else if (a == ELEMENT_TOOL_EXP3) {
        playSound("soundpop/tool_light.ogg");
        ElementDubbleDis3Row3Col(row, col);
        effectKind = 2;
    } else {
        playSound("soundpop/swap.lineline.mp3");
        ElementDubbleDisRowCol(row, col);
        effectKind = 0;
    }
    if (auto* effect = ObjToolsEffectExp::create(effectKind)) {
        effect->setPosition(cellCentre(row, col));
        addChild(effect, Z_EFFECT);
    }
    DelayCheckDownLogic(0.4f);
}

// The areas are the rules model's (board::Board::toolArea and comboArea); each
// cell is hit in the order given.

void LayerZoppel::hitArea(const board::AreaCell* cells, int n) {
    // The list of cells is fixed before the first hit, but the chain runs depth first: a tool
    // caught in the second cell fires its whole area before the third cell is hit.
    for (int i = 0; i < n; ++i) toolHitCell(cells[i].row, cells[i].col, cells[i].own);
}

void LayerZoppel::ElementDisRow(int row, int col) {
    // Nine places hold a 3x3 block or a line of up to nine cells; a longer board side would need a
    // larger array here and in the two methods below.
    board::AreaCell area[9];
    hitArea(area, board::Board::toolArea(ELEMENT_TOOL_ROW, row, col, area));
}

void LayerZoppel::ElementDisCol(int row, int col) {
    board::AreaCell area[9];
    hitArea(area, board::Board::toolArea(ELEMENT_TOOL_COL, row, col, area));
}

void LayerZoppel::ElementDisExp3(int row, int col) {
    board::AreaCell area[9];
    hitArea(area, board::Board::toolArea(ELEMENT_TOOL_EXP3, row, col, area));
}

void LayerZoppel::ElementDubbleDisRowCol(int row, int col) {
    board::AreaCell area[ROWS * COLS];
    // Two row tools, two column tools and a mix all come here and get the same area, so the ids
    // passed are fixed.
    hitArea(area, board::Board::comboArea(ELEMENT_TOOL_COL, ELEMENT_TOOL_ROW, row, col, area));
}

void LayerZoppel::ElementDubbleDisExp7(int row, int col) {
    board::AreaCell area[ROWS * COLS];
    hitArea(area, board::Board::comboArea(ELEMENT_TOOL_EXP3, ELEMENT_TOOL_EXP3, row, col, area));
}

void LayerZoppel::ElementDubbleDis3Row3Col(int row, int col) {
    board::AreaCell area[ROWS * COLS];
    // The row id stands for either line tool; the caller does not say which one it was.
    hitArea(area, board::Board::comboArea(ELEMENT_TOOL_EXP3, ELEMENT_TOOL_ROW, row, col, area));
}

void LayerZoppel::ElementDoubleDisChangeClear(int row, int col) {
    board::AreaCell area[ROWS * COLS];
    // The colours of the two tools play no part, so the general id is passed for both.
    hitArea(area, board::Board::comboArea(ELEMENT_TOOL_CHANGE, ELEMENT_TOOL_CHANGE, row, col, area));
}

// Clears the tool, then sends a beam to every element or jewel of its colour. The targets are
// cleared only when their beams arrive, in EndFrameRemoveSelf. False means that no beam was sent,
// and the caller must ask for the gravity itself.
bool LayerZoppel::ElementDisChange(int toolId, int row, int col) {
    ObjElement* tool = elementAt(row, col);
    if (!tool) return false;
    tool->setDisExp(false);
    bool any = false;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            ObjElement* e = elementAt(r, c);
            if (!kind::isColourOrJewelOf(e->colorID, kind::colourOf(toolId))) continue;
            e->isChangeTarget = true;
            AddElementDisChangeEffect(tool, e, toolId);
            any = true;
        }
    }
    return any;
}

std::string LayerZoppel::beamLayoutOf(int toolId) {
    return "elements_effect/Node_Effect_ID_" + std::to_string(toolId) + "_Light.csb";
}

// Sends a beam from one point to another and calls onEvent once, when it arrives. Arrival is the
// "removeself" event of the layout, or the end of its timeline if that comes first.
void LayerZoppel::launchBeam(int toolId, Vec2 from, Vec2 to,
                             std::function<void(const TimelineEvent&)> onEvent) {
    const std::string file = beamLayoutOf(toolId);
    // Trees of beams that arrived are used again.
    LayoutNode* beam = nullptr;
    Timeline* timeline = nullptr;
    LayoutPool::take(file, beam, timeline);
    // Shared, because report is copied into both timeline callbacks and the copies must agree on
    // whether the beam has arrived.
    auto arrived = std::make_shared<bool>(false);
    auto report = [onEvent, arrived, beam, timeline](const TimelineEvent& event) {
        if (event.text != "removeself" || *arrived) return;
        *arrived = true;
        // Taking the beam off the board may drop its last other reference, and it is still needed
        // for the pool on the next lines.
        RefPtr<Node> keep(beam);
        onEvent(event);  // takes the beam off the board
        if (beam && !beam->parent()) LayoutPool::give(beam, timeline);
    };
    if (!timeline) {
        // Nothing would ever bring the beam's target its clear: it arrives on the next frame.
        runAction(CallFunction::create([report]() { report(TimelineEvent{nullptr, "removeself", 0}); }));
        return;
    }
    beam->setPosition(from);
    // Stretched along its own axis only, so every beam keeps its width.
    beam->setScaleX(from.distance(to) / BEAM_LENGTH);
    // 57.29578 is 180 / pi, so an angle of pi / 2 becomes a rotation of -90 degrees.
    beam->setRotation(-(Tools::getRad(from, to) * 57.29578f));
    addChild(beam, toolId);
    beam->runAction(timeline);
    timeline->playFrom(0, false);
    timeline->setFrameEventCallback(report);
    // Covers a layout without the event: its target would otherwise stay marked and never be
    // cleared. With both, the second report is ignored.
    timeline->setLastFrameCallback([report, beam, timeline]() {
        timeline->clearLastFrameCallback();
        report(TimelineEvent{beam, "removeself", timeline->lastFrame()});
    });
}

void LayerZoppel::AddElementDisChangeEffect(ObjElement* tool, ObjElement* target, int toolId) {
    // Keeps isBoardSettled false while the beam is under way.
    isChangeLightRunning = true;
    // The target may leave the board before the beam gets there, so the callback holds it alive.
    RefPtr<ObjElement> kept(target);
    launchBeam(toolId, tool->position(), target->position(),
               [this, kept](const TimelineEvent& frame) { EndFrameRemoveSelf(frame, kept.get()); });
}

void LayerZoppel::EndFrameRemoveSelf(const TimelineEvent& frame, ObjElement* target) {
    if (frame.text != "removeself") return;
    isChangeLightRunning = false;
    if (target) {
        target->isChangeTarget = false;
        isBoardBusy = true;
        target->setDisExp(false);
    }
    DelayCheckDownLogic(0.4f);
    // The node is null when the beam had no timeline, as launchBeam then reports without one.
    removeLayerChildOf(frame.node);
}

// Turns every element of the tool's colour into an area tool, by beam. The list is filled row by
// row, and that is the order in which updateChangeAniAction later fires them.
void LayerZoppel::ElementDoubleDisChangeTo(Vec2 source, int colourToolId, int otherToolId, int /*row*/,
                                           int /*col*/) {
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            ObjElement* e = elementAt(r, c);
            if (!kind::isColourOrJewelOf(e->colorID, kind::colourOf(colourToolId))) continue;
            changeToElements.emplace_back(e);
            e->isChangeTarget = true;
            // The 3x3 tool makes more of its kind. For a line tool each target draws row or column
            // anew, whichever of the two was combined.
            const int newId = otherToolId == ELEMENT_TOOL_EXP3
                                  ? ELEMENT_TOOL_EXP3
                                  : (Tools::isHappened(50) ? ELEMENT_TOOL_ROW : ELEMENT_TOOL_COL);
            AddElementDubbleDisChangeEffect(source, e, colourToolId, newId);
        }
    }
}

void LayerZoppel::AddElementDubbleDisChangeEffect(Vec2 source, ObjElement* target, int colourToolId,
                                                  int newToolId) {
    RefPtr<ObjElement> kept(target);
    launchBeam(colourToolId, source, target->position(), [this, kept, newToolId](const TimelineEvent& frame) {
        EndFrameRemoveSelfChangeTo(frame, kept.get(), newToolId);
    });
}

void LayerZoppel::EndFrameRemoveSelfChangeTo(const TimelineEvent& frame, ObjElement* target, int newToolId) {
    if (frame.text != "removeself") return;
    if (target) {
        target->isChangeTarget = false;
        target->ChangeToColorID(newToolId, 0);
        // The drawing order depends on id and row, so it is set again after the change, but only
        // if the element is still a child of the board.
        if (target->parent() == this) target->setLocalZOrder(elementZOrder(newToolId, target->mapRow));
    }
    isChangeToRunning = true;
    isBoardBusy = true;
    // The first beam to arrive starts the timer and the later ones find it running. The 0.4 s
    // before the first tick must be enough for the rest to land: an element not yet converted by
    // then is dropped from the list.
    if (!isScheduled("changeTo")) schedule([this](float dt) { updateChangeAniAction(dt); }, 0.4f, "changeTo");
    removeLayerChildOf(frame.node);
}

void LayerZoppel::updateChangeAniAction(float /*dt*/) {
    // Drops those that are no longer area tools, such as ones cleared by an earlier shot. Going
    // from the back keeps the remaining indices valid after an erase.
    for (size_t i = changeToElements.size(); i-- > 0;) {
        const int id = changeToElements[i]->colorID;
        if (!kind::isAreaTool(id))
            changeToElements.erase(changeToElements.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (changeToElements.empty()) {
        isChangeToRunning = false;
        isChangeLightRunning = false;
        // A settle check during the sequence may have cleared the busy flag;
        // the board is not idle until the pass asked for here has settled it.
        isBoardBusy = true;
        DelayCheckDownLogic(0.25f);
        unschedule("changeTo");
        return;
    }
    // Takes its own reference, as the list gives up its one on the next line and the element is
    // used until the end.
    RefPtr<ObjElement> next = changeToElements.front();
    changeToElements.erase(changeToElements.begin());
    // It may have fallen since it was converted: it fires where it is now.
    const int row = next->mapRow, col = next->mapCol;
    // An element no longer in the map is skipped; the next one waits for the next tick.
    if (elementAt(row, col) != next.get()) return;
    // Marked as firing, as in fireSingleTool, so that a tool it sets off cannot start it again.
    firingTools_.push_back(next.get());
    if (next->colorID == ELEMENT_TOOL_ROW) {
        ElementDisRow(row, col);
    } else if (next->colorID == ELEMENT_TOOL_COL) {
        ElementDisCol(row, col);
    } else {
        ElementDisExp3(row, col);
    }
    firingTools_.pop_back();
}
