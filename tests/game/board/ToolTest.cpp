// Tool elements: single tools and their areas, chain reactions, pairs and
// their combined effects, colour-tool light beams and converted tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "BoardFixture.h"
#include "engine/ui/Layout.h"

namespace {

using test::Board;
using test::parseBoard;
using test::rowsText;

using test::kRefill6;

// No colour 3 and no group anywhere.
Board checker12() {
    return test::checkerBoard(1, 2);
}

class ToolTest : public test::BoardTest {
protected:
    static std::set<std::pair<int, int>> rows(std::initializer_list<int> rs) {
        std::set<std::pair<int, int>> out;
        for (int r : rs)
            for (int c = 0; c < 9; ++c) out.insert({r, c});
        return out;
    }
    static std::set<std::pair<int, int>> cols(std::initializer_list<int> cs) {
        std::set<std::pair<int, int>> out;
        for (int c : cs)
            for (int r = 0; r < 9; ++r) out.insert({r, c});
        return out;
    }
    static std::set<std::pair<int, int>> both(std::set<std::pair<int, int>> a,
                                              const std::set<std::pair<int, int>>& b) {
        a.insert(b.begin(), b.end());
        return a;
    }
    int effects() const {
        int n = 0;
        for (const auto& child : layer->children())
            n += std::string(child->kindName()) == "ObjToolsEffectExp";
        return n;
    }
};

TEST_F(ToolTest, ARowToolClearsItsRowAndFiresTheToolsInIt) {
    start(
        parseBoard({
            "1 3 1 3 1 3 1 3 1",
            "3 1 3 1 3 1 3 1 3",
            "1 3 1 3 1 3 1 3 1",
            "3 1 3 1 3 1 3 1 3",
            "row soft 0+bubble goods1 goods4+lock column layer5 2 3",
            "3 1 3 1 3 1 3 1 3",
            "1 3 1 3 1 3 1 3 1",
            "3 1 3 1 3 1 3 1 3",
            "1 3 1 3 1 3 1 3 1",
        }),
        {{kind::overlayGoal(ADD_BUBBLE), 1}, {kind::overlayGoal(ADD_LOCK), 1}, {ELEMENT_LAYER_BLOCK_LAST, 1}},
        20, kRefill6);
    tap(4, 0);
    EXPECT_TRUE(layer->isBoardBusy);
    EXPECT_EQ(uiData::curTaskMoveSteps, 19);
    // Obstacles and the bubble go, unlocked goods stay, locked goods lose the
    // lock, the column tool fires its own column.
    EXPECT_EQ(colours(), rowsText({
                             "1 3 1 3 1 0 1 3 1",
                             "3 1 3 1 3 0 3 1 3",
                             "1 3 1 3 1 0 1 3 1",
                             "3 1 3 1 3 0 3 1 3",
                             "0 0 0 30 33 0 21 0 0",
                             "3 1 3 1 3 0 3 1 3",
                             "1 3 1 3 1 0 1 3 1",
                             "3 1 3 1 3 0 3 1 3",
                             "1 3 1 3 1 0 1 3 1",
                         }));
    EXPECT_EQ(at(4, 2)->addID, 0);
    EXPECT_EQ(layer->addIDAniMap[4][2], nullptr);
    EXPECT_EQ(at(4, 4)->addID, 0);
    EXPECT_EQ(uiData::curTaskNum[0], 0);
    EXPECT_EQ(uiData::curTaskNum[1], 0);
    EXPECT_EQ(uiData::curTaskNum[2], 0);
    EXPECT_EQ(played("soundpop/swap.lineline.mp3"), 2);
    // 200 for the tapped tool, 50 for each of the 16 things cleared.
    EXPECT_EQ(uiData::curScore, 200 + 16 * 50);
    settle();
    EXPECT_EQ(colours(), rowsText({
                             "6 6 6 3 1 6 1 6 6",
                             "1 3 1 1 3 6 3 3 1",
                             "3 1 3 3 1 6 1 1 3",
                             "1 3 1 1 3 6 3 3 1",
                             "3 1 3 30 33 6 21 1 3",
                             "3 1 3 1 3 6 3 1 3",
                             "1 3 1 3 1 6 1 3 1",
                             "3 1 3 1 3 6 3 1 3",
                             "1 3 1 3 1 6 1 3 1",
                         }));
}

TEST_F(ToolTest, AToolAloneClearsItsAreaOnTheBoard) {
    struct Case {
        const char* name;
        int tool, row, col;
        const char* sound;
        std::set<std::pair<int, int>> cleared;
    };
    const std::vector<Case> cases = {
        {"a row tool its row", ELEMENT_TOOL_ROW, 2, 5, "soundpop/swap.lineline.mp3", rows({2})},
        {"a column tool its column", ELEMENT_TOOL_COL, 8, 3, "soundpop/swap.lineline.mp3", cols({3})},
        {"a bomb its 3 x 3 square",
         ELEMENT_TOOL_EXP3,
         4,
         4,
         "soundpop/tool_exp3.ogg",
         {{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}}},
        {"a bomb in a corner only the cells on the board",
         ELEMENT_TOOL_EXP3,
         0,
         0,
         "soundpop/tool_exp3.ogg",
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"a colour tool without its colour on the board only itself",
         kind::colourToolOf(5),
         4,
         4,
         "soundpop/tool_light.ogg",
         {{4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b = checker12();
        b[static_cast<size_t>(c.row)][static_cast<size_t>(c.col)] = c.tool;
        start(b, {}, 20, kRefill6);
        audio.clearCalls();
        tap(c.row, c.col);
        EXPECT_EQ(blanks(), c.cleared);
        EXPECT_EQ(played(c.sound), 1);
        EXPECT_FALSE(layer->isChangeLightRunning);
        settle();
        engine::Director::instance().reset();
    }
}

TEST_F(ToolTest, TouchingToolsCombineByTheirTwoLargestIds) {
    struct Case {
        int first, second;  // at (4,4) and (4,5)
        int tapRow, tapCol;
        const char* sound;
        std::set<std::pair<int, int>> cleared;
    };
    const std::vector<Case> cases = {
        // Two line tools: the row and the column of the tapped cell, not two rows.
        {ELEMENT_TOOL_ROW, ELEMENT_TOOL_ROW, 4, 4, "soundpop/swap.lineline.mp3", both(rows({4}), cols({4}))},
        {ELEMENT_TOOL_COL, ELEMENT_TOOL_ROW, 4, 5, "soundpop/swap.lineline.mp3", both(rows({4}), cols({5}))},
        // A bomb and a line tool: three rows and three columns around the tapped cell.
        {ELEMENT_TOOL_ROW, ELEMENT_TOOL_EXP3, 4, 4, "soundpop/tool_light.ogg",
         both(rows({3, 4, 5}), cols({3, 4, 5}))},
        {ELEMENT_TOOL_ROW, ELEMENT_TOOL_EXP3, 4, 5, "soundpop/tool_light.ogg",
         both(rows({3, 4, 5}), cols({4, 5, 6}))},
        // Two bombs: 7 x 7.
        {ELEMENT_TOOL_EXP3, ELEMENT_TOOL_EXP3, 4, 4, "soundpop/tool_exp3.ogg",
         [] {
             std::set<std::pair<int, int>> s;
             for (int r = 1; r <= 7; ++r)
                 for (int c = 1; c <= 7; ++c) s.insert({r, c});
             return s;
         }()},
        // Two colour tools: the whole board.
        {kind::colourToolOf(1), kind::colourToolOf(6), 4, 5, "soundpop/tool_exp3.ogg",
         rows({0, 1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.second << " tapped at " << c.tapCol);
        Board b = checker12();
        b[4][4] = c.first;
        b[4][5] = c.second;
        start(b, {}, 20, kRefill6);
        tap(c.tapRow, c.tapCol);
        // Both tools are consumed at once; the effect comes 0.2 s later.
        EXPECT_EQ(blanks(), (std::set<std::pair<int, int>>{{4, 4}, {4, 5}}));
        EXPECT_EQ(played(c.sound), 0);
        seconds(0.21);
        EXPECT_EQ(blanks(), c.cleared);
        EXPECT_EQ(played(c.sound), 1);
        EXPECT_EQ(effects(), 1);
        settle();
        engine::Director::instance().reset();
        audio.clearCalls();
    }
}

TEST_F(ToolTest, TheWholeBoardClearFiresEveryToolAndLeavesGoods) {
    Board b = checker12();
    b[4][4] = kind::colourToolOf(1);
    b[4][5] = kind::colourToolOf(2);
    b[0][0] = ELEMENT_GOODS;
    b[8][0] = ELEMENT_TOOL_COL;
    b[6][6] =
        test::withOverlay(ELEMENT_TOOL_EXP3, ADD_LOCK);  // a locked bomb joins no pair but fires when hit
    start(b, {}, 20, kRefill6);
    tap(4, 4);
    seconds(0.21);
    std::set<std::pair<int, int>> all = rows({0, 1, 2, 3, 4, 5, 6, 7, 8});
    all.erase({0, 0});
    EXPECT_EQ(blanks(), all);
    EXPECT_EQ(colour(0, 0), ELEMENT_GOODS);
    EXPECT_EQ(played("soundpop/swap.lineline.mp3"), 1);
    EXPECT_EQ(played("soundpop/tool_exp3.ogg"), 2);  // the pair and the bomb
    settle();
}

TEST_F(ToolTest, ALockedToolIsNotTappedNorPairedButAHitFiresIt) {
    Board b = checker12();
    b[4][4] = test::withOverlay(ELEMENT_TOOL_COL, ADD_LOCK);
    b[4][5] = ELEMENT_TOOL_ROW;
    start(b, {}, 20, kRefill6);
    tap(4, 4);
    EXPECT_TRUE(blanks().empty());
    EXPECT_EQ(uiData::curTaskMoveSteps, 20);
    tap(4, 5);
    // The row tool fires alone; its hit unlocks the column tool, which fires.
    EXPECT_EQ(blanks(), both(rows({4}), cols({4})));
    EXPECT_EQ(at(4, 4)->addID, 0);
}

TEST_F(ToolTest, ABoosterFiresATouchingToolAlone) {
    Board b = checker12();
    b[4][4] = ELEMENT_TOOL_ROW;
    b[4][5] = ELEMENT_TOOL_ROW;
    start(b, {}, 20, kRefill6);
    EXPECT_TRUE(layer->isElementToolDisByTools(7, 4, 4));
    EXPECT_EQ(blanks(), rows({4}));
    EXPECT_FALSE(layer->isElementToolDisByTools(3, 0, 0));
    EXPECT_FALSE(layer->isElementToolDis(1, 0, 0));
}

TEST_F(ToolTest, AColourToolSendsBeamsToItsColourAndItsJewels) {
    Board b = checker12();
    b[4][4] = kind::colourToolOf(3);
    b[0][0] = 3;
    b[8][8] = kind::jewelOf(3);
    b[2][6] = test::withOverlay(3, ADD_LOCK);
    start(b, {{3, 5}, {kind::jewelOf(3), 5}, {kind::colourToolOf(3), 5}, {kind::overlayGoal(ADD_LOCK), 5}},
          20, kRefill6);
    tap(4, 4);
    EXPECT_EQ(played("soundpop/tool_light.ogg"), 1);
    EXPECT_EQ(colour(4, 4), 0);
    EXPECT_EQ(uiData::curTaskNum[2], 4);
    EXPECT_TRUE(layer->isChangeLightRunning);
    for (auto [r, c] : {std::pair{0, 0}, {8, 8}, {2, 6}}) {
        EXPECT_TRUE(at(r, c)->isChangeTarget);
        EXPECT_NE(colour(r, c), 0);
    }
    // A target cannot be cleared while its beam is on its way.
    at(0, 0)->setDisExpByToos();
    EXPECT_EQ(colour(0, 0), 3);
    // The beams reach their targets at the "removeself" frame of their timeline.
    seconds(0.3);
    EXPECT_FALSE(layer->isChangeLightRunning);
    for (auto [r, c] : {std::pair{0, 0}, {8, 8}, {2, 6}}) {
        EXPECT_FALSE(at(r, c)->isChangeTarget);
        EXPECT_EQ(colour(r, c), 0);
    }
    EXPECT_EQ(uiData::curTaskNum[0], 3);
    EXPECT_EQ(uiData::curTaskNum[1], 4);
    EXPECT_EQ(uiData::curTaskNum[3], 4);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(blanks().empty());
}

TEST_F(ToolTest, AColourToolWithABombTurnsItsColourIntoBombsThatFireInTurn) {
    // Tools 7, 9 and 12 touch: all three go, the pair is 12 and 9.
    Board b = checker12();
    b[4][3] = ELEMENT_TOOL_ROW;
    b[4][4] = ELEMENT_TOOL_EXP3;
    b[4][5] = kind::colourToolOf(3);
    b[0][0] = 3;
    b[1][1] = kind::jewelOf(3);  // inside the first bomb's square: it fires with it
    b[8][0] = 3;
    b[8][8] = 3;
    start(b, {}, 20, kRefill6);
    tap(4, 4);
    EXPECT_EQ(colour(4, 3), 0);
    EXPECT_EQ(colour(4, 4), 0);
    EXPECT_EQ(colour(4, 5), 0);
    seconds(0.21);
    EXPECT_EQ(played("soundpop/swap.colorcolor.cleanAll.mp3"), 1);
    EXPECT_EQ(layer->changeToElements.size(), 4u);
    // The beams arrive 0.25 s after they leave: every target is a bomb.
    seconds(0.3);
    for (auto [r, c] : {std::pair{0, 0}, {1, 1}, {8, 0}, {8, 8}})
        EXPECT_EQ(colour(r, c), ELEMENT_TOOL_EXP3) << r << "," << c;
    EXPECT_TRUE(layer->isChangeToRunning);
    // 0.4 s after the first arrival the first bomb fires and takes the second with it.
    seconds(0.4);
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 2; ++c) EXPECT_EQ(colour(r, c), 0) << r << "," << c;
    EXPECT_EQ(colour(8, 0), ELEMENT_TOOL_EXP3);
    EXPECT_EQ(colour(8, 8), ELEMENT_TOOL_EXP3);
    // Then one per 0.4 s, in board order.
    seconds(0.4);
    EXPECT_EQ(colour(8, 0), 0);
    EXPECT_EQ(colour(8, 8), ELEMENT_TOOL_EXP3);
    seconds(0.4);
    EXPECT_EQ(colour(8, 8), 0);
    EXPECT_TRUE(layer->isChangeToRunning);
    // The next tick finds the list empty and ends the sequence.
    seconds(0.4);
    EXPECT_FALSE(layer->isChangeToRunning);
    ASSERT_TRUE(settle());
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            EXPECT_NE(colour(r, c), 0);
            EXPECT_FALSE(colour(r, c) >= 7 && colour(r, c) <= 15) << r << "," << c;
        }
}

TEST_F(ToolTest, AColourToolWithALineToolDrawsRowOrColumnForEachTarget) {
    Board b = checker12();
    b[4][4] = ELEMENT_TOOL_COL;
    b[4][5] = kind::colourToolOf(4);
    for (size_t c = 0; c < 9; c += 2) b[0][c] = 4;  // five targets, apart
    start(b, {}, 20, kRefill6);
    tap(4, 4);
    seconds(0.5);
    for (int c = 0; c < 9; c += 2) {
        EXPECT_TRUE(colour(0, c) == 7 || colour(0, c) == 8) << c;
    }
    ASSERT_TRUE(settle());
}

TEST_F(ToolTest, EveryToolFiresOnceEvenWhenANestedAreaReachesItFirst) {
    // Two row tools in one row, apart: the tapped one's row fires the other,
    // whose row reaches the first before the first row has come to it.
    Board b = checker12();
    b[4][2] = ELEMENT_TOOL_ROW;
    b[4][6] = ELEMENT_TOOL_ROW;
    start(b, {}, 20, kRefill6);
    tap(4, 6);
    EXPECT_EQ(blanks(), rows({4}));
    EXPECT_EQ(played("soundpop/swap.lineline.mp3"), 2);
    ASSERT_TRUE(settle());
    // One gravity pass per fired tool.
    EXPECT_EQ(played("soundpop/land2.ogg"), 2);
}

TEST_F(ToolTest, EveryLightBeamLeavesTheToolAndReachesItsTarget) {
    Board b = checker12();
    b[4][4] = kind::colourToolOf(3);  // the colour tool of colour 3
    const std::vector<std::pair<int, int>> targets = {{0, 4}, {8, 4}, {4, 0}, {4, 8}, {0, 0}, {8, 8}, {1, 6}};
    for (auto [r, c] : targets) b[size_t(r)][size_t(c)] = 3;
    b[1][6] = kind::jewelOf(3);  // the jewel of colour 3 is a target too
    start(b, {}, 20, kRefill6);
    const engine::Vec2 from = layer->toWorld(layer->cellCentre(4, 4));
    tap(4, 4);
    std::vector<engine::Vec2> tips;
    for (const auto& child : layer->children()) {
        if (engine::Layout::fileOf(child.get()) != "elements_effect/Node_Effect_ID_12_Light.csb") continue;
        const engine::Vec2 origin = child->toWorld({0, 0});
        EXPECT_NEAR(origin.x, from.x, 0.01f);
        EXPECT_NEAR(origin.y, from.y, 0.01f);
        tips.push_back(child->toWorld({LayerZoppel::BEAM_LENGTH, 0}));
    }
    ASSERT_EQ(tips.size(), targets.size());
    for (auto [r, c] : targets) {
        const engine::Vec2 want = layer->toWorld(layer->cellCentre(r, c));
        const bool reached = std::any_of(tips.begin(), tips.end(), [&](engine::Vec2 tip) {
            return std::abs(tip.x - want.x) < 0.05f && std::abs(tip.y - want.y) < 0.05f;
        });
        EXPECT_TRUE(reached) << "no beam ends on (" << r << ", " << c << ")";
    }
}

TEST_F(ToolTest, AColourToolHitsItsFourNeighboursWithItsOwnId) {
    // The tool's own clear breaks what any colour breaks (the soft block),
    // but not the colour block of its colour: the hit colour is the tool's id.
    Board b = checker12();
    b[4][4] = kind::colourToolOf(3);
    b[4][3] = ELEMENT_SOFT_BLOCK;
    b[4][5] = kind::colourBlockOf(3);
    b[3][4] = ELEMENT_BOX;
    start(b, {}, 20, kRefill6);
    tap(4, 4);
    EXPECT_EQ(colour(4, 3), 0);
    EXPECT_EQ(colour(3, 4), 0);
    EXPECT_EQ(colour(4, 5), kind::colourBlockOf(3));
}

}  // namespace
