// Ice forming races the rest of the move: the board takes taps while a cell
// turns into ice, and what happens to that cell meanwhile must stick.
#include <gtest/gtest.h>

#include "BoardFixture.h"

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
    b[3][0] = 42;
    for (int c = 0; c < 5; ++c) b[4][c] = 2;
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
    EXPECT_EQ(colour(4, 4), 7);
}

}  // namespace
