/*
 * Builds the nodes of a starting board under a given parent: addBoard walks the grid and turns
 * each row and column into a point, and addCell stacks tile, element and bubble there by z order.
 */
#include "BoardNodes.h"

#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

// A node that could not be made is left out, and the rest of the cell is still drawn.
void putAt(Node* parent, Node* node, Vec2 at, int z) {
    if (!node) return;
    node->setPosition(at);
    parent->addChild(node, z);
}

}  // namespace

void BoardNodes::addCell(Node* parent, int code, int row, int col, Vec2 at) {
    if (code == uiLevelFile::NO_CELL) return;
    const int colour = uiLevelFile::colorIdOf(code), add = uiLevelFile::addIdOf(code);
    putAt(parent, Sprite::create((row + col) % 2 ? "pictures/board/cell_alt.png" : "pictures/board/cell.png"),
          at, -1);
    putAt(parent, ObjElement::create(colour, add), at, LayerZoppel::elementZOrder(colour, row));
    if (add == ADD_BUBBLE)
        putAt(parent, Layout::load("elements2/Node_Element_ADD_ID_1.csb"), at, LayerZoppel::Z_BUBBLE - row);
}

void BoardNodes::addBoard(Node* parent, const LevelFileData& level, Vec2 middle) {
    constexpr int ROWS = uiLevelFile::ROW_LENGTH;
    for (int r = 0; r < ROWS; ++r) {
        // Rows count downwards while y grows upwards: cell (0, 0) lies 304 points left of and
        // above the middle.
        for (int c = 0; c < ROWS; ++c) {
            const Vec2 at{middle.x + static_cast<float>(CELL * (c - 4)),
                          middle.y + static_cast<float>(CELL * (4 - r))};
            addCell(parent, level.cells[static_cast<size_t>(r)][static_cast<size_t>(c)], r, c, at);
        }
    }
}
