// Broken or missing board resources are logged and never leave the board
// waiting for an animation that cannot end.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

using test::Board;

// Puts one damaged or stripped layout in place of a real one, starts a board and plays the move
// that needs it. Each override is written to a temporary folder before start(), so the scene meets
// it from its first frame. The folder goes to the front of the search path, which lets its file
// win over the real one of the same name.
class BrokenResourceTest : public test::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::Files::instance().addSearchPathFront(res.path());
    }
    test::TempDir res;
};

// The colour tool in the centre aims at the two corner cells of colour 3. The single 2 at (8,0)
// serves the ice and missing-layout tests.
Board board() {
    Board b = test::filledBoard(1);
    b[4][4] = kind::colourToolOf(3);  // colour tool of colour 3
    b[0][0] = 3;
    b[8][8] = 3;
    b[8][0] = 2;
    return b;
}

TEST_F(BrokenResourceTest, ABeamWithoutItsEventStillReachesItsTarget) {
    res.write("elements_effect/Node_Effect_ID_12_Light.csb",
              R"({"root": {"type": "Node"}, "timeline": {"lastFrame": 20}})");
    start(board(), {}, 20, {6, 0, 0, 0, 0, 0, 0, 0, 0});
    tap(4, 4);
    // A cell marked as a beam's target ignores other clears, so a beam that never ended would
    // leave it stuck.
    EXPECT_TRUE(at(0, 0)->isChangeTarget);
    // The timeline ends at frame 20 and carries no event: after 19 frames the target still stands,
    // and after 19 + 3 = 22 the end itself has cleared it.
    frames(19);
    EXPECT_EQ(colour(0, 0), 3);
    frames(3);
    EXPECT_FALSE(layer->isChangeLightRunning);
    EXPECT_EQ(colour(0, 0), 0);
    EXPECT_EQ(colour(8, 8), 0);
    EXPECT_TRUE(settle());
}

TEST_F(BrokenResourceTest, AnUnreadableBeamClearsItsTargetOnTheNextFrame) {
    res.write("elements_effect/Node_Effect_ID_12_Light.csb", "not a layout");
    engine::LogCapture log;
    start(board(), {}, 20, {6, 0, 0, 0, 0, 0, 0, 0, 0});
    tap(4, 4);
    EXPECT_TRUE(log.contains("Node_Effect_ID_12_Light.csb"));
    frames(1);
    EXPECT_EQ(colour(0, 0), 0);
    EXPECT_EQ(colour(8, 8), 0);
    EXPECT_TRUE(settle());
}

TEST_F(BrokenResourceTest, WithoutItsAnimationIceFormsAtOnce) {
    res.write("elements_effect/Node_Effect_ID_17_IceOpear.csb", "{");
    engine::LogCapture log;
    start(board());
    at(8, 0)->ChangeToIce();
    // No frame runs between the call and these checks, so the change must finish inside
    // ChangeToIce().
    EXPECT_FALSE(at(8, 0)->isChanging);
    EXPECT_EQ(colour(8, 0), ELEMENT_ICE);
    EXPECT_TRUE(log.contains("Node_Effect_ID_17_IceOpear.csb"));
}

TEST_F(BrokenResourceTest, ElementsWithoutLayoutsStillWorkAsCells) {
    res.write("elements2/Node_Element_ID_2.csb", "[]");
    res.write("elements_effect/Node_Effect_ID_2.csb", "[]");
    engine::LogCapture log;
    start(board(), {{2, 5}}, 20, {6, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(at(8, 0)->colorNode, nullptr);
    EXPECT_EQ(at(8, 0)->colorTimeline, nullptr);
    at(8, 0)->setColorShadowID(2);  // no timeline: nothing to play
    at(8, 0)->setDisExp(false);
    EXPECT_EQ(colour(8, 0), 0);
    EXPECT_EQ(uiData::curTaskNum[0], 4);
    frames(1);
    // The effect without a layout has left at once.
    for (const auto& child : layer->children()) EXPECT_STRNE(child->kindName(), "ObjElementEffectExp");
}

}  // namespace
