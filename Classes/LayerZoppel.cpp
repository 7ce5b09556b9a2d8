/*
 * Builds the board of a level from the loaded map table and keeps the goal counts as elements are
 * cleared. Each cell code gives an element and perhaps an overlay, held in two grids of the same
 * shape. The grids hold plain pointers to children of this layer, so a removed overlay must also
 * leave its slot. A clear that matches a goal lowers the real count at once and sends a picture to
 * the goal icon; its landing updates the shown count.
 */
#include "LayerZoppel.h"

#include <string>

#include "MusicHelper.h"
#include "ObjCollectTask.h"
#include "ObjElement.h"
#include "engine/core/Actions.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Layout.h"
#include "uiData.h"

using namespace engine;

bool LayerZoppel::isIceElementCanExtend = true;
const std::array<std::pair<int, int>, 4> LayerZoppel::TASK_POS_BASE = {
    {{325, 1160}, {395, 1160}, {255, 1160}, {465, 1160}}};
// Starts as a copy of the base positions and can be changed. It must stay below them, since
// statics of one file are initialised in the order they are defined.
std::array<std::pair<int, int>, 4> LayerZoppel::TASK_POS = LayerZoppel::TASK_POS_BASE;

LayerZoppel* LayerZoppel::create() {
    return createObject<LayerZoppel>();
}

Scene* LayerZoppel::createScene() {
    Scene* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

LayerZoppel::LayerZoppel() {
    // The flag is static and outlives a layer, so each new level has to set it again.
    isIceElementCanExtend = true;
}

bool LayerZoppel::init() {
    if (!LayerBase::init()) return false;
    uiData::curScore = 0;
    loadMap(uiData::curMapID);
    return true;
}

// ---------------------------------------------------------------- board setup

int LayerZoppel::elementZOrder(int colourId, int row) {
    // The three bands do not overlap: over rows 0 to 8, ids 7 to 15 give 27 down to 19, ids 30 to
    // 34 give 18 down to 10, and the rest 9 down to 1.
    if (colourId >= 7 && colourId <= 15) return 27 - row;
    if (colourId >= 30 && colourId <= 34) return 18 - row;
    return 9 - row;
}

Vec2 LayerZoppel::cellCentre(int row, int col) const {
    // y falls as the row grows. With the default origin, row 2 and column 3 give (55 + 228, 896 -
    // 152) = (283, 744).
    return {static_cast<float>(mapLeft + CELL * col), static_cast<float>(mapTop - CELL * row)};
}

ObjElement* LayerZoppel::elementAt(int row, int col) const {
    // The size test covers calls made before `loadMap` has filled the grid.
    if (!onBoard(row, col) || elementMap.size() != ROWS) return nullptr;
    return elementMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// Counts the empty rows and columns at each edge, where a cell counts as empty if its code is
// negative. With one empty row at the top, 8 rows are left, so mapTop becomes 896 + 38 = 934; an
// odd size leaves the origin alone.
void LayerZoppel::modifyMapLeftTop() {
    const auto& map = uiData::getInstance()->mapData;
    auto rowEmpty = [&](int r) {
        for (int c = 0; c < COLS; ++c) {
            if (map[static_cast<size_t>(r)][static_cast<size_t>(c)] >= 0) return false;
        }
        return true;
    };
    auto colEmpty = [&](int c) {
        for (int r = 0; r < ROWS; ++r) {
            if (map[static_cast<size_t>(r)][static_cast<size_t>(c)] >= 0) return false;
        }
        return true;
    };
    // The second loop of each pair stops at what the first one counted, so an empty board gives
    // top 9 and bottom 0 and no row is counted twice.
    int top = 0, bottom = 0, left = 0, right = 0;
    while (top < ROWS && rowEmpty(top)) ++top;
    while (bottom < ROWS - top && rowEmpty(ROWS - 1 - bottom)) ++bottom;
    while (left < COLS && colEmpty(left)) ++left;
    while (right < COLS - left && colEmpty(COLS - 1 - right)) ++right;
    // An even height or width has no middle cell: the board moves by half a cell.
    if ((ROWS - top - bottom) % 2 == 0) mapTop = MAP_TOP + CELL / 2;
    if ((COLS - left - right) % 2 == 0) mapLeft = MAP_LEFT - CELL / 2;
}

void LayerZoppel::loadMap(int /*levelIndex*/) {
    // The origin must be settled first, because `cellCentre` uses it for every element placed
    // below.
    modifyMapLeftTop();
    uiData* data = uiData::getInstance();
    elementMap.assign(ROWS, std::vector<ObjElement*>(COLS, nullptr));
    addIDAniMap.assign(ROWS, std::vector<Node*>(COLS, nullptr));
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLS; ++col) {
            const int code = data->mapData[static_cast<size_t>(row)][static_cast<size_t>(col)];
            // A code packs overlay and colour: 1005 is overlay 1 on colour 5. Division truncates
            // toward zero, so a hole of -1 gives overlay 0 and colour -1.
            const int addId = code / 1000;
            const int colourId = code % 1000;
            data->addJewelUnit(colourId);
            ObjElement* element = ObjElement::create(colourId, addId);
            const Vec2 centre = cellCentre(row, col);
            element->setXY(static_cast<int>(centre.x), static_cast<int>(centre.y));
            element->setRowColInMap(row, col);
            addChild(element, elementZOrder(colourId, row));
            elementMap[static_cast<size_t>(row)][static_cast<size_t>(col)] = element;
            // Overlay nodes get 109 down to 101, above the highest element order of 27.
            if (addId == 1) loadAddIDAni(1, Z_BUBBLE - row, row, col);
        }
    }
    setShowHint();
}

