// Gravity, refill and obstacles: falls and their timing, refill from above,
// fixed cells, overlays that stay with their cells, goods leaving the board,
// and the end-of-move changes (jewels, ice).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BoardFixture.h"

namespace {

using test::Board;
using test::parseBoard;
using test::rowsText;

class GravityTest : public test::BoardTest {
protected:
    /// Clears a cell as a booster would (no move is made) and lets the board settle.
    void clearAndSettle(std::initializer_list<std::pair<int, int>> cells) {
        for (auto [r, c] : cells) at(r, c)->setDisExpByToos();
        fall();
    }
    /// Lets the board fall and refill from where it is, and settle.
    void fall() {
        layer->isBoardBusy = true;
        layer->DelayCheckDownLogic(0);
        settle();
    }
    // Refill always draws colour 6 (kRefill6), so that boards after settling are known.
};

TEST_F(GravityTest, OneEmptyCellAtTheBottom) {
    // Column 0 holds colours 1 and 2 alternately above a blank bottom cell.
    start(parseBoard({"1 3 3 4 4 5 5 1 1", "2 3 3 4 4 5 5 1 1", "1 3 3 4 4 5 5 1 1", "2 3 3 4 4 5 5 1 1",
                      "1 3 3 4 4 5 5 1 1", "2 3 3 4 4 5 5 1 1", "1 3 3 4 4 5 5 1 1", "2 3 3 4 4 5 5 1 1",
                      "0 3 3 4 4 5 5 1 1"}),
          {}, 20, test::kRefill6);
    ObjElement* falling = at(7, 0);
    layer->checkDownAndCreateNewElements();
    EXPECT_EQ(at(8, 0), falling);
    EXPECT_EQ(falling->mapRow, 8);
    EXPECT_EQ(falling->localZOrder(), 9 - 8);
    ObjElement* fresh = at(0, 0);
    EXPECT_EQ(fresh->colorID, 6);
    // The new element starts two rows above row 0.
    EXPECT_EQ(fresh->position(), engine::Vec2(55, 896 + 152));
    // One row takes 0.14 s (8.4 frames), the new element's three rows 0.18 s (10.8 frames).
    frames(8);
    EXPECT_TRUE(falling->isMovingDown);
    frames(1);
    EXPECT_FALSE(falling->isMovingDown);
    EXPECT_EQ(falling->position(), layer->cellCentre(8, 0));
    frames(1);
    EXPECT_TRUE(fresh->isMovingDown);
    EXPECT_TRUE(layer->checkIsInDowning());
    frames(1);
    EXPECT_FALSE(fresh->isMovingDown);
    EXPECT_FALSE(layer->checkIsInDowning());
    EXPECT_EQ(fresh->position(), layer->cellCentre(0, 0));
    EXPECT_EQ(played("soundpop/land2.ogg"), 1);
}

TEST_F(GravityTest, NewElementsOfOneColumnArriveTogether) {
    Board b = test::filledBoard(1);
    b[0][4] = b[1][4] = b[2][4] = ELEMENT_BLANK;
    start(b, {}, 20, test::kRefill6);
    layer->checkDownAndCreateNewElements();
    // Created bottom first: row 2 starts 2 rows above row 0, row 1 three, row 0 four.
    EXPECT_EQ(at(2, 4)->position().y, 896 + 2 * 76);
    EXPECT_EQ(at(1, 4)->position().y, 896 + 3 * 76);
    EXPECT_EQ(at(0, 4)->position().y, 896 + 4 * 76);
    // Each travels four rows: 0.26 s, 15.6 frames.
    frames(15);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(at(r, 4)->isMovingDown);
    frames(1);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(at(r, 4)->isMovingDown);
}

TEST_F(GravityTest, FallsGatherSpeedAndLandWithASquashOnTheFrameTheRulesSet) {
    // Columns 0 and 1 lose their bottom three cells: six pieces each fall three rows (0.22 s,
    // 13.2 frames) and three new ones enter above.
    Board b = test::filledBoard(1);
    for (int r = 6; r < 9; ++r) b[r][0] = b[r][1] = ELEMENT_BLANK;
    start(b, {}, 20, test::kRefill6);
    ObjElement* piece = at(5, 0);
    ObjElement* neighbour = at(5, 1);
    layer->checkDownAndCreateNewElements();
    auto drawnY = [](const ObjElement* e) { return e->position().y + e->colorNode->position().y; };
    std::vector<float> drops;
    float lastY = drawnY(piece);
    bool columnsApart = false, refillSpread = false;
    for (int f = 1; f <= 13; ++f) {
        frames(1);
        // The node is on its way until the frame the rules end the fall.
        EXPECT_TRUE(piece->isMovingDown) << f;
        EXPECT_NE(piece->position(), layer->cellCentre(8, 0)) << f;
        drops.push_back(lastY - drawnY(piece));
        lastY = drawnY(piece);
        columnsApart |= piece->position().y != neighbour->position().y;
        // The refilled pieces of column 0 (rows 0..2) are more than a cell apart on the way.
        refillSpread |= at(1, 0)->position().y - at(2, 0)->position().y > 76.5f;
    }
    frames(1);
    EXPECT_FALSE(piece->isMovingDown);
    EXPECT_FALSE(neighbour->isMovingDown);
    EXPECT_EQ(piece->position(), layer->cellCentre(8, 0));
    EXPECT_EQ(neighbour->position(), layer->cellCentre(8, 1));
    EXPECT_TRUE(columnsApart) << "neighbouring columns fall in lock-step";
    EXPECT_TRUE(refillSpread) << "a refilled column falls as one train";
    // Once it leaves, the piece falls further every frame than the frame before.
    const auto leaves = std::find_if(drops.begin(), drops.end(), [](float d) { return d > 0; });
    ASSERT_NE(leaves, drops.end());
    for (auto d = leaves + 1; d != drops.end(); ++d)
        EXPECT_GT(*d, *(d - 1)) << "frame " << (d - drops.begin() + 1);
    // Landed, its drawn layout squashes (wider, lower) and springs back to scale 1 at its origin.
    float flattest = 1, widest = 1;
    for (int f = 0; f < 30; ++f) {
        flattest = std::min(flattest, piece->colorNode->scaleY());
        widest = std::max(widest, piece->colorNode->scaleX());
        frames(1);
    }
    EXPECT_LT(flattest, 0.9f);
    EXPECT_GT(widest, 1.05f);
    EXPECT_EQ(piece->colorNode->scaleX(), 1.0f);
    EXPECT_EQ(piece->colorNode->scaleY(), 1.0f);
    EXPECT_EQ(piece->colorNode->position(), engine::Vec2(0, 0));
    EXPECT_EQ(piece->position(), layer->cellCentre(8, 0));
}

TEST_F(GravityTest, ElementsFallThroughHolesAndStopAtFixedCells) {
    start(parseBoard({
              "1 ice block1 layer2 3+lock 3 fixedhard 4 5",
              ". 0   0      0      0      . 0         0 2",
              "0 0   0      0      0      0 0         0 2",
              "2 2   2      2      2      2 2         2 2",
              "3 3   3      3      3      3 3         3 3",
              "4 4   4      4      4      4 4         4 4",
              "5 5   5      5      5      5 5         5 5",
              "1 1   1      1      1      1 1         1 1",
              "1 1   1      1      1      1 1         1 1",
          }),
          {}, 20, test::kRefill6);
    fall();
    EXPECT_EQ(colours(), rowsText({
                             "6 17 24 19 3 6 42 6 5",
                             ". 0 0 0 0 . 0 6 2",
                             "1 0 0 0 0 3 0 4 2",
                             "2 2 2 2 2 2 2 2 2",
                             "3 3 3 3 3 3 3 3 3",
                             "4 4 4 4 4 4 4 4 4",
                             "5 5 5 5 5 5 5 5 5",
                             "1 1 1 1 1 1 1 1 1",
                             "1 1 1 1 1 1 1 1 1",
                         }));
    // The hole stays a hole, the locked element stays locked in place.
    EXPECT_EQ(at(1, 0)->colorID, ELEMENT_NONE);
    EXPECT_EQ(at(0, 4)->addID, 2);
}

// Boards that settle after one fall: what holds, what is refilled, what leaves.
// The refill draws colour 6 (kRefill6) or nothing.
TEST_F(GravityTest, AFallSettlesAsDrawn) {
    const std::vector<std::string> ones(9, "1 1 1 1 1 1 1 1 1");
    const std::vector<std::string> threes(9, "3 3 3 3 3 3 3 3 3");
    auto with = [](std::vector<std::string> rows, size_t row, const std::string& text) {
        rows[row] = text;
        return rows;
    };
    auto column = [](std::vector<std::string> rows, size_t col, const std::vector<const char*>& cells) {
        for (size_t r = 0; r < rows.size(); ++r) rows[r].replace(2 * col, 1, cells[r]);
        return rows;
    };
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::array<int, 9> refill;
        std::vector<std::pair<int, int>> goals;
        std::vector<std::string> settled;
        std::vector<int> goalsLeft;
        int passes;
    };
    const std::vector<std::string> goods = {
        "1 2 3 1 2 3 1 2 3", "2 3 1 2 3 1 2 3 1", "3 1 2 3 1 2 3 1 2", "1 2 3 1 2 3 1 2 3",
        "2 3 1 2 3 1 2 3 1", "3 1 2 3 1 2 3 1 2", "1 2 3 1 2 3 1 2 3", "goods1 goods3+lock 3 1 2 3 1 2 3",
        ". . 2 3 1 2 3 1 2",
    };
    const Case cases[] = {
        {"a locked blank is never refilled and holds what is above it",
         column(ones, 0, {"1", "0+lock", "0", "1", "1", "1", "1", "1", "1"}),
         test::kRefill6,
         {},
         column(ones, 0, {"1", "0", "0", "1", "1", "1", "1", "1", "1"}),
         {},
         1},
        {"without colours to refill with, empty cells stay empty",
         with(threes, 0, "0 3 3 3 3 3 3 3 3"),
         std::array<int, 9>{},
         {},
         with(threes, 0, "0 3 3 3 3 3 3 3 3"),
         {},
         1},
        {"goods leave from the lowest real cell of their column; locked goods stay",
         goods,
         test::kRefill6,
         {{ELEMENT_GOODS, 1}, {ELEMENT_GOODS + 2, 1}},
         column(with(goods, 7, "1 32 3 1 2 3 1 2 3"), 0, {"6", "1", "2", "3", "1", "2", "3", "1", "."}),
         {0, 1},
         2},
        {"goods are collected as they reach the bottom",
         column(ones, 5, {"1", "1", "1", "1", "1", "1", "goods2", "0", "0"}),
         test::kRefill6,
         {{ELEMENT_GOODS + 1, 1}},
         column(ones, 5, {"6", "6", "6", "1", "1", "1", "1", "1", "1"}),
         {0},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(parseBoard(c.board), c.goals, 20, c.refill);
        audio.clearCalls();
        fall();
        EXPECT_EQ(colours(), rowsText(c.settled));
        for (size_t g = 0; g < c.goalsLeft.size(); ++g) EXPECT_EQ(uiData::curTaskNum[g], c.goalsLeft[g]) << g;
        EXPECT_EQ(played("soundpop/land2.ogg"), c.passes);
        engine::Director::instance().reset();
    }
}

TEST_F(GravityTest, OverlaysStayWithTheirCells) {
    // A colour under a bubble above an empty cell: it falls, the bubble stays.
    Board b = test::filledBoard(1);
    b[3][2] = test::withOverlay(4, ADD_BUBBLE);
    b[4][2] = ELEMENT_BLANK;
    start(b, {{kind::overlayGoal(ADD_BUBBLE), 5}}, 20, test::kRefill6);
    engine::Node* bubble = layer->addIDAniMap[3][2];
    ASSERT_NE(bubble, nullptr);
    ObjElement* falling = at(3, 2);
    fall();
    EXPECT_EQ(at(4, 2), falling);
    EXPECT_EQ(falling->colorID, 4);
    EXPECT_EQ(falling->addID, 0);
    // What fell into the bubble's cell took the bubble over.
    EXPECT_EQ(at(3, 2)->colorID, 1);
    EXPECT_EQ(at(3, 2)->addID, 1);
    EXPECT_EQ(layer->addIDAniMap[3][2], bubble);
    EXPECT_EQ(bubble->position(), layer->cellCentre(3, 2));
    // ... and loses it when it is cleared.
    at(3, 2)->setDisExp(false);
    EXPECT_EQ(layer->addIDAniMap[3][2], nullptr);
    EXPECT_EQ(uiData::curTaskNum[0], 4);
}

TEST_F(GravityTest, IceSpreadsToOneNeighbourOfTheLowestLeftmostIceAfterAMove) {
    const std::vector<std::string> rows = {
        "1 3 1 3 1 3 1 3 1",    //
        "3 ice 3 1 3 1 3 1 3",  // ice with colour neighbours
        "1 3 1 3 1 3 1 3 1",    //
        "3 1 3 1 3 1 3 4 4",    // a pair that stays, so the board keeps a move
        "1 3 1 3 1 3 1 3 1",    //
        "3 1 3 1 3 1 3 1 3",    //
        "1 3 1 3 ice 3 1 3 1",  // the lowest ice: its left neighbour freezes
        "3 1 3 1 3 1 3 1 3",    //
        "5 5 2 1 3 1 3 1 3",
    };
    start(parseBoard(rows), {}, 20, test::kRefill6);
    tap(8, 0);
    settle();
    // The board takes taps while the chosen cell turns into ice.
    EXPECT_TRUE(at(6, 3)->isChanging);
    seconds(test::kIceFormingSeconds);
    EXPECT_EQ(colour(6, 3), ELEMENT_ICE);
    EXPECT_EQ(colour(6, 5), 3);
    EXPECT_EQ(colour(1, 2), 3);  // the upper ice did not spread
    int ice = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) ice += colour(r, c) == 17;
    EXPECT_EQ(ice, 3);
}

