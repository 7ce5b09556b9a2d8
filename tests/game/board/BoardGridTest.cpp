// The board grid: centring of board shapes, cell centres, and the drawing
// order of elements by kind and row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BoardFixture.h"
#include "ObjBoardTray.h"
#include "engine/core/Sprite.h"

namespace {

using test::Board;
using test::filledBoard;

class BoardGridTest : public test::BoardTest {};

TEST_F(BoardGridTest, EvenBoardShapesMoveHalfACellUpAndLeft) {
    struct Case {
        const char* fixture;
        int left, top;
    };
    const Case cases[] = {
        {"every_kind.json", 55, 896},
        {"shape_holes_inside.json", 55, 896},
        {"shape_top_row_empty.json", 55, 934},
        {"shape_two_top_rows_empty.json", 55, 896},
        {"shape_right_column_empty.json", 17, 896},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ASSERT_TRUE(startFixture(c.fixture));
        EXPECT_EQ(layer->mapLeft, c.left);
        EXPECT_EQ(layer->mapTop, c.top);
        for (int r = 0; r < 9; ++r) {
            for (int col = 0; col < 9; ++col) {
                EXPECT_EQ(at(r, col)->position(), engine::Vec2(static_cast<float>(c.left + 76 * col),
                                                               static_cast<float>(c.top - 76 * r)));
            }
        }
        engine::Director::instance().reset();
    }
}

TEST_F(BoardGridTest, CentringLooksAtBothSidesOfEachAxis) {
    // One empty row at the top and one at the bottom: 7 rows, no shift; one
    // empty column on the left and two on the right: 6 columns, shift left.
    Board b = filledBoard(1);
    for (size_t c = 0; c < 9; ++c) b[0][c] = b[8][c] = ELEMENT_NONE;
    for (size_t r = 0; r < 9; ++r) b[r][0] = b[r][7] = b[r][8] = ELEMENT_NONE;
    start(b);
    EXPECT_EQ(layer->mapTop, 896);
    EXPECT_EQ(layer->mapLeft, 17);
    // A blank cell (0) is a real cell: two cells side by side make an even width.
    Board c = filledBoard(ELEMENT_NONE);
    c[4][4] = 2;
    c[4][5] = ELEMENT_BLANK;
    start(c);
    EXPECT_EQ(layer->mapTop, 896);
    EXPECT_EQ(layer->mapLeft, 17);
}

TEST_F(BoardGridTest, TheTrayRunsRoundTheRealCellsAndLeavesTheHolesOpen) {
    // A column of holes through the middle and one hole inside the left half.
    Board b = test::checkerBoard(1, 3);
    for (size_t r = 0; r < 9; ++r) b[r][4] = ELEMENT_NONE;
    b[2][2] = ELEMENT_NONE;
    start(b);
    engine::Node* trayNode = layer->childByName("Node_board_tray");
    ASSERT_NE(trayNode, nullptr);
    auto* tray = dynamic_cast<ObjBoardTray*>(trayNode->childByName("ObjBoardTray"));
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(tray->bitmap(), nullptr);
    const engine::Bitmap& bitmap = *tray->bitmap();
    // The alpha of the tray's pixel under a point of the level layer (-1 off its picture).
    const auto alphaAt = [&](engine::Vec2 point) {
        const engine::Vec2 local = tray->toLocal(layer->toWorld(point));
        const int x = static_cast<int>(local.x), y = bitmap.height() - 1 - static_cast<int>(local.y);
        if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height()) return -1;
        return static_cast<int>(bitmap.pixels()[static_cast<size_t>(y * bitmap.width() + x)] >> 24);
    };
    const engine::Vec2 cell = layer->cellCentre(4, 0);
    EXPECT_NEAR(alphaAt(cell), 105, 3) << "the plate under a cell: blue at 28 % over its shadow at 18 %";
    EXPECT_EQ(alphaAt(layer->cellCentre(4, 4)), 0) << "a column of holes is open";
    EXPECT_EQ(alphaAt(layer->cellCentre(2, 2)), 0) << "a hole among cells is open";
    // The rim: a white line along the edge of the cells, nothing past it.
    const float edge = cell.x - 38;
    EXPECT_GT(alphaAt({edge - 10, cell.y}), 150);
    EXPECT_LE(alphaAt({edge - 17, cell.y}), 0);
    const engine::Vec2 beside = layer->cellCentre(2, 1);
    EXPECT_GT(alphaAt({beside.x + 38 + 10, beside.y}), 150) << "the rim runs round the hole too";
    EXPECT_EQ(alphaAt({beside.x + 76, beside.y}), 0);
    // The cells keep their tiles; the holes get none.
    int tiles = 0;
    for (const auto& child : trayNode->children())
        tiles += dynamic_cast<engine::Sprite*>(child.get()) != nullptr;
    EXPECT_EQ(tiles, 81 - 9 - 1);
}

