// The player's tap: the gate, the group search, bursting a group or merging
// it into a new tool, the shake of a refused tap and the neighbour hits of
// every clear.
#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjCollect.h"
#include "ObjElement.h"
#include "engine/core/Actions.h"
#include "engine/core/Events.h"
#include "engine/fx/ParticleSystem.h"
#include "tools/uiData.h"

using namespace engine;

// The gate for every board tap: onTouchEnded drops the touch, without a shake or a sound, while
// this is false.
bool LayerZoppel::takesTap() const {
    // The cheap questions first: the settle check looks at every cell.
    return !isBoardBusy && !isLevelDecided() && isBoardSettled();
}

// Settled means that no move is being worked out, no beam is in flight, no converted tools are
// waiting to fire and nothing is falling. Each flag covers a stretch the others may miss, so a new
// kind of delayed effect needs a condition here too.
bool LayerZoppel::isBoardSettled() const {
    return !isBoardBusy && !isChangeToRunning && !isChangeLightRunning && !checkIsInDowning();
}

// Win and fail are asked afresh on each call, so this can turn true before isGameOver is set.
bool LayerZoppel::isLevelDecided() const {
    return isGameOver || checkGameWin() || checkGameFail();
}

bool LayerZoppel::onTouchBegan(const Touch&) {
    return true;
}

void LayerZoppel::onTouchMoved(const Touch&) {}

void LayerZoppel::onTouchCancelled(const Touch&) {}

void LayerZoppel::onTouchEnded(const Touch& touch) {
    // Whatever the goal intro left unread is read before the touch does anything.
    preloadRemainingEffects();
    // An armed booster takes the tap.
    if (inBtToolTouchEnded(touch)) return;
    // The loops below use each element without a null check, so the map must have all its rows by
    // now.
    if (!takesTap() || elementMap.size() != ROWS) return;
    const Vec2 location = toLocal(touch.location);
    // On a shared edge the element met first, row by row, wins.
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLS; ++col) {
            if (!elementAt(row, col)->checkTouchIn(location)) continue;
            hintWaitFrames = 0;
            touchRow = row;
            touchCol = col;
            // Only a tap that clears something costs a move; a refused one just shakes. The count
            // stops at 0. The level is judged after the count has dropped, so the last move is
            // already included, and the warning comes when the new count is exactly 10 or 5, as on
            // going from 11 to 10.
            if (checkDis(row, col)) {
                isMoveMade = true;
                if (uiData::curTaskMoveSteps > 0) uiData::curTaskMoveSteps -= 1;
                if (isLevelDecided()) showPreviews(false);
                if (uiData::curTaskMoveSteps == 10 || uiData::curTaskMoveSteps == 5) {
                    addStepAlerm(uiData::curTaskMoveSteps);
                }
            } else {
                ShackErrorAction(row, col);
            }
            return;
        }
    }
}

// Tries the element as a tool first, then as part of a group. True means that the tap was a move
// and that the clear has been started, with the board marked busy until it settles.
bool LayerZoppel::checkDis(int row, int col) {
    ObjElement* tapped = elementAt(row, col);
    if (!tapped) return false;
    const int id = tapped->colorID;
    if (isElementToolDis(id, row, col)) {
        uiData::curScore += 200;
        playSound("soundpop/zop_pel.mp3");
        isBoardBusy = true;
        return true;
    }
    std::vector<ObjElement*> group = groupOf(row, col, id);
    // A jewel counts as its colour.
    const int colour = kind::isJewel(id) ? kind::colourOf(id) : id;
    if (group.size() < 2) return false;
    // A pair scores 50 * 2 - 100 = 0, three score 50 and five score 150.
    uiData::curScore += 50 * static_cast<int>(group.size()) - 100;
    disSameLinks(group, colour, row, col);
    playSound("soundpop/zop_pel.mp3");
    return true;
}

// The turns and scales are absolute targets, so after 0.23 s the element stands upright at full
// size.
void LayerZoppel::ShackErrorAction(int row, int col) {
    playSound("soundpop/error.ogg");
    ObjElement* e = elementAt(row, col);
    if (!e) return;
    e->runAction(Sequence::create({Spawn::create({RotateTo::create(0.1, 30), ScaleTo::create(0.1, 0.9f)}),
                                   Spawn::create({RotateTo::create(0.08, -15), ScaleTo::create(0.08, 1.0f)}),
                                   RotateTo::create(0.05, 0)}));
}

