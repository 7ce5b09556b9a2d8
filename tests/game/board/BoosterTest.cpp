// Boosters on a level's board: arming and putting away, what a tap may aim at,
// each booster's board effect, and that using one is neither a step nor a move.
#include <gtest/gtest.h>

#include <set>

#include "BoardFixture.h"
#include "Booster.h"
#include "ObjToolsEffectExp.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"

namespace {

using test::Board;

// No refill: what a booster clears stays blank.
constexpr std::array<int, 9> kNoRefill = {0, 0, 0, 0, 0, 0, 0, 0, 0};

class BoosterTest : public test::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        passIntroOnOpen = false;
    }
    /// A new level scene on `board` (goal: 99 of colour 1, 20 steps, no refill),
    /// running from the next frame on, so that taps reach it and not the last one.
    void open(const Board& board) {
        start(board, {{1, 99}}, 20, kNoRefill);
        frames(1);
    }
    /// Puts `count` boosters of `id` into `slot`, as the boxes do.
    static void give(int slot, int id, int count) {
        uiData::curBtToolID[slot] = id;
        uiData::curBtToolNum[slot] = count;
    }
    /// Arms the booster of `slot` as its HUD button does.
    void arm(int slot) { layer->btToolLogic(slot, uiData::curBtToolID[slot]); }
    /// Gives one booster of `id` in slot 1, arms it and taps the centre of a cell.
    void aim(int id, int row, int col) {
        give(1, id, 1);
        arm(1);
        tap(row, col);
    }
    bool fired() const { return uiData::curBtToolNum[1] == 0; }
    /// The kind of the booster effect playing under `node`, or -1.
    static int effectKindShown(const engine::Node* node) {
        for (const auto& child : node->children()) {
            if (auto* effect = dynamic_cast<ObjToolsEffectExp*>(child.get())) return effect->kind;
            const int below = effectKindShown(child.get());
            if (below >= 0) return below;
        }
        return -1;
    }
    /// Blank cells per column: without refill, what was cleared ends up as
    /// blanks at the top of its column, whatever fell after it.
    std::vector<int> blanksPerColumn() const {
        std::vector<int> out(9, 0);
        for (const auto& cell : blanks()) out[static_cast<size_t>(cell.second)] += 1;
        return out;
    }
    static std::vector<int> perColumn(const std::set<std::pair<int, int>>& cells) {
        std::vector<int> out(9, 0);
        for (const auto& cell : cells) out[static_cast<size_t>(cell.second)] += 1;
        return out;
    }
    static std::set<std::pair<int, int>> row(int r) {
        std::set<std::pair<int, int>> out;
        for (int c = 0; c < 9; ++c) out.insert({r, c});
        return out;
    }
    static std::set<std::pair<int, int>> col(int c) {
        std::set<std::pair<int, int>> out;
        for (int r = 0; r < 9; ++r) out.insert({r, c});
        return out;
    }
};

// Colours 1 and 3 in a checker (no group, no colour 2); the top row holds one
// of each thing a booster may or may not be aimed at.
Board targets() {
    Board b = test::checkerBoard(1, 3);
    b[0] = test::parseRow("0 0+bubble goods1 goods1+lock row fixed 2 jewel2 2+lock");
    b[1][0] = b[1][1] = 1;  // a move, so the board is not reshuffled
    return b;
}

TEST_F(BoosterTest, TheSameButtonArmsAndPutsAwayTheOtherButtonDoesNothing) {
    open(targets());
    give(0, BOOSTER_MAGNET, 2);
    give(1, BOOSTER_DRILL, 1);
    arm(1);
    EXPECT_TRUE(layer->isInBtTool);
    EXPECT_EQ(layer->curBtToolSlot, 1);
    EXPECT_EQ(layer->curBtToolType, BOOSTER_DRILL);
    ASSERT_NE(layer->toolTipSprite, nullptr);
    EXPECT_EQ(layer->toolTipSprite->picture(), "teach_tools/tool_text_0.png");
    EXPECT_EQ(layer->toolTipSprite->localZOrder(), 1102);
    EXPECT_TRUE(layer->toolBgPanel->isVisible());
    EXPECT_TRUE(layer->toolEffectNodes[1]->isVisible());
    EXPECT_FALSE(layer->toolEffectNodes[0]->isVisible());

    arm(0);  // the other button while one is armed
    EXPECT_EQ(layer->curBtToolSlot, 1);
    EXPECT_EQ(layer->curBtToolType, BOOSTER_DRILL);
    EXPECT_FALSE(layer->toolEffectNodes[0]->isVisible());

    arm(1);
    EXPECT_FALSE(layer->isInBtTool);
    EXPECT_EQ(layer->toolTipSprite, nullptr);
    EXPECT_FALSE(layer->toolBgPanel->isVisible());
    EXPECT_FALSE(layer->toolEffectNodes[1]->isVisible());
    EXPECT_EQ(uiData::curBtToolNum[1], 1) << "putting it away spends nothing";
    EXPECT_EQ(uiData::curBtToolNum[0], 2);
}

