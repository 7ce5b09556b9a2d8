// The board of the level scene: its geometry, its drawing order, building it
// from the level tables and the bubble nodes of its cells.
#include <algorithm>
#include <string>

#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjBoardTray.h"
#include "ObjElement.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Panel.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"

using namespace engine;

// Higher rows are drawn over lower ones within a kind, and tools lie over goods, goods over the
// rest. Rows 0 to 8 give 27 to 19, 18 to 10 and 9 to 1, so the bands stay apart; a tool in a row 9
// would get 18 and tie with goods in row 0.
int LayerZoppel::elementZOrder(int colourId, int row) {
    if (kind::isTool(colourId)) return 27 - row;
    if (kind::isGoodsBand(colourId)) return 18 - row;
    return 9 - row;
}

// Rows count downwards while y grows upwards, hence the minus. The result depends on mapLeft and
// mapTop, so anything placed before modifyMapLeftTop has run would miss the shift.
Vec2 LayerZoppel::cellCentre(int row, int col) const {
    return {static_cast<float>(mapLeft + CELL * col), static_cast<float>(mapTop - CELL * row)};
}

// The size check covers the time before loadMap has sized the map, so early callers get null
// instead of an index out of range.
ObjElement* LayerZoppel::elementAt(int row, int col) const {
    if (!onBoard(row, col) || elementMap.size() != ROWS) return nullptr;
    return elementMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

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
    // The bottom and right scans stop at what the first scans left over. On a map without cells
    // top reaches ROWS and bottom stays 0, so no row is counted twice.
    int top = 0, bottom = 0, left = 0, right = 0;
    while (top < ROWS && rowEmpty(top)) ++top;
    while (bottom < ROWS - top && rowEmpty(ROWS - 1 - bottom)) ++bottom;
    while (left < COLS && colEmpty(left)) ++left;
    while (right < COLS - left && colEmpty(COLS - 1 - right)) ++right;
    // An even height or width has no middle cell: the board moves by half a cell.
    if ((ROWS - top - bottom) % 2 == 0) mapTop = MAP_TOP + CELL / 2;
    if ((COLS - left - right) % 2 == 0) mapLeft = MAP_LEFT - CELL / 2;
}

// The order matters: the offsets come first because tray and elements are placed by cellCentre,
// and the tray comes before the elements because addToBoard needs boardNode to put them inside the
// clip.
void LayerZoppel::loadMap(int /*levelIndex*/) {
    modifyMapLeftTop();
    buildBoardTray();
    uiData* data = uiData::getInstance();
    // Both maps get their full size before the loop, since loadAddIDAni ignores calls while its
    // map does not have ROWS rows.
    elementMap.assign(ROWS, std::vector<ObjElement*>(COLS, nullptr));
    addIDAniMap.assign(ROWS, std::vector<Node*>(COLS, nullptr));
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLS; ++col) {
            const int code = data->mapData[static_cast<size_t>(row)][static_cast<size_t>(col)];
            const int addId = uiLevelFile::addIdOf(code);
            const int colourId = uiLevelFile::colorIdOf(code);
            data->addJewelUnit(colourId);
            // Holes get an element too, so every slot is filled. The booster code relies on this
            // where it uses elementAt without a null check.
            ObjElement* element = ObjElement::create(colourId, addId);
            element->setOwner(this);
            const Vec2 centre = cellCentre(row, col);
            element->setXY(static_cast<int>(centre.x), static_cast<int>(centre.y));
            element->setRowColInMap(row, col);
            addToBoard(element, elementZOrder(colourId, row));
            elementMap[static_cast<size_t>(row)][static_cast<size_t>(col)] = element;
            if (addId == ADD_BUBBLE) loadAddIDAni(ADD_BUBBLE, Z_BUBBLE - row, row, col);
        }
    }
    setShowHint();
}

