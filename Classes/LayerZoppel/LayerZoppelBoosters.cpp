// Boosters: arming from the HUD, aiming at a cell, and their effects on the
// board. The colour bucket is also the reshuffle of a board without moves.
#include <string>
#include <utility>
#include <vector>

#include "Booster.h"
#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "ObjToolsEffectExp.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"

using namespace engine;

void LayerZoppel::BtToolBianSeTong(int /*row*/, int /*col*/) {
    // The swaps are the rules model's: elements showing a tool preview stay where they are.
    int first[ROWS * COLS / 2], second[ROWS * COLS / 2];
    const int pairs = rulesCells().reshufflePairs(first, second);
    // No preview glows while the elements fly: the next settled board shows its own.
    showPreviews(false);
    for (int i = 0; i < pairs; ++i) {
        ObjElement* a = elementAt(first[i] / COLS, first[i] % COLS);
        ObjElement* b = elementAt(second[i] / COLS, second[i] % COLS);
        const Vec2 pa = a->position(), pb = b->position();
        a->runAction(MoveTo::create(0.5, pb));
        b->runAction(MoveTo::create(0.5, pa));
        const int ra = a->mapRow, ca = a->mapCol, rb = b->mapRow, cb = b->mapCol;
        elementMap[static_cast<size_t>(ra)][static_cast<size_t>(ca)] = b;
        elementMap[static_cast<size_t>(rb)][static_cast<size_t>(cb)] = a;
        a->setRowColInMap(rb, cb);
        b->setRowColInMap(ra, ca);
        const int za = a->localZOrder();
        a->setLocalZOrder(b->localZOrder());
        b->setLocalZOrder(za);
    }
    DelayCheckDownLogic(0.5f);
}

namespace {

constexpr int kTipZ = 1102;
constexpr int kBoosterEffectZ = LayerZoppel::Z_BUBBLE + 1;
constexpr int kToolScore = 200;  // a tool fired by a booster
constexpr float kHalfCell = LayerZoppel::CELL / 2.0f;
// Between the HUD's top bar (level, goals, steps) and the board, over the
// score bar: it hides nothing the player needs while aiming.
const Vec2 kTipPosition{360, 1010};

// Goods without a lock leave the board by falling out: no booster takes them.
bool isFreeGoods(const ObjElement* e) {
    return e->checkIsDropGoods() && e->addID != ADD_LOCK;
}

}  // namespace

// ------------------------------------------------------- arming and aiming

void LayerZoppel::showBoosterArmed(bool armed) {
    if (toolBgPanel) toolBgPanel->setVisible(armed);
    const auto slot = static_cast<size_t>(curBtToolSlot);
    if (slot < toolEffectNodes.size() && toolEffectNodes[slot]) toolEffectNodes[slot]->setVisible(armed);
    if (!armed && toolTipSprite) {
        toolTipSprite->removeFromParent(true);
        toolTipSprite = nullptr;
    }
}

void LayerZoppel::btToolLogic(int slot, int id) {
    if (!isInBtTool) {
        curBtToolSlot = slot;
        showBoosterArmed(true);
        if (!toolTipSprite) {
            const Booster* b = booster::find(id);
            toolTipSprite = b ? Sprite::create(b->tip) : nullptr;
            if (toolTipSprite) {
                toolTipSprite->setPosition(kTipPosition);
                addChild(toolTipSprite, kTipZ);
            }
        }
        curBtToolType = id;
        isInBtTool = true;
    } else if (slot == curBtToolSlot) {
        // Putting the booster away leaves the board's state alone: arming never
        // marked the board busy, and a move may still be resolving under it.
        showBoosterArmed(false);
        isInBtTool = false;
    }
    // The other button while one is armed does nothing.
}

bool LayerZoppel::inBtToolTouchEnded(const Touch& touch) {
    if (!isInBtTool) return false;
    if (elementMap.size() != ROWS) return true;
    const Vec2 p = toLocal(touch.location);
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLS; ++col) {
            // Edges belong to both cells: a point on a shared edge that misses
            // in one cell may still find a target in the next.
            const Vec2 centre = cellCentre(row, col);
            if (p.x < centre.x - kHalfCell || p.x > centre.x + kHalfCell || p.y < centre.y - kHalfCell ||
                p.y > centre.y + kHalfCell)
                continue;
            const ObjElement* e = elementAt(row, col);
            const Booster* b = booster::find(curBtToolType);
            if (b && b->aim == BoosterAim::ColourOrJewel && !e->checkIsCanDisByToolXiTieShi()) continue;
            if (isFreeGoods(e)) continue;
            // An empty cell without an overlay holds nothing to aim at.
            if (e->colorID < ELEMENT_COLOR && e->addID <= ADD_NONE) return true;
            fireBooster(row, col);
            // The tap goes no further: the board is busy now.
            return false;
        }
    }
    return true;
}