TEST_F(BoosterTest, PuttingABoosterAwayDuringAMoveLeavesTheBoardBusy) {
    open(targets());
    tap(1, 0);  // the pair: the board resolves the move
    ASSERT_TRUE(layer->isBoardBusy);
    give(1, BOOSTER_DRILL, 1);
    arm(1);
    arm(1);
    EXPECT_TRUE(layer->isBoardBusy) << "the move is still being resolved";
    EXPECT_FALSE(layer->takesTap());
    settle();
}

TEST_F(BoosterTest, OnlyCellsWithSomethingToTakeAreTargetsAndTheMagnetOnlyTakesColoursAndJewels) {
    struct Case {
        int id, col;
        bool fires;
        const char* what;
    };
    for (const Case& c :
         {Case{BOOSTER_DRILL, 0, false, "an empty cell"},
          Case{BOOSTER_DRILL, 1, true, "an empty cell with a bubble"},
          Case{BOOSTER_DRILL, 2, false, "goods without a lock"}, Case{BOOSTER_DRILL, 3, true, "locked goods"},
          Case{BOOSTER_TRAIN, 2, false, "goods without a lock"}, Case{BOOSTER_DRILL, 5, true, "an obstacle"},
          Case{BOOSTER_MAGNET, 4, false, "a tool"}, Case{BOOSTER_MAGNET, 5, false, "an obstacle"},
          Case{BOOSTER_MAGNET, 1, false, "a bubble on an empty cell"},
          Case{BOOSTER_MAGNET, 6, true, "a colour"}, Case{BOOSTER_MAGNET, 7, true, "a jewel"},
          Case{BOOSTER_MAGNET, 8, true, "a locked colour"}, Case{BOOSTER_BUCKET, 6, true, "a colour"}}) {
        SCOPED_TRACE(testing::Message() << "booster " << c.id << " on " << c.what);
        open(targets());
        aim(c.id, 0, c.col);
        EXPECT_EQ(fired(), c.fires);
        EXPECT_EQ(layer->isInBtTool, !c.fires) << "a tap that fires nothing keeps the booster armed";
        EXPECT_EQ(layer->isBoardBusy, c.fires);
        EXPECT_EQ(layer->toolTipSprite == nullptr, c.fires);
        EXPECT_EQ(uiData::curTaskMoveSteps, 20);
        settle();
    }
}

TEST_F(BoosterTest, APointOnASharedEdgeMayStillFindTheCellBeyond) {
    // Free goods first in the scan, locked goods beyond the edge: the lock is the target.
    open(targets());
    give(1, BOOSTER_DRILL, 1);
    arm(1);
    tapAt(layer->cellCentre(0, 2) + engine::Vec2{38, 0});
    EXPECT_TRUE(fired());
    settle();
    EXPECT_EQ(at(0, 3)->addID, 0) << "the lock went";
    EXPECT_EQ(colour(0, 3), ELEMENT_GOODS);

    // An empty cell first: the scan stops there, though a bubble lies beyond.
    open(targets());
    give(1, BOOSTER_DRILL, 1);
    arm(1);
    tapAt(layer->cellCentre(0, 0) + engine::Vec2{38, 0});
    EXPECT_FALSE(fired());
    EXPECT_TRUE(layer->isInBtTool);
}

