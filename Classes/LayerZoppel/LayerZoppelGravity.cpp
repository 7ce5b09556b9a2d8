// Settling the board: gravity passes with refill from above, the settle
// check that collects goods at the bottom, and the end-of-move changes
// (jewels, spreading ice).
#include <algorithm>
#include <utility>

#include "ElementFall.h"
#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/core/Actions.h"
#include "tools/Tools.h"
#include "tools/uiData.h"

using namespace engine;

namespace {

/// Tag of an element's fall, so that a second pass replaces a fall still running.
constexpr int kFallTag = 4501;

/// How many frames each column's falls wait before they leave, so that
/// neighbouring columns never move in lock-step; each further piece of a
/// column waits one frame more (up to `kMaxPieceLag`; the pieces that fall
/// and the new ones are counted apart, bottom first), so a refilled column
/// arrives as single pieces rather than one train. The falls still end when
/// the rules say.
constexpr int kColumnLag[] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
constexpr int kMaxPieceLag = 3;
constexpr double kFrameSeconds = 1.0 / 60;

double fallHold(int col, int piece) {
    return kFrameSeconds * (kColumnLag[col % 9] + std::min(piece, kMaxPieceLag));
}

}  // namespace

void LayerZoppel::DelayCheckDownLogic(float delay) {
    // A colour-tool sequence asks again when it ends.
    if (isChangeToRunning || isChangeLightRunning) return;
    ++pendingDownPasses_;
    runAction(Sequence::create({Delay::create(delay), CallFunction::create([this]() {
                                    --pendingDownPasses_;
                                    checkDownAndCreateNewElements();
                                })}));
}

void LayerZoppel::checkDownAndCreateNewElements() {
    if (elementMap.size() != ROWS) return;
    const auto& colours = uiData::getInstance()->mapColorIDs;
    double longest = 0.1;
    int piecesInColumn[COLS] = {};
    auto fall = [&](ObjElement* e, int row, int col, double duration, int piece) {
        longest = std::max(longest, duration);
        e->isMovingDown = true;
        e->stopActionByTag(kFallTag);
        elementLanding::stop(e->colorNode);
        const double hold = fallHold(col, piece);
        Action* move = Sequence::create({ElementFall::create(duration, hold, cellCentre(row, col)),
                                         CallFunction::create([this, e]() { ElementMoveDownEnd(e); })});
        move->setTag(kFallTag);
        e->runAction(move);
    };
    // Where each element falls and which cells are refilled is the rules
    // model's gravity pass; the scene moves and makes the elements.
    board::FallStep steps[ROWS * COLS];
    const int n = rulesCells().fallSteps(!colours.empty(), steps);
    for (int i = 0; i < n; ++i) {
        const int r = steps[i].row, c = steps[i].col, up = steps[i].from;
        ObjElement* blank = elementAt(r, c);
        if (up >= 0) {
            ObjElement* e = elementAt(up, c);
            std::swap(elementMap[static_cast<size_t>(r)][static_cast<size_t>(c)],
                      elementMap[static_cast<size_t>(up)][static_cast<size_t>(c)]);
            const int carriedAdd = e->addID;
            e->setLocalZOrder(elementZOrder(e->colorID, r));
            // The overlay belongs to the cell, not to what moves through it.
            e->setAddID(blank->addID);
            e->setRowColInMap(r, c);
            fall(e, r, c, 0.04 * (r - up) + 0.1, piecesInColumn[c]++);
            blank->setAddID(carriedAdd);
            blank->setPosition(cellCentre(up, c));
            blank->setRowColInMap(up, c);
            continue;
        }
        const int created = steps[i].created;
        const int id = colours[static_cast<size_t>(Tools::getRandomInt(static_cast<int>(colours.size())))];
        ObjElement* e = ObjElement::create(id);
        if (!e) continue;
        e->setOwner(this);
        // New elements enter from above the board, one row further up each.
        e->setPosition(static_cast<float>(mapLeft + CELL * c),
                       static_cast<float>(mapTop + CELL * (created + 1)));
        addToBoard(e, elementZOrder(id, r));
        elementMap[static_cast<size_t>(r)][static_cast<size_t>(c)] = e;
        e->setAddID(blank->addID);
        e->setRowColInMap(r, c);
        fall(e, r, c, 0.04 * (r + created + 1) + 0.1, created);
        blank->setOwner(nullptr);
        blank->removeFromParent(true);
    }
    playSound("soundpop/land2.ogg");
    DelayCheckDropGoodsLogic(static_cast<float>(longest));
}

void LayerZoppel::ElementMoveDownEnd(ObjElement* element) {
    if (!element) return;
    element->isMovingDown = false;
    elementLanding::start(element->colorNode);
}

bool LayerZoppel::checkIsInDowning() const {
    for (const auto& row : elementMap) {
        for (const ObjElement* e : row) {
            if (e && e->isMovingDown) return true;
        }
    }
    return false;
}

void LayerZoppel::DelayCheckDropGoodsLogic(float delay) {
    runAction(
        Sequence::create({Delay::create(delay), CallFunction::create([this]() { checkDownDropGoods(); })}));
}

void LayerZoppel::checkDownDropGoods() {
    if (elementMap.size() != ROWS) return;
    // Several passes end in several settle checks: one that runs while a pass
    // is still to come (asked for by an earlier check that collected goods)
    // must not open the board to taps before that pass.
    isBoardBusy = pendingDownPasses_ > 0;
    // The goods at the bottom and the cell ice spreads to are the rules model's.
    int leaving[COLS];
    const int goods = rulesCells().goodsLeaving(leaving);
    for (int i = 0; i < goods; ++i) elementAt(leaving[i] / COLS, leaving[i] % COLS)->setDisExp(false);
    if (goods > 0) {
        isBoardBusy = true;
        DelayCheckDownLogic(0.45f);
        return;
    }
    if (isMoveMade) {
        isMoveMade = false;
        for (int r = 0; r < ROWS; ++r) {
            for (int c = 0; c < COLS; ++c) elementAt(r, c)->LogicOneTouch();
        }
        // At most one new ice cell per move, and none after a move that broke ice.
        if (isIceElementCanExtend) {
            const int target = rulesCells().iceSpreadTarget();
            if (target >= 0) elementAt(target / COLS, target % COLS)->ChangeToIce();
        }
        isIceElementCanExtend = true;
    }
    setShowHint();
}

void LayerZoppel::iceElementCleared() {
    isIceElementCanExtend = false;
}
