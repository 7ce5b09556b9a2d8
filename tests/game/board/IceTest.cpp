// Ice forming races the rest of the move: the board takes taps while a cell
// turns into ice, and what happens to that cell meanwhile must stick.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/ui/Layout.h"

namespace {

using test::Board;
using test::kRefill6;

Board checker() {
    return test::checkerBoard(1, 3);
}

class IceTest : public test::BoardTest {};

TEST_F(IceTest, AColourMergedIntoAToolWhileItFreezesStaysCollected) {
    // Row 4 holds five colour 2 under a fixed hard block at (3,0), which
    // nothing breaks and nothing falls through: the cell (4,0) stays empty
    // after the merge. Its element has started to turn into ice.
    Board b = checker();
    b[3][0] = ELEMENT_FIXED_HARD_BLOCK;
    for (size_t c = 0; c < 5; ++c) b[4][c] = 2;
    b[8][7] = b[8][8] = 5;
    start(b, {{2, 9}}, 12, kRefill6);
    ObjElement* freezing = at(4, 0);
    freezing->ChangeToIce();
    tap(4, 4);
    EXPECT_EQ(freezing->colorID, 0);
    EXPECT_EQ(uiData::curTaskNum[0], 4);
    ASSERT_TRUE(settle());
    // Well past the end of the ice animation: the collected cell is still empty.
    seconds(1.0);
    EXPECT_EQ(at(4, 0), freezing);
    EXPECT_EQ(colour(4, 0), 0);
    EXPECT_EQ(freezing->iceNode, nullptr);
    EXPECT_EQ(colour(4, 4), ELEMENT_TOOL_ROW);
}

/// The ice animations running on an element: normally none or one.
int iceAnimations(const ObjElement* e) {
    int n = 0;
    for (const auto& child : e->children()) {
        n += engine::Layout::fileOf(child.get()) == "elements_effect/Node_Effect_ID_17_IceOpear.csb";
    }
    return n;
}

TEST_F(IceTest, ACellStillTurningIntoIceIsNoTargetForTheNextSpread) {
    // The ice at (6,4) freezes its left neighbour after the first move. The
    // second move settles before that cell has turned into ice: the spread
    // passes over it to the right neighbour instead of starting it again.
    start(test::parseBoard({
              "1 3 1 3 1 3 1 3 1",
              "3 1 3 1 3 1 3 1 3",
              "1 3 1 3 1 3 1 3 1",
              "3 1 3 1 3 1 3 4 4",
              "1 3 1 3 1 3 1 3 1",
              "3 1 3 1 3 1 3 1 3",
              "1 3 1 3 ice 3 1 3 1",
              "3 1 3 1 3 1 3 1 3",
              "5 5 2 1 3 1 3 1 3",
          }),
          {}, 20, kRefill6);
    tap(8, 0);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(at(6, 3)->isChanging);
    tap(3, 7);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(at(6, 3)->isChanging) << "the second move settled after the ice had formed";
    EXPECT_EQ(iceAnimations(at(6, 3)), 1);
    EXPECT_TRUE(at(6, 5)->isChanging);
    seconds(test::kIceFormingSeconds);
    EXPECT_EQ(colour(6, 3), ELEMENT_ICE);
    EXPECT_EQ(colour(6, 5), ELEMENT_ICE);

    // Broken ice stays broken.
    ObjElement* broken = at(6, 3);
    EXPECT_TRUE(broken->setDisExpByAround(1));
    EXPECT_EQ(colour(6, 3), 0);
    seconds(2.0);
    EXPECT_EQ(broken->colorID, 0);
    EXPECT_EQ(iceAnimations(broken), 0);
}

TEST_F(IceTest, TurningIntoIceTwiceIsOneChange) {
    start(test::checkerBoard(1, 3));
    ObjElement* e = at(4, 4);
    e->ChangeToIce();
    frames(10);
    e->ChangeToIce();
    EXPECT_EQ(iceAnimations(e), 1);
    seconds(test::kIceFormingSeconds);
    EXPECT_EQ(e->colorID, ELEMENT_ICE);
    EXPECT_FALSE(e->isChanging);
    EXPECT_EQ(iceAnimations(e), 0);
    // Nothing left over turns it back into ice once it is broken.
    e->setDisExpByAround(1);
    seconds(2.0);
    EXPECT_EQ(e->colorID, 0);
}

}  // namespace
