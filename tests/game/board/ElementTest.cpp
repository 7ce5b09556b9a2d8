// Board elements: how the board decodes cell codes, and what clearing does to
// each kind: neighbour hits, tool hits, overlays, kind changes and the goals
// they report.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BoardFixture.h"
#include "ElementKind.h"
#include "ObjCollectTask.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"

namespace {

using test::Board;
using test::filledBoard;

class ElementTest : public test::BoardTest {
protected:
    /// Flying goal pictures on the scene.
    int flyingIcons() const {
        int n = 0;
        for (const auto& child : layer->children())
            n += dynamic_cast<ObjCollectTask*>(child.get()) != nullptr;
        return n;
    }
    /// A board of holes with the given cells, and a pair of colour 6 in the
    /// bottom right corner, so that the board has a move and is not reshuffled.
    static Board holes(std::initializer_list<std::tuple<int, int, int>> cells) {
        Board b = filledBoard(ELEMENT_NONE);
        b[8][7] = b[8][8] = 6;
        for (auto [r, c, code] : cells) b[size_t(r)][size_t(c)] = code;
        return b;
    }
};

TEST(KindWordsTest, AWordNamesAFamilyAloneOrAMemberByNumber) {
    struct Case {
        const char* word;
        bool named;
        int id;
        bool family;
    };
    const Case cases[] = {
        {"soft", true, ELEMENT_SOFT_BLOCK, false},
        {"fixed", true, ELEMENT_FIXED_BLOCK, false},
        {"fixedhard", true, ELEMENT_FIXED_HARD_BLOCK, false},  // not "fixed" with a number
        {"colour3", true, 3, false},
        {"colourtool2", true, kind::colourToolOf(2), false},  // not "colour" with a number
        {"colourtool", true, ELEMENT_TOOL_CHANGE, true},      // a colour still to choose
        {"colourbox6", true, ELEMENT_COLOR_BOX_LAST, false},
        {"layer5", true, ELEMENT_LAYER_BLOCK_LAST, false},
        {"goods", true, ELEMENT_GOODS, false},
        {"goods4", true, ELEMENT_GOODS_LAST, false},
        {"colour7", false, 0, false},  // past the family
        {"goods0", false, 0, false},
        {"layer", false, 0, false},  // a layered block needs its layers
        {"colour10", false, 0, false},
        {"crate", false, 0, false},
        {"", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        kind::NamedKind named;
        ASSERT_EQ(kind::byWord(c.word, named), c.named);
        if (!c.named) continue;
        EXPECT_EQ(named.id, c.id);
        EXPECT_EQ(named.family, c.family);
    }
}

TEST_F(ElementTest, CellCodesDecodeIntoKindAndOverlay) {
    ASSERT_TRUE(startFixture("every_kind.json"));
    struct Case {
        int row, col, colour, add;
        bool bubbleNode;
    };
    const Case cases[] = {
        {0, 0, -1, 0, false},  // -1: no cell
        {0, 1, 0, 0, false},   // 0: blank
        {0, 2, 0, 1, true},    // 1000: blank under a bubble
        {0, 3, 17, 2, false},  // 2017: ice under a lock
        {0, 4, 3, 1, true},    // 1003
        {0, 5, 3, 2, false},   // 2003: the lock is the element's own layout
        {0, 6, 30, 2, false},  // locked goods
        {0, 7, 7, 2, false},   // locked tool
        {6, 6, 17, 1, true},   // ice under a bubble
        {6, 7, 45, 2, false},  // locked jewel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.col);
        ObjElement* e = at(c.row, c.col);
        EXPECT_EQ(e->colorID, c.colour);
        EXPECT_EQ(e->addID, c.add);
        EXPECT_EQ(e->mapRow, c.row);
        EXPECT_EQ(e->mapCol, c.col);
        EXPECT_EQ(e->position(), layer->cellCentre(c.row, c.col));
        EXPECT_EQ(layer->addIDAniMap[size_t(c.row)][size_t(c.col)] != nullptr, c.bubbleNode);
        if (c.bubbleNode) {
            EXPECT_EQ(layer->addIDAniMap[size_t(c.row)][size_t(c.col)]->localZOrder(), 109 - c.row);
            EXPECT_EQ(layer->addIDAniMap[size_t(c.row)][size_t(c.col)]->parent(), layer);
        }
        // Only locks and higher overlays are drawn by the element itself.
        EXPECT_EQ(e->addIDNode != nullptr, c.add >= 2);
    }
    // A hole has an element object but nothing to show.
    EXPECT_EQ(at(0, 0)->colorNode, nullptr);
    EXPECT_EQ(at(0, 0)->parent(), layer->boardNode);
}

TEST_F(ElementTest, EveryKindShowsItsOwnLayout) {
    ASSERT_TRUE(startFixture("every_kind.json"));
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            ObjElement* e = at(r, c);
            if (e->colorID < 0) continue;
            SCOPED_TRACE(testing::Message() << "colour id " << e->colorID);
            ASSERT_NE(e->colorNode, nullptr);
            EXPECT_EQ(engine::Layout::fileOf(e->colorNode),
                      "elements2/Node_Element_ID_" + std::to_string(e->colorID) + ".csb");
            EXPECT_NE(e->colorTimeline, nullptr);
        }
    }
}

