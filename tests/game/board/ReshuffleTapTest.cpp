// The reshuffle of a board without moves: while its elements slide to their
// new cells the board takes no tap, and once it has settled every element
// stands on its own cell again.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace {

using test::BoardTest;

TEST_F(BoardTest, ABoardBeingReshuffledTakesNoTapUntilItHasSettled) {
    // Two colours in a checkerboard and a soft block in a corner: no move anywhere.
    test::Board board = test::checkerBoard(1, 2);
    board[0][0] = ELEMENT_SOFT_BLOCK;
    // The reshuffle starts as the board is built, under the goal intro.
    passIntroOnOpen = false;
    start(board, {}, 12);
    ASSERT_TRUE(layer->isAutoShuffleUsed);
    EXPECT_TRUE(layer->isBoardBusy);
    seconds(0.25);
    // Half-way, the elements are between cells: a tap is not taken.
    EXPECT_TRUE(layer->isBoardBusy);
    for (int c = 1; c < 9; ++c) tap(4, c);
    EXPECT_EQ(uiData::curTaskMoveSteps, 12);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(layer->isBoardBusy);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const engine::Vec2 want = layer->cellCentre(r, c);
            EXPECT_EQ(at(r, c)->position().x, want.x) << r << "," << c;
            EXPECT_EQ(at(r, c)->position().y, want.y) << r << "," << c;
        }
    }
}

}  // namespace