void LayerZoppel::buildBoardTray() {
    const auto& map = uiData::getInstance()->mapData;
    // The tray covers the real cells and their rim; holes have no tile and no
    // plate, so the background shows through them.
    int top = ROWS, bottom = -1, left = COLS, right = -1;
    // The braces start every cell as false, so holes need no entry of their own.
    ObjBoardTray::Shape shape{};
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            if (uiLevelFile::colorIdOf(map[static_cast<size_t>(r)][static_cast<size_t>(c)]) == ELEMENT_NONE)
                continue;
            shape[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    // With no real cell the bounds are still inverted and boardNode is not set here.
    if (bottom < 0) return;
    const Vec2 topLeft = cellCentre(top, left), bottomRight = cellCentre(bottom, right);
    const Vec2 centre{(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2};
    // The centres of the outer cells lie half a cell inside the edges, so one CELL is added. Seven
    // columns have centres 6 * CELL apart and are 7 * CELL wide.
    const float cellsWidth = bottomRight.x - topLeft.x + CELL, cellsHeight = topLeft.y - bottomRight.y + CELL;
    Node* tray = Node::create();
    tray->setName("Node_board_tray");
    tray->setStill(true);  // drawn once over the background, apart from it: it moves with the board
    addChild(tray, 0);
    if (ObjBoardTray* plate = ObjBoardTray::create(shape, CELL, TRAY_RIM)) {
        // Its cell (top, left) over the board's.
        const Size size = plate->contentSize();
        const Vec2 at = plate->cellCentre(top, left);
        // Subtracting the plate's own cell position lines the two cells up, and half the size
        // leads from the plate's corner to its middle.
        plate->setPosition(topLeft.x - at.x + size.width / 2, topLeft.y - at.y + size.height / 2);
        plate->setName("ObjBoardTray");
        tray->addChild(plate);
    }
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (uiLevelFile::colorIdOf(map[static_cast<size_t>(r)][static_cast<size_t>(c)]) == ELEMENT_NONE)
                continue;
            // The parity of r + c alternates the two pictures like a chessboard, also across
            // holes.
            if (Sprite* tile =
                    Sprite::create((r + c) % 2 ? "pictures/board/cell_alt.png" : "pictures/board/cell.png")) {
                tile->setPosition(cellCentre(r, c));
                tray->addChild(tile);
            }
        }
    }
    // The board is clipped to the inside of the frame: new elements slide in
    // from its top edge. The node inside keeps this layer's coordinates.
    const float clipWidth = cellsWidth + TRAY_RIM, clipHeight = cellsHeight + TRAY_RIM;
    // The clip reaches half a TRAY_RIM past the cells on each side, as it shares their centre.
    Panel* clip = Panel::create({clipWidth, clipHeight});
    clip->setClipping(true);
    clip->setName("Panel_board");
    clip->setPosition(centre.x - clipWidth / 2, centre.y - clipHeight / 2);
    addChild(clip, 0);
    boardNode = Node::create();
    // This cancels the panel's offset, so cellCentre stays valid for children of boardNode. It has
    // to follow the panel's setPosition.
    boardNode->setPosition(-clip->position());
    clip->addChild(boardNode);
    // The glow of an armed booster lies round the tray.
    if (toolBgPanel) {
        const Size size = toolBgPanel->contentSize();
        toolBgPanel->setAnchorPoint({0.5f, 0.5f});
        toolBgPanel->setPosition(centre);
        // An empty panel has no size to divide by and keeps its scale. Otherwise the glow reaches
        // 24 past the rim on each side.
        if (size.width > 0 && size.height > 0) {
            toolBgPanel->setScale((cellsWidth + 2 * TRAY_RIM + 48) / size.width,
                                  (cellsHeight + 2 * TRAY_RIM + 48) / size.height);
        }
    }
}

// Until the tray is built, nodes go straight on the layer, where nothing clips them.
void LayerZoppel::addToBoard(Node* node, int z) {
    if (boardNode) {
        boardNode->addChild(node, z);
    } else {
        addChild(node, z);
    }
}

// The new node is loaded before the old one is removed, so a failed load leaves the cell's present
// overlay in place.
void LayerZoppel::loadAddIDAni(int addId, int zOrder, int row, int col) {
    if (addId <= ADD_NONE || !onBoard(row, col) || addIDAniMap.size() != ROWS) return;
    Node* node = Layout::load("elements2/Node_Element_ADD_ID_" + std::to_string(addId) + ".csb");
    if (!node) return;
    auto& slot = addIDAniMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (slot) slot->removeFromParent(true);
    slot = node;
    node->setPosition(cellCentre(row, col));
    // Overlays are children of the layer, not of boardNode, so the board's panel does not clip
    // them.
    addChild(node, zOrder);
}

void LayerZoppel::removeAddIDAni(int row, int col) {
    if (!onBoard(row, col) || addIDAniMap.size() != ROWS) return;
    auto& slot = addIDAniMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (!slot) return;
    slot->removeFromParent(true);
    // The slot is a plain pointer: clearing it keeps a later call from removing the same node
    // again.
    slot = nullptr;
}
