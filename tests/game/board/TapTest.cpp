// The player's tap: which cell a touch hits, groups and what they become,
// steps and score, the shake of a refused tap and the step alarm.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "ObjCollect.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "support/TempDir.h"

namespace {

using test::Board;
using test::parseBoard;
using test::rowsText;

using test::kRefill6;

Board checker() {
    return test::checkerBoard(1, 3);
}

class TapTest : public test::BoardTest {
protected:
    /// Nodes of a kind on the level layer and in its board node.
    int children(const char* kind) const {
        int n = 0;
        for (const auto& child : layer->children()) n += std::string(child->kindName()) == kind;
        for (const auto& child : layer->boardNode->children()) n += std::string(child->kindName()) == kind;
        return n;
    }
};

TEST_F(TapTest, ASingleElementShakesAndCostsNothing) {
    Board b = checker();
    b[8][7] = b[8][8] = 5;  // a move elsewhere
    start(b, {}, 12);
    layer->hintWaitFrames = 100;
    tap(4, 4);
    EXPECT_EQ(uiData::curTaskMoveSteps, 12);
    EXPECT_FALSE(layer->isMoveMade);
    EXPECT_FALSE(layer->isBoardBusy);
    EXPECT_EQ(layer->hintWaitFrames, 0);
    EXPECT_EQ(played("soundpop/error.ogg"), 1);
    EXPECT_EQ(played("soundpop/zop_pel.mp3"), 0);
    // Rotate to 30 while scaling to 0.9 (0.1 s), to -15 and 1.0 (0.08 s), to 0 (0.05 s).
    seconds(0.1);
    EXPECT_NEAR(at(4, 4)->rotation(), 30.0f, 0.01f);
    EXPECT_NEAR(at(4, 4)->scale(), 0.9f, 0.001f);
    // Five frames later the second part is over and the last has run 1/300 s of its 0.05 s.
    frames(5);
    EXPECT_NEAR(at(4, 4)->rotation(), -15.0f + 15.0f * (1.0f / 300) / 0.05f, 0.01f);
    seconds(0.1);
    EXPECT_EQ(at(4, 4)->rotation(), 0.0f);
    EXPECT_EQ(at(4, 4)->scale(), 1.0f);
    EXPECT_EQ(colour(4, 4), 1);
}

TEST_F(TapTest, TouchesOnNothingTappableDoNothing) {
    Board b = checker();
    b[0][0] = ELEMENT_NONE;
    b[0][1] = ELEMENT_BLANK;
    b[0][2] = ELEMENT_SOFT_BLOCK;
    b[0][3] = test::withOverlay(ELEMENT_TOOL_ROW, ADD_LOCK);  // a locked tool
    b[0][4] = test::withOverlay(ELEMENT_BLANK, ADD_BUBBLE);   // a bubble on a blank cell
    b[8][7] = b[8][8] = 5;
    start(b, {}, 12);
    layer->hintWaitFrames = 100;
    for (int c = 0; c <= 4; ++c) tap(0, c);
    tapAt({700, 100});   // beside the board
    tapAt({360, 1200});  // above it
    EXPECT_EQ(layer->hintWaitFrames, 100);
    EXPECT_EQ(uiData::curTaskMoveSteps, 12);
    EXPECT_EQ(played("soundpop/error.ogg"), 0);
    EXPECT_EQ(colour(0, 3), ELEMENT_TOOL_ROW);
}

TEST_F(TapTest, OnASharedEdgeTheUpperLeftCellWins) {
    Board b = checker();
    b[3][3] = b[3][4] = 2;  // (3,3) is the corner cell of the point below
    start(b, {}, 12);
    // The corner shared by (3,3), (3,4), (4,3) and (4,4).
    tapAt(layer->cellCentre(3, 3) + engine::Vec2{38, -38});
    EXPECT_EQ(layer->touchRow, 3);
    EXPECT_EQ(layer->touchCol, 3);
    EXPECT_TRUE(layer->isMoveMade);
}

TEST_F(TapTest, AGroupOfFourBursts) {
    Board b = checker();
    b[2][2] = b[2][3] = b[3][3] = b[4][3] = 2;
    b[2][4] = ELEMENT_SOFT_BLOCK;  // beside two members: hit once per member, broken by the first
    start(b, {{2, 10}, {ELEMENT_SOFT_BLOCK, 2}}, 12, kRefill6);
    tap(3, 3);
    EXPECT_TRUE(layer->isBoardBusy);
    EXPECT_TRUE(layer->isMoveMade);
    EXPECT_EQ(uiData::curTaskMoveSteps, 11);
    EXPECT_EQ(children("ObjElementEffectExp"), 5);  // four elements and the soft block
    // 50 * 4 - 100 for the group, 50 for each cleared element and the soft block.
    EXPECT_EQ(uiData::curScore, 100 + 4 * 50 + 50);
    EXPECT_EQ(uiData::curTaskNum[0], 6);
    EXPECT_EQ(uiData::curTaskNum[1], 1);
    EXPECT_EQ(played("soundpop/zop_pel.mp3"), 1);
    settle();
    EXPECT_FALSE(layer->isMoveMade);
    EXPECT_EQ(colours(), rowsText({
                             "1 3 6 6 6 3 1 3 1",
                             "3 1 1 6 1 1 3 1 3",
                             "1 3 3 6 3 3 1 3 1",
                             "3 1 3 3 3 1 3 1 3",
                             "1 3 1 1 1 3 1 3 1",
                             "3 1 3 1 3 1 3 1 3",
                             "1 3 1 3 1 3 1 3 1",
                             "3 1 3 1 3 1 3 1 3",
                             "1 3 1 3 1 3 1 3 1",
                         }));
}

TEST_F(TapTest, ColoursAndTheirJewelsMakeOneGroup) {
    Board b = checker();
    // Five touching: 2, 46, 2, 46, 2 along row 4; the tap is on a jewel.
    b[4][2] = 2;
    b[4][3] = kind::jewelOf(2);
    b[4][4] = 2;
    b[4][5] = kind::jewelOf(2);
    b[4][6] = 2;
    start(b, {}, 12, kRefill6);
    tap(4, 3);
    EXPECT_EQ(children("ObjCollect"), 1);
    // The tool is in place 0.2 s after the tap, before the gravity at 0.25 s.
    seconds(0.21);
    EXPECT_EQ(colour(4, 3), ELEMENT_TOOL_ROW);
    EXPECT_EQ(at(4, 3)->localZOrder(), 27 - 4);
    EXPECT_EQ(children("ObjCollect"), 0);
    EXPECT_EQ(played("soundpop/tool_create.mp3"), 1);
    for (int c : {2, 4, 5, 6}) EXPECT_EQ(colour(4, c), 0) << c;
    settle();
    EXPECT_EQ(colour(4, 3), ELEMENT_TOOL_ROW);
    EXPECT_EQ(uiData::curScore, 150 + 5 * 50);
}

TEST_F(TapTest, GroupSizesMakeTheirTools) {
    struct Case {
        int size, tool;
    };
    const Case cases[] = {{5, ELEMENT_TOOL_ROW},  {6, ELEMENT_TOOL_COL},       {7, ELEMENT_TOOL_EXP3},
                          {9, ELEMENT_TOOL_EXP3}, {10, kind::colourToolOf(4)}, {12, kind::colourToolOf(4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Board b = checker();
        // A snake of jewels 48 (colour 4) of the given size through rows 4 and 5.
        for (size_t i = 0; i < size_t(c.size); ++i) b[i < 9 ? 4 : 5][i < 9 ? i : 17 - i] = kind::jewelOf(4);
        // Jewels never start a hint: without a plain pair the board would be reshuffled.
        b[8][7] = b[8][8] = 5;
        start(b, {{kind::jewelOf(4), 20}}, 12, kRefill6);
        tap(4, 0);
        // Members count for their goals at once, without flying pictures.
        EXPECT_EQ(uiData::curTaskNum[0], 20 - c.size);
        EXPECT_EQ(uiData::curTaskShowNum[0], 20 - c.size);
        EXPECT_EQ(children("ObjCollectTask"), 0);
        settle();
        EXPECT_EQ(colour(4, 0), c.tool) << colours();
        engine::Director::instance().reset();
    }
}

TEST_F(TapTest, ALockedColourJoinsItsGroupAndLosesTheLock) {
    Board b = checker();
    b[4][4] = test::withOverlay(2, ADD_LOCK);
    b[4][5] = 2;
    start(b, {{kind::overlayGoal(ADD_LOCK), 3}, {2, 5}}, 12, kRefill6);
    tap(4, 5);
    EXPECT_EQ(colour(4, 4), 0);
    EXPECT_EQ(at(4, 4)->addID, 0);
    EXPECT_EQ(uiData::curTaskNum[0], 2);
    EXPECT_EQ(uiData::curTaskNum[1], 3);
}

TEST_F(TapTest, TheBoardTakesNoTapOnceTheLevelIsDecided) {
    // The turn loop ends the level on the frame after the board settles; a tap
    // in between would be a free move at 0 steps (it could even win a lost
    // level) or spend a step, and maybe a star, after the last goal was met.
    struct Case {
        const char* name;
        int steps;
        std::vector<std::pair<int, int>> goals;
        int stepsAfter;
        const char* head;
    };
    const Case cases[] = {
        {"the last step spent, a goal still open", 1, {}, 0, "fail"},
        {"the last goal met, steps left", 12, {{2, 2}}, 11, "win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b = checker();
        b[0][0] = b[0][1] = 2;
        b[8][0] = b[8][1] = 5;
        start(b, c.goals, c.steps, kRefill6);
        ASSERT_TRUE(layer->takesTap());
        tap(0, 0);
        EXPECT_EQ(uiData::curTaskMoveSteps, c.stepsAfter);
        ASSERT_TRUE(settle());
        ASSERT_FALSE(layer->isGameOver) << "the turn loop looks on the next frame";
        EXPECT_TRUE(layer->isLevelDecided());
        EXPECT_FALSE(layer->takesTap());
        const int shakes = played("soundpop/error.ogg");
        tap(8, 0);
        EXPECT_EQ(colour(8, 0), 5) << colours();
        EXPECT_EQ(uiData::curTaskMoveSteps, c.stepsAfter);
        EXPECT_EQ(played("soundpop/error.ogg"), shakes);
        frames(1);
        EXPECT_TRUE(layer->isGameOver);
        ASSERT_NE(layer->headTimeline, nullptr);
        EXPECT_EQ(layer->headTimeline->currentAnimation(), c.head);
        engine::Director::instance().reset();
    }
}

TEST_F(TapTest, TapsWaitForAnIdleBoard) {
    Board b = checker();
    b[0][0] = b[0][1] = 2;
    b[8][0] = b[8][1] = 5;
    start(b, {}, 12, kRefill6);
    tap(0, 0);
    tap(8, 0);  // the board is busy
    EXPECT_EQ(colour(8, 0), 5);
    EXPECT_EQ(uiData::curTaskMoveSteps, 11);
    frames(10);  // now elements are falling
    ASSERT_TRUE(layer->checkIsInDowning());
    tap(8, 0);
    EXPECT_EQ(uiData::curTaskMoveSteps, 11);
    settle();
    layer->isGameOver = true;
    tap(8, 0);
    EXPECT_EQ(uiData::curTaskMoveSteps, 11);
}

TEST_F(TapTest, TheAlarmShowsAtTenAndFiveStepsAndRemovesItself) {
    test::TempDir res;
    const std::string alarm =
        R"({"root": {"type": "Node", "children": [{"type": "Node", "name": "mark"}]},
            "timeline": {"tracks": [{"node": "mark", "property": "event",
                                     "keys": [{"frame": 30, "value": "removeself"}]}]}})";
    res.write("Node_move_step_10.csb", alarm);
    res.write("Node_move_step_5.csb", alarm);
    engine::Files::instance().addSearchPathFront(res.path());
    struct Case {
        int before;
        bool alarm;
    };
    for (const Case& c : {Case{11, true}, Case{6, true}, Case{10, false}, Case{7, false}, Case{5, false}}) {
        SCOPED_TRACE(c.before);
        Board b = checker();
        b[0][0] = b[0][1] = 2;
        start(b, {}, c.before, kRefill6);
        tap(0, 0);
        engine::Node* shown = nullptr;
        for (const auto& child : layer->children()) {
            if (engine::Layout::fileOf(child.get()).rfind("Node_move_step_", 0) == 0) shown = child.get();
        }
        EXPECT_EQ(shown != nullptr, c.alarm);
        if (shown) {
            EXPECT_EQ(engine::Layout::fileOf(shown),
                      "Node_move_step_" + std::to_string(c.before - 1) + ".csb");
            EXPECT_EQ(shown->localZOrder(), 1101);
            EXPECT_EQ(shown->position(), engine::Vec2(80, 640));
            engine::RefPtr<engine::Node> keep(shown);
            seconds(1);
            EXPECT_EQ(shown->parent(), nullptr);
        }
        engine::Director::instance().reset();
    }
}

}  // namespace