TEST_F(ElementTest, LayeredBlockPeelsOneLayerPerHitAtMostEveryFifthOfASecond) {
    start(holes({{4, 4, ELEMENT_LAYER_BLOCK + 4}, {4, 3, 1}}), {{ELEMENT_LAYER_BLOCK + 4, 9}});
    ObjElement* block = at(4, 4);
    const int expected[] = {21, 20, 19, 18, 0};
    for (int hit = 0; hit < 5; ++hit) {
        EXPECT_TRUE(block->setDisExpByAround(1));
        EXPECT_EQ(block->colorID, expected[hit]) << "hit " << hit + 1;
        // A second hit while the layer comes off changes nothing.
        seconds(0.1);
        block->setDisExpByAround(1);
        EXPECT_EQ(block->colorID, expected[hit]) << "early hit after hit " << hit + 1;
        seconds(0.1);
    }
    // Only the first hit reported the layered block's starting kind.
    EXPECT_EQ(uiData::curTaskNum[0], 8);
}

TEST_F(ElementTest, NeighbourHitsBreakWhatTheirColourMayBreak) {
    struct Case {
        int obstacle, hitColour;
        bool breaks;
        int after;  // colour id after the hit (-2: any id of the change list)
    };
    const Case cases[] = {
        {kind::colourBlockOf(3), 3, true, ELEMENT_BLANK},            // colour block of colour 3 by colour 3
        {kind::colourBlockOf(3), 4, false, kind::colourBlockOf(3)},  // ... not by colour 4
        {kind::colourBlockOf(3), kind::jewelOf(3), true, ELEMENT_BLANK},  // ... by the jewel of colour 3
        {kind::colourBlockOf(3), kind::colourToolOf(3), false,
         kind::colourBlockOf(3)},             // ... not by the colour tool of colour 3
        {kind::colourBoxOf(3), 3, true, -2},  // colour box of colour 3 turns
        {kind::colourBoxOf(3), 5, false, kind::colourBoxOf(3)},
        {ELEMENT_SOFT_BLOCK, 5, true, ELEMENT_BLANK},                    // soft block: any colour
        {ELEMENT_ICE, 1, true, ELEMENT_BLANK},                           // ice
        {ELEMENT_FIXED_BLOCK, 6, true, ELEMENT_BLANK},                   // fixed block
        {ELEMENT_BOX, 2, true, ELEMENT_BLANK},                           // box
        {ELEMENT_SHELL, ELEMENT_TOOL_EXP3, true, ELEMENT_BLANK},         // shell, even by a tool's colour id
        {ELEMENT_DOUBLE_SHELL, 2, true, ELEMENT_SHELL},                  // double shell cracks into a shell
        {ELEMENT_HARD_BLOCK, 1, false, ELEMENT_HARD_BLOCK},              // hard block: tools only
        {ELEMENT_FIXED_HARD_BLOCK, 1, false, ELEMENT_FIXED_HARD_BLOCK},  // fixed hard block: tools only
        {ELEMENT_GOODS, 1, false, ELEMENT_GOODS},                        // goods
        {2, 2, false, 2},                          // a colour is never broken by a neighbour
        {ELEMENT_BLANK, 2, false, ELEMENT_BLANK},  // a blank cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "obstacle " << c.obstacle << " hit by " << c.hitColour);
        start(holes({{4, 4, c.obstacle}}));
        EXPECT_EQ(at(4, 4)->setDisExpByAround(c.hitColour), c.breaks);
        if (c.after == -2) {
            const auto& changes = data.mapChangeIDs;
            EXPECT_NE(std::find(changes.begin(), changes.end(), colour(4, 4)), changes.end()) << colour(4, 4);
        } else {
            EXPECT_EQ(colour(4, 4), c.after);
        }
        engine::Director::instance().reset();
    }
}