TEST_F(BoardGridTest, ATrayOfTheShapeBeforeTakesItsPixelsAndAnotherShapeGetsItsOwn) {
    ObjBoardTray::Shape full{}, holed{};
    for (auto& row : full) row.fill(true);
    holed = full;
    holed[4][4] = false;
    const auto pixelsOf = [](const ObjBoardTray::Shape& shape, float rim) {
        engine::RefPtr<ObjBoardTray> tray(ObjBoardTray::create(shape, 76, rim));
        return tray && tray->bitmap() ? tray->bitmap()->pixels() : std::vector<uint32_t>{};
    };
    const std::vector<uint32_t> first = pixelsOf(full, 14);
    ASSERT_FALSE(first.empty());
    const std::vector<uint32_t> other = pixelsOf(holed, 14);
    ASSERT_EQ(other.size(), first.size());
    EXPECT_NE(other, first) << "the hole is cut out of the second tray";
    EXPECT_NE(pixelsOf(full, 10), first) << "a narrower rim is drawn anew";
    EXPECT_EQ(pixelsOf(full, 14), first);
    EXPECT_EQ(pixelsOf(holed, 14), other) << "the same shape again, after another, is the same tray";
}

TEST_F(BoardGridTest, TopRowMissingPutsRowOneAtHeight858) {
    ASSERT_TRUE(startFixture("shape_top_row_empty.json"));
    EXPECT_EQ(at(1, 0)->position().y, 858.0f);
    EXPECT_EQ(at(0, 0)->colorID, ELEMENT_NONE);
}

TEST_F(BoardGridTest, DrawingOrderByKindAndRow) {
    struct Case {
        int code, row, col, z;
    };
    const Case cases[] = {
        {7, 0, 0, 27},   {8, 8, 0, 19},  {15, 4, 0, 23}, {2009, 2, 0, 25},  // tools, a locked one too
        {30, 8, 1, 10},  {33, 0, 1, 18}, {34, 5, 1, 13},                    // goods and the hard block
        {35, 5, 2, 4},   {1, 0, 2, 9},   {46, 8, 2, 1},  {17, 3, 2, 6},     // everything else
        {1002, 6, 3, 3}, {0, 1, 3, 8},   {-1, 7, 3, 2},                     // a bubble, a blank, a hole
    };
    Board b = filledBoard(2);
    for (const Case& c : cases) b[size_t(c.row)][size_t(c.col)] = c.code;
    start(b);
    for (const Case& c : cases)
        EXPECT_EQ(at(c.row, c.col)->localZOrder(), c.z) << "cell code " << c.code << " in row " << c.row;
}

TEST_F(BoardGridTest, ToolsAreDrawnAboveGoodsAboveEverythingElse) {
    Board b = filledBoard(1);
    b[0][0] = ELEMENT_TOOL_ROW;    // tool on the top row
    b[8][0] = ELEMENT_TOOL_EXP3;   // tool on the bottom row
    b[8][1] = ELEMENT_GOODS;       // goods on the bottom row
    b[0][1] = ELEMENT_HARD_BLOCK;  // hard block on the top row
    b[0][2] = 2;                   // colour on the top row
    start(b);
    EXPECT_EQ(at(0, 0)->localZOrder(), 27);
    EXPECT_EQ(at(8, 1)->localZOrder(), 10);
    EXPECT_EQ(at(0, 2)->localZOrder(), 9);
    std::vector<engine::Node*> order;
    layer->forEachVisibleInDrawOrder([&](engine::Node* n) { order.push_back(n); });
    auto rank = [&](engine::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    // Drawn later is drawn above.
    EXPECT_LT(rank(at(0, 2)), rank(at(8, 1)));  // a colour on top below goods at the bottom
    EXPECT_LT(rank(at(8, 1)), rank(at(0, 1)));  // lower goods below upper goods
    EXPECT_LT(rank(at(0, 1)), rank(at(8, 0)));  // goods below a tool at the bottom
    EXPECT_LT(rank(at(8, 0)), rank(at(0, 0)));  // lower tool below upper tool
    EXPECT_LT(rank(at(1, 0)), rank(at(0, 3)));  // colours: upper rows above lower rows
}

TEST_F(BoardGridTest, BubbleNodesStayWithTheirCellAboveTheBoard) {
    Board b = filledBoard(1);
    b[0][3] = test::withOverlay(3, ADD_BUBBLE);
    b[8][8] = test::withOverlay(ELEMENT_BLANK, ADD_BUBBLE);
    start(b);
    engine::Node* top = layer->addIDAniMap[0][3];
    engine::Node* bottom = layer->addIDAniMap[8][8];
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->localZOrder(), 109);
    EXPECT_EQ(bottom->localZOrder(), 101);
    EXPECT_EQ(top->position(), layer->cellCentre(0, 3));
    EXPECT_EQ(at(0, 3)->colorID, 3);
    int bubbles = 0;
    for (size_t r = 0; r < 9; ++r)
        for (size_t c = 0; c < 9; ++c) bubbles += layer->addIDAniMap[r][c] != nullptr;
    EXPECT_EQ(bubbles, 2);
    engine::RefPtr<engine::Node> kept(top);  // removing the node may free it: held to look at it
    layer->removeAddIDAni(0, 3);
    EXPECT_EQ(layer->addIDAniMap[0][3], nullptr);
    EXPECT_EQ(top->parent(), nullptr);
    layer->removeAddIDAni(0, 3);  // nothing left to remove
}

TEST_F(BoardGridTest, StartingJewelsAreListedInBoardOrder) {
    Board b = filledBoard(1);
    b[0][5] = kind::jewelOf(4);
    b[2][1] = kind::jewelOf(1);
    b[3][3] = test::withOverlay(kind::jewelOf(4), ADD_LOCK);
    b[8][8] = test::withOverlay(kind::jewelOf(6), ADD_BUBBLE);
    start(b);
    EXPECT_EQ(data.mapJewelIDs, (std::vector<int>{48, 45, 50}));
}

}  // namespace