void LayerZoppel::loadAddIDAni(int addId, int zOrder, int row, int col) {
    if (addId < 1 || !onBoard(row, col) || addIDAniMap.size() != ROWS) return;
    Node* node = Layout::load("elements2/Node_Element_ADD_ID_" + std::to_string(addId) + ".csb");
    if (!node) return;
    auto& slot = addIDAniMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
    // The old node goes only once the new one has loaded, so a failed load leaves the cell as it
    // was.
    if (slot) slot->removeFromParent(true);
    slot = node;
    node->setPosition(cellCentre(row, col));
    addChild(node, zOrder);
}

void LayerZoppel::removeAddIDAni(int row, int col) {
    if (!onBoard(row, col) || addIDAniMap.size() != ROWS) return;
    auto& slot = addIDAniMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (!slot) return;
    slot->removeFromParent(true);
    // The slot is emptied because the removed node may be gone, and a second call then does
    // nothing.
    slot = nullptr;
}

// ------------------------------------------------------------- neighbour hits

void LayerZoppel::searchAround4DirToExp(int row, int col, int colour) {
    // Neighbours beyond the edge need no test here: `elementAt` returns null for them and the hit
    // is dropped.
    AroundElementToExp(row, col - 1, colour);
    AroundElementToExp(row, col + 1, colour);
    AroundElementToExp(row - 1, col, colour);
    AroundElementToExp(row + 1, col, colour);
}

void LayerZoppel::AroundElementToExp(int row, int col, int colour) {
    if (ObjElement* element = elementAt(row, col)) element->setDisExpByAround(colour);
}

// ---------------------------------------------------------------------- goals

void LayerZoppel::collectElementToTask(int goalKind, int addId, Vec2 position) {
    uiData* data = uiData::getInstance();
    // The loop does not stop at the first match, so a clear that carries both a colour and an
    // overlay can count for two slots.
    for (int i = 0; i < uiData::TASK_SLOTS && i < static_cast<int>(data->mapTaskData.size()); ++i) {
        if (uiData::curTaskNum[i] <= 0) continue;
        const int id = data->mapTaskData[static_cast<size_t>(i)].id;
        // Overlay goals are stored as negative ids: -1 matches overlay 1. An id of 0 matches
        // neither kind.
        const bool overlayGoal = id < 0 && -id == addId;
        const bool elementGoal = id > 0 && id == goalKind;
        if (!overlayGoal && !elementGoal) continue;
        ObjCollectTask* icon =
            elementGoal ? ObjCollectTask::create(goalKind, 0) : ObjCollectTask::create(0, addId);
        if (!icon) continue;
        icon->setPosition(position);
        addChild(icon, 1100);
        // The goal is counted now; the HUD's number follows when the picture lands.
        uiData::curTaskNum[i] -= 1;
        const Vec2 target{static_cast<float>(TASK_POS[static_cast<size_t>(i)].first),
                          static_cast<float>(TASK_POS[static_cast<size_t>(i)].second)};
        Action* flight = nullptr;
        if (elementGoal && goalKind == 34) {
            // The hard block circles twice before it flies.
            flight = Sequence::create(
                {Repeat::create(
                     SplineMove::create(0.6, {{0, 0}, {180, 20}, {180, 200}, {10, 200}, {0, 0}}, 0, true), 2),
                 MoveTo::create(0.5, target)});
        } else {
            flight = Spawn::create(
                {BezierMove::to(0.8, position + Vec2{-30, -110}, position + Vec2{-100, -100}, target),
                 ScaleTo::create(0.3, 0.8f)});
        }
        // The steps run in order: the picture lands, the slot is updated, and only then does the
        // icon remove itself.
        icon->runAction(Sequence::create(
            {flight, CallFunction::create([this, i]() { decTaskData(i); }), RemoveSelf::create()}));
    }
}

void LayerZoppel::decTaskData(int slot) {
    if (slot < 0 || slot >= uiData::TASK_SLOTS) return;
    addTaskPlist(slot);
    MusicHelper::shared()->playEffect("soundpop/gettask.ogg");
    // The shown number is copied, not lowered by one. If two pictures are in flight and the real
    // count went from 5 to 3, the first landing already shows 3 and the second leaves it there.
    uiData::curTaskShowNum[slot] = uiData::curTaskNum[slot];
}

void LayerZoppel::addTaskPlist(int slot) {
    // The slot must be a valid index here; `decTaskData` has checked its range before calling.
    ParticleSystem* burst = ParticleSystem::create("lizi_zoppel/taskadd.plist");
    if (!burst) return;
    burst->setPositionType(ParticlePositionType::Relative);
    burst->setAnchorPoint({0.5f, 0.5f});
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(static_cast<float>(TASK_POS[static_cast<size_t>(slot)].first),
                       static_cast<float>(TASK_POS[static_cast<size_t>(slot)].second));
    addChild(burst, 1100);
}

// ---------------------------------------------------------------------- hints

void LayerZoppel::setShowHint() {}
