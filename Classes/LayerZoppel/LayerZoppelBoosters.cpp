// Boosters: arming from the HUD, aiming at a cell, and their effects on the
// board. The colour bucket is also the reshuffle of a board without moves.
#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"

using namespace engine;

void LayerZoppel::BtToolBianSeTong(int /*row*/, int /*col*/) {
    std::vector<ObjElement*> list;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            ObjElement* e = elementAt(r, c);
            // Elements showing a tool preview stay where they are.
            if (e && e->checkIsCanDisByToolBianSe() && e->addID == ADD_NONE && e->shadowID == 0)
                list.push_back(e);
        }
    }
    const size_t n = list.size();
    for (size_t i = 0; i < n / 2; ++i) {
        ObjElement* a = list[i];
        ObjElement* b = list[n - 1 - i];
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

/// One line per operation that is not built yet, the first time it is called.
void notBuiltYet(const char* what) {
    log("LayerZoppel::%s: not built yet", what);
}

}  // namespace

void LayerZoppel::btToolLogic(int, int) {
    notBuiltYet("btToolLogic");
}

bool LayerZoppel::inBtToolTouchEnded(const Touch&) {
    // No booster can be armed yet: every tap goes on to the board.
    return false;
}

void LayerZoppel::BtToolDianZuanDisElement(int, int) {
    notBuiltYet("BtToolDianZuanDisElement");
}

void LayerZoppel::BtToolHuoChe(int, int) {
    notBuiltYet("BtToolHuoChe");
}

void LayerZoppel::BtToolSanDianShua(int, int) {
    notBuiltYet("BtToolSanDianShua");
}

void LayerZoppel::BtToolXiTieShi(int, int) {
    notBuiltYet("BtToolXiTieShi");
}