TEST_F(GravityTest, IceSkipsLockedAndObstacleNeighbours) {
    start(parseBoard({
              "1 3 1 3 1 3 1 3 1",
              "3 1 3 1 3 1 3 1 3",
              "1 3 1 3 1 3 1 3 1",
              "3 1 3 1 3 1 3 4 4",
              "1 3 1 3 1 3 1 3 1",
              "3 1 3 1 soft 1 3 1 3",
              "1 3 1 3+lock ice soft 1 3 1",
              "3 1 3 1 3 1 3 1 3",
              "5 5 2 1 3 1 3 1 3",
          }),
          {}, 20, test::kRefill6);
    tap(8, 0);
    settle();
    seconds(test::kIceFormingSeconds);
    // Left is locked, right and up are obstacles: the cell below freezes.
    EXPECT_EQ(colour(6, 3), 3);
    EXPECT_EQ(colour(7, 4), ELEMENT_ICE);
}

TEST_F(GravityTest, NoIceSpreadsAfterAMoveThatBrokeIce) {
    const std::vector<std::string> rows = {
        "1 3 1 3 1 3 1 3 1",   "3 1 3 1 3 1 3 1 3",   "1 3 1 3 1 3 1 3 1",
        "3 1 3 1 3 1 3 4 4",   "1 3 1 3 1 3 1 3 1",   "3 1 3 1 3 1 3 1 3",
        "1 3 1 3 ice 3 1 3 1", "ice 1 3 1 3 1 3 1 3", "5 5 2 1 3 1 3 1 3",
    };
    start(parseBoard(rows), {}, 20, test::kRefill6);
    tap(8, 0);  // the pair of 5 breaks the ice above it
    settle();
    EXPECT_EQ(colour(6, 3), 3);
    EXPECT_EQ(colour(6, 5), 3);
    EXPECT_EQ(colour(6, 4), ELEMENT_ICE);
    EXPECT_TRUE(layer->isIceElementCanExtend);
    // The next move spreads again.
    tap(3, 7);
    settle();
    seconds(test::kIceFormingSeconds);
    EXPECT_EQ(colour(6, 3), ELEMENT_ICE);
}