void LayerZoppel::fireBooster(int row, int col) {
    const int id = curBtToolType;
    const Booster* b = booster::find(id);
    showBoosterArmed(false);
    uiData::curBtToolNum[curBtToolSlot] -= 1;
    isInBtTool = false;
    isBoardBusy = true;
    if (b) playSound(b->sound);
    Vec2 at = cellCentre(row, col);
    if (b && b->place == BoosterPlace::RowStart) at = cellCentre(row, 0);
    if (b && b->place == BoosterPlace::ColumnEnd) at = cellCentre(ROWS - 1, col);
    if (id == BOOSTER_MAGNET) {
        // Every element of the target's kind gathers on it first.
        const int target = elementAt(row, col)->colorID;
        for (int r = 0; r < ROWS; ++r) {
            for (int c = 0; c < COLS; ++c) {
                ObjElement* e = elementAt(r, c);
                if (e->colorID != target) continue;
                e->setLocalZOrder(Z_EFFECT);
                e->runAction(MoveTo::create(0.6, at));
            }
        }
    }
    ObjToolsEffectExp* effect = b ? ObjToolsEffectExp::create(b->effectKind) : nullptr;
    if (!effect) {
        // Without its animation the booster still acts, at once.
        resolveBooster(id, row, col);
        return;
    }
    effect->setPosition(at);
    effect->setEndAniCallFunc([this, id](int r, int c) { resolveBooster(id, r, c); }, row, col);
    // Inside the tray, over every element and bubble of the board: the train
    // and the brush come in from its edge and their trails end there.
    addToBoard(effect, kBoosterEffectZ);
}

void LayerZoppel::resolveBooster(int id, int row, int col) {
    switch (id) {
        case BOOSTER_DRILL:
            BtToolDianZuanDisElement(row, col);
            break;
        case BOOSTER_TRAIN:
            BtToolHuoChe(row, col);
            break;
        case BOOSTER_BRUSH:
            BtToolSanDianShua(row, col);
            break;
        case BOOSTER_MAGNET:
            BtToolXiTieShi(row, col);
            break;
        default:
            BtToolBianSeTong(row, col);
            break;
    }
}

// ------------------------------------------------------------ their effects

bool LayerZoppel::boosterFiresTool(int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e || !isElementToolDisByTools(e->colorID, row, col)) return false;
    uiData::curScore += kToolScore;
    playSound("soundpop/zop_pel.mp3");
    return true;
}

void LayerZoppel::BtToolDianZuanDisElement(int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e) return;
    // A tool fires alone, and its own resolution drops the board.
    if (boosterFiresTool(row, col)) return;
    e->setDisExp(false);
    DelayCheckDownLogic(0.25f);
}

void LayerZoppel::clearBoosterLine(const std::vector<std::pair<int, int>>& cells) {
    bool toolFired = false;
    for (const auto& [row, col] : cells) {
        ObjElement* e = elementAt(row, col);
        if (!e || isFreeGoods(e)) continue;
        if (boosterFiresTool(row, col)) {
            toolFired = true;
        } else {
            e->setDisExp(false);
        }
    }
    // A tool that fired asks for the gravity itself.
    if (!toolFired) DelayCheckDownLogic(0.25f);
}

void LayerZoppel::BtToolHuoChe(int row, int /*col*/) {
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < COLS; ++c) cells.emplace_back(row, c);
    clearBoosterLine(cells);
}

void LayerZoppel::BtToolSanDianShua(int /*row*/, int col) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < ROWS; ++r) cells.emplace_back(r, col);
    clearBoosterLine(cells);
}

void LayerZoppel::BtToolXiTieShi(int row, int col) {
    ObjElement* target = elementAt(row, col);
    if (!target) return;
    const int k = target->colorID;
    // The rules model's choice: the target first, then every other element of
    // its kind, row by row, chosen before any of them is cleared.
    int cells[ROWS * COLS];
    const int n = rulesCells().magnetTargets(row, col, cells);
    std::vector<ObjElement*> taken;
    for (int i = 0; i < n; ++i) taken.push_back(elementAt(cells[i] / COLS, cells[i] % COLS));
    for (ObjElement* e : taken) {
        if (kind::isPeelingLayerBlock(k)) {
            e->colorID = ELEMENT_LAYER_BLOCK;
            e->setCollectToBlank();
        } else {
            e->setDisExp(false);
        }
        // What stays in the cell goes back to it from the gathering point.
        e->setPosition(cellCentre(e->mapRow, e->mapCol));
        e->setLocalZOrder(elementZOrder(e->colorID, e->mapRow));
    }
    DelayCheckDownLogic(0);
}