TEST_F(BoosterTest, EachBoosterClearsItsShapeOfTheBoard) {
    Board b = test::checkerBoard(1, 3);
    b[1][0] = b[1][1] = 1;
    b[4][0] = 2;
    b[6][4] = 2;
    b[7][7] = kind::jewelOf(2);
    // The effect kinds are the brush's 8 and the magnet's 7: not their ids + 5.
    struct Case {
        int id, row, col;
        std::set<std::pair<int, int>> cleared;
        int effectKind;
    };
    for (const Case& c :
         {Case{BOOSTER_DRILL, 4, 0, {{4, 0}}, 5}, Case{BOOSTER_TRAIN, 2, 5, row(2), 6},
          Case{BOOSTER_BRUSH, 2, 5, col(5), 8}, Case{BOOSTER_MAGNET, 6, 4, {{4, 0}, {6, 4}}, 7},
          Case{BOOSTER_MAGNET, 7, 7, {{7, 7}}, 7}}) {
        SCOPED_TRACE(testing::Message() << "booster " << c.id << " at " << c.row << ", " << c.col);
        open(b);
        audio.clearCalls();
        aim(c.id, c.row, c.col);
        ASSERT_TRUE(fired());
        EXPECT_EQ(effectKindShown(layer), c.effectKind);
        settle();
        EXPECT_EQ(blanksPerColumn(), perColumn(c.cleared));
        EXPECT_EQ(uiData::curTaskMoveSteps, 20) << "a booster spends no step";
        EXPECT_FALSE(layer->isMoveMade) << "and is not a move";
        EXPECT_EQ(played("soundpop/bt_tools_" + std::to_string(c.id) + ".ogg"), 1);
    }
}

TEST_F(BoosterTest, TheMagnetGathersItsKindOnTheTargetAndPutsTheCellsBack) {
    Board b = test::checkerBoard(1, 3);
    b[1][0] = b[1][1] = 1;
    b[0][0] = 2;
    b[8][8] = 2;
    open(b);
    ObjElement* far = at(8, 8);
    aim(BOOSTER_MAGNET, 0, 0);
    seconds(0.6);
    EXPECT_EQ(far->position(), layer->cellCentre(0, 0)) << "gathered on the target";
    settle();
    EXPECT_EQ(blanksPerColumn(), perColumn({{0, 0}, {8, 8}}));

    // Resolved where it was gathered, the emptied cell goes back to its place.
    open(b);
    far = at(8, 8);
    far->setPosition(layer->cellCentre(0, 0));
    layer->BtToolXiTieShi(0, 0);
    EXPECT_EQ(far->colorID, 0);
    EXPECT_EQ(far->position(), layer->cellCentre(8, 8));
    settle();
}

TEST_F(BoosterTest, AToolInsideATrainOrBrushLineFiresAloneWithItsOwnGravity) {
    Board b = test::checkerBoard(1, 3);
    b[1][0] = b[1][1] = 1;
    b[4][3] = ELEMENT_TOOL_COL;  // a column tool in the train's row
    b[4][4] = ELEMENT_TOOL_COL;  // touching it: a tap would combine them, a booster fires each alone
    open(b);
    const int score = uiData::curScore;
    aim(BOOSTER_TRAIN, 4, 0);
    settle();
    auto cleared = row(4);
    for (int r = 0; r < 9; ++r) {
        cleared.insert({r, 3});
        cleared.insert({r, 4});
    }
    EXPECT_EQ(blanksPerColumn(), perColumn(cleared));
    EXPECT_GE(uiData::curScore - score, 2 * 200);
    EXPECT_GE(played("soundpop/zop_pel.mp3"), 1);
}

TEST_F(BoosterTest, TheBucketReversesTheEligibleElementsAndLeavesTheMiddleOfAnOddCount) {
    Board b =
        test::filledBoard(ELEMENT_FIXED_BLOCK);  // stone everywhere, but seven colours in the bottom row
    b[8] = test::parseRow("1 1 2 3 4 5 6 fixed fixed");
    open(b);
    ASSERT_FALSE(layer->isAutoShuffleUsed);
    ObjElement* middle = at(8, 3);
    aim(BOOSTER_BUCKET, 8, 3);
    seconds(1.5);
    std::vector<int> bottom;
    for (int c = 0; c < 9; ++c) bottom.push_back(colour(8, c));
    EXPECT_EQ(bottom, (std::vector<int>{6, 5, 4, 3, 2, 1, 1, 23, 23}));
    EXPECT_EQ(at(8, 3), middle);
    settle();
}

TEST_F(BoosterTest, TheLastUseEmptiesTheButton) {
    open(targets());
    aim(BOOSTER_DRILL, 0, 6);
    EXPECT_EQ(uiData::curBtToolNum[1], 0);
    settle();
    frames(1);
    engine::Button* button = layer->menuButtons[2];
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(layer->toolCountLabels[1]->text(), "0");
    EXPECT_TRUE(layer->toolCountLabels[1]->isVisible());
}

}  // namespace