TEST_F(GravityTest, JewelsChangeAfterAMoveButNotAfterABoosterClear) {
    Board b = test::filledBoard(1);
    b[0][0] = kind::jewelOf(1);
    b[8][8] = kind::jewelOf(4);
    b[4][4] = 2;
    b[4][5] = 2;
    start(b, {}, 20, test::kRefill6);
    ASSERT_EQ(data.mapJewelIDs, (std::vector<int>{45, 48}));
    bool changed = false;
    for (int i = 0; i < 12 && !changed; ++i) {
        clearAndSettle({{4, 4}});
        EXPECT_EQ(colour(0, 0), kind::jewelOf(1));
        EXPECT_EQ(colour(8, 8), kind::jewelOf(4));
        // The board still has the jewels' starting colours; a tap makes a move.
        layer->isMoveMade = true;
        fall();
        changed = colour(0, 0) != 45 || colour(8, 8) != 48;
        EXPECT_FALSE(layer->isMoveMade);
    }
    EXPECT_TRUE(changed);
}

TEST_F(GravityTest, EveryRequestIsAPassAndAPassOverASettledBoardMovesNothing) {
    start(test::filledBoard(2), {}, 20, test::kRefill6);
    layer->DelayCheckDownLogic(0.1f);
    layer->DelayCheckDownLogic(0.2f);
    seconds(1);
    EXPECT_EQ(played("soundpop/land2.ogg"), 2);
    EXPECT_EQ(colours(), rowsText(std::vector<std::string>(9, "2 2 2 2 2 2 2 2 2")));
}

TEST_F(GravityTest, ANewPassTakesOverAFallStillRunning) {
    // Column 0: a colour under a fixed block falls five rows (0.3 s) into row
    // 6. While it falls, the cell below its target empties and a second pass
    // sends it on to row 7: it must end there, not be pulled back to row 6 by
    // the end of its first fall.
    Board b = test::filledBoard(1);
    b[0][0] = ELEMENT_FIXED_BLOCK;
    b[1][0] = 2;
    for (size_t r = 2; r <= 6; ++r) b[r][0] = ELEMENT_BLANK;
    b[7][0] = 4;
    start(b, {}, 20, test::kRefill6);
    ObjElement* faller = at(1, 0);
    layer->isBoardBusy = true;
    layer->checkDownAndCreateNewElements();
    ASSERT_EQ(at(6, 0), faller);
    frames(6);
    at(7, 0)->setDisExpByToos();
    layer->checkDownAndCreateNewElements();
    ASSERT_EQ(at(7, 0), faller);
    seconds(0.5);
    EXPECT_FALSE(faller->isMovingDown);
    EXPECT_EQ(faller->position(), layer->cellCentre(7, 0));
}

}  // namespace
