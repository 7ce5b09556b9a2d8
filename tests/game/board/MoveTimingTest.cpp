// The timing of a move on the 60 Hz virtual clock: the frame on which gravity
// starts after each kind of clear, the settle check at the end of the longest
// fall, and a board that stays closed to taps while a pass is still to come.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace {

using test::Board;

using test::kRefill6;

Board checker() {
    return test::checkerBoard(1, 3);
}

class MoveTimingTest : public test::BoardTest {};

TEST_F(MoveTimingTest, GravityStartsOnTheFrameOfItsDelay) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cells;  // cells of `code`
        int code;
        int frames;  // 60 Hz frames from the tap to the first fall
    };
    const Case cases[] = {
        {"a pair bursts: 0.15 s", {{0, 0}, {0, 1}}, 2, 9},
        {"a colour tool without a target: 0.15 s", {{0, 0}}, 15, 9},
        {"a group of five makes a tool: 0.25 s", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, 2, 15},
        {"a bomb: 0.4 s", {{0, 0}}, 9, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = checker();
        for (auto [r, col] : c.cells) b[r][col] = c.code;
        b[8][7] = b[8][8] = 5;  // a move elsewhere, so the board is not reshuffled
        start(b, {}, 12, kRefill6);
        tap(0, 0);
        ASSERT_TRUE(layer->isMoveMade);
        frames(c.frames - 1);
        EXPECT_FALSE(layer->checkIsInDowning());
        frames(1);
        EXPECT_TRUE(layer->checkIsInDowning());
        engine::Director::instance().reset();
    }
}

TEST_F(MoveTimingTest, TheSettleCheckComesWhenTheLongestFallEnds) {
    // Column 0: a colour under a fixed block falls five rows into the lowest
    // of five empty cells, 0.04 * 5 + 0.1 = 0.3 s; the fixed block keeps the
    // cells it leaves empty, so nothing else moves.
    Board b = test::filledBoard(1);
    b[0][0] = 23;
    b[1][0] = 2;
    for (int r = 2; r <= 6; ++r) b[r][0] = 0;
    start(b, {}, 20, kRefill6);
    layer->isBoardBusy = true;
    layer->checkDownAndCreateNewElements();
    frames(17);
    EXPECT_TRUE(layer->checkIsInDowning());
    EXPECT_TRUE(layer->isBoardBusy);
    // 0.3 s is 18 frames: the fall ends and the settle check frees the board.
    frames(1);
    EXPECT_FALSE(layer->checkIsInDowning());
    EXPECT_FALSE(layer->isBoardBusy);
    EXPECT_EQ(colour(6, 0), 2);
    EXPECT_EQ(colour(1, 0), 0);
}

TEST_F(MoveTimingTest, TheBoardTakesNoTapWhileAGravityPassIsStillToCome) {
    // A colour tool of colour 3 with three targets: three beams, three gravity
    // requests, three passes at once. The first pass brings the goods at (7,0)
    // to the bottom; the settle check of an empty second pass collects them
    // and asks for another pass 0.45 s later, and the third one's settle check
    // follows in the same frame.
    Board b = test::parseBoard({
        "1 4 1 4 1 4 1 3 3",
        "5 1 4 1 4 1 4 1 4",
        "2 4 1 4 1 4 1 4 1",
        "2 1 4 1 4 1 4 1 4",
        "2 4 1 4 12 4 1 4 1",
        "2 1 4 1 4 1 4 1 4",
        "2 4 1 4 1 4 1 4 1",
        "31 1 4 1 4 1 4 1 4",
        "3 4 1 4 1 4 1 4 1",
    });
    start(b, {{31, 5}}, 20, kRefill6);
    tap(4, 4);
    int waited = 0;
    while (!layer->takesTap() && waited < 600) {
        frames(1);
        ++waited;
    }
    ASSERT_LT(waited, 600);
    EXPECT_EQ(uiData::curTaskNum[0], 4);
    // Once the board takes taps again, the move has no pass left to run.
    const int passes = played("soundpop/land2.ogg");
    frames(120);
    EXPECT_EQ(played("soundpop/land2.ogg"), passes);
}

}  // namespace