TEST_F(ElementTest, ClearingAColourHitsItsNeighboursAndReportsTheSharedGoalKinds) {
    // Colour 3 between a colour block 26 (left), a colour box 38 (right), a
    // colour block of colour 4 (above) and a soft block (below).
    start(holes({{4, 4, 3},
                 {4, 3, kind::colourBlockOf(3)},
                 {4, 5, kind::colourBoxOf(3)},
                 {3, 4, kind::colourBlockOf(4)},
                 {5, 4, ELEMENT_SOFT_BLOCK}}),
          {{ELEMENT_FIXED_BLOCK, 5}, {ELEMENT_BOX, 5}, {ELEMENT_SOFT_BLOCK, 5}, {3, 5}});
    at(4, 4)->setDisExp(false);
    EXPECT_EQ(colour(4, 4), 0);
    EXPECT_EQ(colour(4, 3), 0);
    EXPECT_NE(colour(4, 5), kind::colourBoxOf(3));
    EXPECT_EQ(colour(3, 4), kind::colourBlockOf(4));
    EXPECT_EQ(colour(5, 4), 0);
    EXPECT_EQ(uiData::curTaskNum[0], 4);  // the colour block reports 23
    EXPECT_EQ(uiData::curTaskNum[1], 4);  // the colour box reports 35
    EXPECT_EQ(uiData::curTaskNum[2], 4);
    EXPECT_EQ(uiData::curTaskNum[3], 4);
    EXPECT_EQ(flyingIcons(), 4);
    // The shown counts follow when the pictures land: 0.8 s of flight, the
    // last of the four leaving a few frames after the first.
    EXPECT_EQ(uiData::curTaskShowNum[0], 5);
    seconds(0.9);
    EXPECT_EQ(uiData::curTaskShowNum[0], 4);
    EXPECT_EQ(flyingIcons(), 0);
    EXPECT_EQ(uiData::curScore, 4 * 50);
}

TEST_F(ElementTest, ATapClearDoesNotHitNeighboursWhenAToolClears) {
    start(holes({{4, 4, 3}, {4, 3, ELEMENT_SOFT_BLOCK}}));
    at(4, 4)->setDisExpByToos();
    EXPECT_EQ(colour(4, 4), 0);
    EXPECT_EQ(colour(4, 3), ELEMENT_SOFT_BLOCK);
}

/// The ways an element is cleared.
enum class Clear { Tap, Neighbour, Tool };

const char* clearName(Clear c) {
    switch (c) {
        case Clear::Tap:
            return "a tap group's clear";
        case Clear::Neighbour:
            return "a neighbour hit of colour 1";
        case Clear::Tool:
            return "a tool hit";
    }
    return "";
}