// A snapshot for the rules model, which does the searching: later changes on the board do not
// reach it. Without a full set of rows it comes back with no cell filled in.
board::Board LayerZoppel::rulesCells() const {
    board::Board cells;
    for (int r = 0; r < ROWS && elementMap.size() == ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            const ObjElement* e = elementAt(r, c);
            cells.setCell(r, c, e->colorID, e->addID);
            cells.cellAt(r, c).shadow = e->shadowID;
            cells.cellAt(r, c).changing = e->isChanging;
        }
    }
    return cells;
}

// The model answers in coordinates, which are turned back into elements in the order found.
std::vector<ObjElement*> LayerZoppel::groupOf(int row, int col, int colour) const {
    std::vector<ObjElement*> group;
    if (!elementAt(row, col)) return group;
    int rows[board::Board::SEARCH_LIMIT], cols[board::Board::SEARCH_LIMIT];
    const int n = rulesCells().searchGroup(row, col, colour, rows, cols);
    for (int i = 0; i < n; ++i) group.push_back(elementAt(rows[i], cols[i]));
    return group;
}

void LayerZoppel::disSameLinks(std::vector<ObjElement*>& group, int colour, int row, int col) {
    const size_t size = group.size();
    // Five or more merge into a tool on the tapped cell; two to four simply burst. The 0.25 s wait
    // outlasts the 0.2 s shrink of the collect effect, so the tool is in the map before the
    // gravity runs.
    if (size >= 5) {
        collectSameToNewElement(group, board::Board::toolForGroup(static_cast<int>(size), colour), row, col);
        DelayCheckDownLogic(0.25f);
        return;
    }
    for (ObjElement* e : group) e->setDisExp(false);
    isBoardBusy = true;
    DelayCheckDownLogic(0.15f);
}

void LayerZoppel::collectSameToNewElement(std::vector<ObjElement*>& group, int toolId, int row, int col) {
    isBoardBusy = true;
    // Made before the elements are blanked below, while they still show what is being collected.
    ObjCollect* collect = group.empty() ? nullptr : ObjCollect::create(toolId, group);
    if (collect) {
        collect->setPosition(group.front()->position());
        addToBoard(collect, Z_COLLECT);
    }
    for (ObjElement* e : group) e->setCollectToBlank();
    // With no effect to wait for, the tool is made at once.
    if (!collect) {
        createNewToolElement(toolId, row, col);
        return;
    }
    collect->runAction(Sequence::create(
        {ScaleTo::create(0.2, 0.2f),
         CallFunction::create([this, toolId, row, col]() { createNewToolElement(toolId, row, col); }),
         RemoveSelf::create()}));
}

void LayerZoppel::createNewToolElement(int toolId, int row, int col) {
    ObjElement* old = elementAt(row, col);
    ObjElement* tool = ObjElement::create(toolId);
    if (!old || !tool) return;
    tool->setOwner(this);
    tool->setPosition(cellCentre(row, col));
    tool->setRowColInMap(row, col);
    addToBoard(tool, elementZOrder(toolId, row));
    addNewToolPlist(tool);
    playSound("soundpop/tool_create.mp3");
    elementMap[static_cast<size_t>(row)][static_cast<size_t>(col)] = tool;
    // What the cell carries in addID passes to the tool. It has to be read before the old element
    // is removed, which may free it.
    tool->setAddID(old->addID);
    old->setOwner(nullptr);
    old->removeFromParent(true);
}

void LayerZoppel::addNewToolPlist(ObjElement* tool) {
    ParticleSystem* sparkle = ParticleSystem::create(NEW_TOOL_PARTICLES);
    if (!sparkle || !tool) return;
    sparkle->setPositionType(ParticlePositionType::Relative);
    sparkle->setAnchorPoint({0.5f, 0.5f});
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setScale(0.6f);
    // As a child of the tool the sparkle moves with it and goes when it goes.
    tool->addChild(sparkle, 1100);
}

// ------------------------------------------------------------- neighbour hits

void LayerZoppel::searchAround4DirToExp(int row, int col, int colour) {
    AroundElementToExp(row, col - 1, colour);
    AroundElementToExp(row, col + 1, colour);
    AroundElementToExp(row - 1, col, colour);
    AroundElementToExp(row + 1, col, colour);
}

void LayerZoppel::AroundElementToExp(int row, int col, int colour) {
    // Cells on the rim ask for neighbours such as column -1, so this counts on elementAt giving
    // null off the board.
    if (ObjElement* element = elementAt(row, col)) element->setDisExpByAround(colour);
}