TEST_F(ElementTest, OverlaysGoWithTheirElementOrStayWithTheCell) {
    struct Case {
        int code;  // add-id * 1000 + colour id at (4,4)
        Clear clear;
        int colour, add;                // after the clear
        std::vector<int> goalsCounted;  // goal kinds counted down by one
        int score;
    };
    const Case cases[] = {
        // A bubble goes with a colour, a tool or a jewel under it...
        {test::withOverlay(2, ADD_BUBBLE),
         Clear::Tap,
         ELEMENT_BLANK,
         ADD_NONE,
         {2, kind::overlayGoal(ADD_BUBBLE)},
         50},
        {test::withOverlay(ELEMENT_TOOL_ROW, ADD_BUBBLE),
         Clear::Tool,
         ELEMENT_BLANK,
         ADD_NONE,
         {ELEMENT_TOOL_ROW, kind::overlayGoal(ADD_BUBBLE)},
         50},
        {test::withOverlay(kind::jewelOf(2), ADD_BUBBLE),
         Clear::Tool,
         ELEMENT_BLANK,
         ADD_NONE,
         {kind::jewelOf(2), kind::overlayGoal(ADD_BUBBLE)},
         50},
        // ... but stays on the cell when what is under it is an obstacle,
        {test::withOverlay(ELEMENT_LAYER_BLOCK, ADD_BUBBLE),
         Clear::Neighbour,
         ELEMENT_BLANK,
         ADD_BUBBLE,
         {ELEMENT_LAYER_BLOCK},
         50},
        {test::withOverlay(ELEMENT_ICE, ADD_BUBBLE),
         Clear::Neighbour,
         ELEMENT_BLANK,
         ADD_BUBBLE,
         {ELEMENT_ICE},
         50},
        {test::withOverlay(ELEMENT_SOFT_BLOCK, ADD_BUBBLE),
         Clear::Tool,
         ELEMENT_BLANK,
         ADD_BUBBLE,
         {ELEMENT_SOFT_BLOCK},
         50},
        // where only a tool takes it: the overlay alone scores 50.
        {test::withOverlay(ELEMENT_BLANK, ADD_BUBBLE), Clear::Neighbour, ELEMENT_BLANK, ADD_BUBBLE, {}, 0},
        {test::withOverlay(ELEMENT_BLANK, ADD_BUBBLE),
         Clear::Tap,
         ELEMENT_BLANK,
         ADD_NONE,
         {kind::overlayGoal(ADD_BUBBLE)},
         50},
        {test::withOverlay(ELEMENT_BLANK, ADD_BUBBLE),
         Clear::Tool,
         ELEMENT_BLANK,
         ADD_NONE,
         {kind::overlayGoal(ADD_BUBBLE)},
         50},
        // A lock goes with what it holds, in the same clear...
        {test::withOverlay(3, ADD_LOCK),
         Clear::Tap,
         ELEMENT_BLANK,
         ADD_NONE,
         {3, kind::overlayGoal(ADD_LOCK)},
         50},
        {test::withOverlay(ELEMENT_ICE, ADD_LOCK),
         Clear::Neighbour,
         ELEMENT_BLANK,
         ADD_NONE,
         {ELEMENT_ICE, kind::overlayGoal(ADD_LOCK)},
         50},
        {test::withOverlay(kind::colourBlockOf(3), ADD_LOCK),
         Clear::Tool,
         ELEMENT_BLANK,
         ADD_NONE,
         {ELEMENT_FIXED_BLOCK, kind::overlayGoal(ADD_LOCK)},
         50},
        // ... except on goods: a tool takes the lock and leaves the goods,
        {test::withOverlay(ELEMENT_GOODS + 2, ADD_LOCK),
         Clear::Tool,
         ELEMENT_GOODS + 2,
         ADD_NONE,
         {kind::overlayGoal(ADD_LOCK)},
         50},
        {ELEMENT_GOODS + 1, Clear::Tool, ELEMENT_GOODS + 1, ADD_NONE, {}, 0},
        // and other overlays go with their element.
        {test::withOverlay(3, 3), Clear::Tap, ELEMENT_BLANK, ADD_NONE, {3, kind::overlayGoal(3)}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell code " << c.code << ", " << clearName(c.clear));
        const int element = kind::goalKindOf(c.code % 1000);
        std::vector<std::pair<int, int>> goals = {
            {kind::overlayGoal(ADD_BUBBLE), 5}, {kind::overlayGoal(ADD_LOCK), 5}, {kind::overlayGoal(3), 5}};
        if (element > 0) goals.push_back({element, 5});
        start(holes({{4, 4, c.code}}), goals);
        ObjElement* e = at(4, 4);
        switch (c.clear) {
            case Clear::Tap:
                e->setDisExp(false);
                break;
            case Clear::Neighbour:
                e->setDisExpByAround(1);
                break;
            case Clear::Tool:
                e->setDisExpByToos();
                break;
        }
        EXPECT_EQ(e->colorID, c.colour);
        EXPECT_EQ(e->addID, c.add);
        EXPECT_EQ(layer->addIDAniMap[4][4] != nullptr, c.add == 1) << "the bubble node";
        EXPECT_EQ(e->addIDNode != nullptr, c.add >= 2) << "the overlay layout";
        for (size_t slot = 0; slot < goals.size(); ++slot) {
            const int goal = goals[slot].first;
            const bool counted =
                std::find(c.goalsCounted.begin(), c.goalsCounted.end(), goal) != c.goalsCounted.end();
            EXPECT_EQ(uiData::curTaskNum[slot], counted ? 4 : 5) << "goal kind " << goal;
        }
        EXPECT_EQ(uiData::curScore, c.score);
        engine::Director::instance().reset();
    }
}

TEST_F(ElementTest, ACellThatKeptItsBubbleIsNotTouchedByLaterNeighbourHits) {
    start(holes({{4, 4, test::withOverlay(ELEMENT_LAYER_BLOCK, ADD_BUBBLE)}}),
          {{kind::overlayGoal(ADD_BUBBLE), 3}});
    ObjElement* block = at(4, 4);
    EXPECT_TRUE(block->setDisExpByAround(1));
    EXPECT_FALSE(block->setDisExpByAround(1));
    EXPECT_EQ(block->addID, 1);
    EXPECT_EQ(uiData::curTaskNum[0], 3);
}

TEST_F(ElementTest, CollectingIntoAToolCountsColourGoalsAtOnceAndFliesOnlyTheOverlay) {
    start(holes({{4, 4, test::withOverlay(2, ADD_LOCK)}, {4, 3, ELEMENT_SOFT_BLOCK}}),
          {{2, 3}, {1, 3}, {2, 1}, {kind::overlayGoal(ADD_LOCK), 4}});
    at(4, 4)->setCollectToBlank();
    EXPECT_EQ(colour(4, 4), 0);
    EXPECT_EQ(uiData::curTaskNum[0], 2);
    EXPECT_EQ(uiData::curTaskShowNum[0], 2);
    EXPECT_EQ(uiData::curTaskNum[1], 3);
    EXPECT_EQ(uiData::curTaskNum[2], 0);
    EXPECT_EQ(uiData::curTaskShowNum[2], 0);
    EXPECT_EQ(uiData::curTaskNum[3], 3);      // the lock
    EXPECT_EQ(uiData::curTaskShowNum[3], 4);  // ... flies
    EXPECT_EQ(flyingIcons(), 1);
    EXPECT_EQ(colour(4, 3), 0);  // the merging element still hits its neighbours
    // A blank cell is not collected again.
    at(4, 4)->setCollectToBlank();
    EXPECT_EQ(uiData::curTaskNum[0], 2);
}

TEST_F(ElementTest, ClearsAreIgnoredWhileAChangeOrABeamIsPending) {
    start(holes({{4, 4, 2}, {4, 5, 3}}));
    at(4, 4)->isChangeTarget = true;
    at(4, 4)->setDisExp(false);
    EXPECT_EQ(colour(4, 4), 2);
    at(4, 5)->isChanging = true;
    at(4, 5)->setDisExpByToos();
    EXPECT_EQ(colour(4, 5), 3);
    EXPECT_EQ(uiData::curScore, 0);
}

TEST_F(ElementTest, ClearingIceStopsTheSpreadForThisMove) {
    start(holes({{4, 4, ELEMENT_ICE}}));
    EXPECT_TRUE(layer->isIceElementCanExtend);
    at(4, 4)->setDisExpByAround(2);
    EXPECT_FALSE(layer->isIceElementCanExtend);
    // A new level scene starts with the spread allowed.
    start(holes({{4, 4, ELEMENT_ICE}}));
    EXPECT_TRUE(layer->isIceElementCanExtend);
}

TEST_F(ElementTest, EmptyListsLeaveBoxesAndJewelsAsTheyAre) {
    start(holes({{4, 4, kind::colourBoxOf(4)}, {4, 3, 4}, {0, 0, kind::jewelOf(3)}}));
    data.mapChangeIDs.clear();
    data.mapJewelIDs.clear();
    at(4, 3)->setDisExp(false);
    EXPECT_EQ(colour(4, 4), kind::colourBoxOf(4));
    at(0, 0)->LogicOneTouch();
    EXPECT_EQ(colour(0, 0), kind::jewelOf(3));
}

TEST_F(ElementTest, JewelsChangeOnlyToJewelsOfTheStartingBoard) {
    start(holes({{4, 4, kind::jewelOf(2)}, {4, 5, kind::jewelOf(2)}, {0, 0, 2}}), {}, 20,
          {kind::jewelOf(2), 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(data.mapJewelIDs, std::vector<int>{46});
    for (int move = 0; move < 5; ++move) {
        at(4, 4)->LogicOneTouch();
        at(4, 5)->LogicOneTouch();
        at(0, 0)->LogicOneTouch();
        EXPECT_EQ(colour(4, 4), kind::jewelOf(2));
        EXPECT_EQ(colour(4, 5), kind::jewelOf(2));
        EXPECT_EQ(colour(0, 0), 2);
    }
}

TEST_F(ElementTest, JewelsDrawTheirNewColourFromTheJewelList) {
    start(holes({{4, 4, kind::jewelOf(1)}, {4, 5, kind::jewelOf(4)}}));
    ASSERT_EQ(data.mapJewelIDs, (std::vector<int>{45, 48}));
    bool sawBoth[2] = {false, false};
    for (int move = 0; move < 40; ++move) {
        at(4, 4)->LogicOneTouch();
        const int id = colour(4, 4);
        ASSERT_TRUE(id == 45 || id == 48) << id;
        sawBoth[id == 48] = true;
        // The layout stays; its timeline shows the new colour.
        ASSERT_NE(at(4, 4)->colorTimeline, nullptr);
        EXPECT_EQ(at(4, 4)->colorTimeline->currentAnimation(), "animation" + std::to_string(id - 40));
    }
    EXPECT_TRUE(sawBoth[0] && sawBoth[1]);
}

TEST_F(ElementTest, IceFormsWhenItsAnimationEnds) {
    start(holes({{4, 4, test::withOverlay(5, ADD_BUBBLE)}}));
    ObjElement* e = at(4, 4);
    e->ChangeToIce();
    EXPECT_TRUE(e->isChanging);
    EXPECT_EQ(colour(4, 4), 5);
    ASSERT_NE(e->iceNode, nullptr);
    seconds(3.0);
    EXPECT_FALSE(e->isChanging);
    EXPECT_EQ(colour(4, 4), ELEMENT_ICE);
    EXPECT_EQ(e->iceNode, nullptr);
    EXPECT_EQ(e->addID, 1);
    EXPECT_EQ(layer->elementMap[4][4], e);
}

TEST_F(ElementTest, ClearEffectsRemoveThemselves) {
    start(holes({{4, 4, 3}}));
    at(4, 4)->setDisExp(false);
    auto effects = [&] {
        int n = 0;
        // A clear effect is drawn in the board node, over the elements.
        for (const auto& child : layer->boardNode->children())
            n += std::string(child->kindName()) == "ObjElementEffectExp";
        return n;
    };
    EXPECT_EQ(effects(), 1);
    seconds(3.0);
    EXPECT_EQ(effects(), 0);
}

}  // namespace
