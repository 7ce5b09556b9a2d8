// The hint of a settled board: which group it offers, the tool preview each
// group shows, and the one reshuffle of a board without moves, with the way it
// pairs the elements it swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "Booster.h"
#include "engine/ui/Timeline.h"

namespace {

using test::Board;
using Cells = std::set<std::pair<int, int>>;

class HintTest : public test::BoardTest {
protected:
    /// A checkerboard with a group of five of colour 5 in row 4 (previewing a
    /// row tool) and a pair of 2 at the top left.
    static Board withPreview() {
        Board b = test::checkerBoard(1, 3);
        for (size_t c = 0; c < 5; ++c) b[4][c] = 5;
        b[0][0] = b[0][1] = 2;
        return b;
    }
    /// The animation an element plays, and whether it is its tool preview.
    static bool playsPreview(const ObjElement* e) {
        return e->colorTimeline->currentAnimation() == "animation" + std::to_string(e->shadowID) &&
               e->shadowID > 0;
    }
    /// Elements showing a preview, or still blinking.
    std::vector<std::string> glowing() const {
        std::vector<std::string> out;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const ObjElement* e = at(r, c);
                if (e->colorTimeline && e->colorTimeline->currentAnimation() != "animation0")
                    out.push_back(std::to_string(r) + "," + std::to_string(c) + " plays " +
                                  e->colorTimeline->currentAnimation());
                if (e->colorNode && e->colorNode->opacity() != 255)
                    out.push_back(std::to_string(r) + "," + std::to_string(c) + " blinks");
            }
        return out;
    }
    Cells hint() const {
        Cells out;
        for (const auto& e : layer->hintElements) out.insert({e->mapRow, e->mapCol});
        return out;
    }
};

TEST_F(HintTest, TheLargestGroupIsOfferedAndAmongEqualOnesTheFirstInRowOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Cells>> groups;  // colour and cells
        Cells hint;
    };
    const Case cases[] = {
        {"two groups of three: the upper one",
         {{5, {{6, 0}, {6, 1}, {6, 2}}}, {4, {{2, 6}, {2, 7}, {2, 8}}}},
         {{2, 6}, {2, 7}, {2, 8}}},
        {"a larger group further down wins",
         {{4, {{2, 6}, {2, 7}, {2, 8}}}, {5, {{6, 0}, {6, 1}, {6, 2}, {7, 0}}}},
         {{6, 0}, {6, 1}, {6, 2}, {7, 0}}},
        {"equal groups in one row: the left one",
         {{5, {{4, 5}, {4, 6}}}, {4, {{4, 0}, {4, 1}}}},
         {{4, 0}, {4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = test::checkerBoard(1, 3);
        for (const auto& [colour, cells] : c.groups)
            for (auto [r, col] : cells) b[size_t(r)][size_t(col)] = colour;
        start(b);
        EXPECT_EQ(hint(), c.hint);
        engine::Director::instance().reset();
    }
}

TEST_F(HintTest, EachGroupPreviewsTheToolItWouldMake) {
    struct Case {
        int size;
        int preview;  // the looping animation its members show
    };
    // 2 to 4 burst (no preview), 5 a row tool, 6 a column tool, 7 to 9 a bomb,
    // 10 or more a colour tool.
    const Case cases[] = {{2, 0}, {4, 0}, {5, 1}, {6, 2}, {7, 3}, {9, 3}, {10, 4}, {12, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("a group of " + std::to_string(c.size));
        Board b = test::checkerBoard(1, 3);
        // Row 4 from the left, then row 5 from the left.
        for (size_t i = 0; i < size_t(c.size); ++i) b[4 + i / 9][i % 9] = 5;
        start(b);
        for (int i = 0; i < c.size; ++i) EXPECT_EQ(at(4 + i / 9, i % 9)->shadowID, c.preview) << i;
        EXPECT_EQ(at(0, 0)->shadowID, 0);
        engine::Director::instance().reset();
    }
}

TEST_F(HintTest, ABoardWithoutMovesIsReshuffledOnlyOncePerLevel) {
    // A checkerboard of two colours with a soft block in a corner: no move.
    Board b = test::checkerBoard(1, 2);
    b[0][0] = ELEMENT_SOFT_BLOCK;
    start(b);
    ASSERT_TRUE(layer->isAutoShuffleUsed);
    ASSERT_TRUE(settle());
    // The board is without moves again: this time it stays as it is.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (colour(r, c) > 0 && colour(r, c) != 16) at(r, c)->ChangeToColorID((r + c) % 2 ? 2 : 1, 0);
    const auto before = layer->elementMap;
    layer->setShowHint();
    EXPECT_FALSE(layer->isBoardBusy);
    EXPECT_EQ(layer->elementMap, before);
    seconds(1.0);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) EXPECT_EQ(at(r, c)->position(), layer->cellCentre(r, c)) << r << "," << c;
}

TEST_F(HintTest, ABoardWhoseOnlyMoveIsAToolIsNotReshuffledAndBlinksNothing) {
    Board b = test::checkerBoard(1, 2);
    b[4][4] = ELEMENT_TOOL_ROW;
    start(b);
    EXPECT_FALSE(layer->isAutoShuffleUsed);
    EXPECT_TRUE(layer->hintElements.empty()) << "tools never enter the hint";
    // The idle blink has nothing to blink: only its sound plays.
    const int before = played("soundpop/wait_hint.mp3");
    const std::size_t actions = at(4, 4)->colorNode->runningActionCount();  // its timeline
    layer->showWaitHintAction();
    EXPECT_EQ(played("soundpop/wait_hint.mp3"), before + 1);
    EXPECT_EQ(at(4, 4)->colorNode->runningActionCount(), actions);
}

TEST_F(HintTest, TheReshuffleSwapsTheFirstPlainElementWithTheLastAndSoOnInward) {
    // Plain elements are colours and jewels without an overlay and without a
    // tool preview; the rest keep their cells.
    Board b = test::checkerBoard(1, 3);
    b[0][1] = ELEMENT_SOFT_BLOCK;                // an obstacle
    b[1][1] = test::withOverlay(1, ADD_LOCK);    // a locked colour
    b[2][2] = test::withOverlay(1, ADD_BUBBLE);  // a colour under a bubble
    for (size_t c = 0; c < 5; ++c) b[6][c] = 5;  // a group of five, previewing a row tool
    b[8][8] = kind::jewelOf(2);                  // a jewel is plain
    start(b);
    std::vector<ObjElement*> plain;
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            ObjElement* e = at(r, c);
            if (e->checkIsCanDisByToolBianSe() && e->addID == 0 && e->shadowID == 0) {
                plain.push_back(e);
                cells.push_back({r, c});
            }
        }
    ASSERT_EQ(plain.size(), 81u - 1 - 1 - 1 - 5);
    const auto before = layer->elementMap;
    layer->BtToolBianSeTong(0, 0);
    const size_t n = plain.size();
    for (size_t i = 0; i < n; ++i) {
        const auto [r, c] = cells[n - 1 - i];
        EXPECT_EQ(at(r, c), plain[i]) << "element " << i << " of " << n;
        EXPECT_EQ(plain[i]->mapRow, r);
        EXPECT_EQ(plain[i]->mapCol, c);
    }
    for (auto [r, c] : Cells{{0, 1}, {1, 1}, {2, 2}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}})
        EXPECT_EQ(at(r, c), before[size_t(r)][size_t(c)]) << r << "," << c;
    // They slide to their new cells in 0.5 s.
    seconds(0.5);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(plain[i]->position(), layer->cellCentre(plain[i]->mapRow, plain[i]->mapCol));
}

TEST_F(HintTest, PreviewsAndTheBlinkStopOnceTheLevelIsDecided) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> goals;
        int steps;
    };
    const Case cases[] = {
        {"the pair meets the last goal", {{2, 2}}, 20},
        {"the last step is used", {{1, 99}}, 1},
        {"neither: previews stay", {{1, 99}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool decides = c.goals[0].second == 2 || c.steps == 1;
        start(withPreview(), c.goals, c.steps, test::kRefill6);
        frames(1);
        for (int col = 0; col < 5; ++col) ASSERT_TRUE(playsPreview(at(4, col))) << col;
        layer->showWaitHintAction();  // the group of five blinks
        frames(3);
        ASSERT_LT(at(4, 0)->colorNode->opacity(), 255);
        tap(0, 0);
        // At once: the board is still falling when the level is decided.
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(at(4, col)->shadowID, 1) << "the rules still read the preview";
            EXPECT_EQ(playsPreview(at(4, col)), !decides) << col;
            EXPECT_EQ(at(4, col)->colorNode->opacity() == 255, decides) << col;
        }
        settle();
        frames(1);
        EXPECT_EQ(layer->isGameOver, decides);
        if (decides) {
            EXPECT_EQ(glowing(), std::vector<std::string>{});
        } else {
            for (int col = 0; col < 5; ++col) EXPECT_TRUE(playsPreview(at(4, col))) << col;
        }
        engine::Director::instance().reset();
    }
}

TEST_F(HintTest, NoPreviewGlowsWhileTheBucketThrowsTheElementsAndTheSettledBoardShowsItsOwn) {
    start(withPreview(), {{1, 99}}, 20, test::kRefill6);
    frames(1);
    ASSERT_TRUE(playsPreview(at(4, 0)));
    uiData::curBtToolID[1] = BOOSTER_BUCKET;
    uiData::curBtToolNum[1] = 1;
    layer->btToolLogic(1, BOOSTER_BUCKET);
    tap(8, 8);
    ASSERT_EQ(uiData::curBtToolNum[1], 0) << "the bucket fired";
    // Up to the frame its elements start to fly.
    ObjElement* thrown = at(0, 2);
    for (int i = 0; i < 300 && thrown->position() == layer->cellCentre(0, 2); ++i) frames(1);
    ASSERT_NE(thrown->position(), layer->cellCentre(0, 2));
    EXPECT_EQ(glowing(), std::vector<std::string>{});
    for (int col = 0; col < 5; ++col) EXPECT_EQ(at(4, col)->shadowID, 1) << "the group stays where it is";
    ASSERT_TRUE(settle());
    // The settled board's own previews, on the elements of its groups of five or more only.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(at(r, c)->colorTimeline->currentAnimation(),
                      "animation" + std::to_string(std::max(0, at(r, c)->shadowID)))
                << r << "," << c;
    for (int col = 0; col < 5; ++col) EXPECT_TRUE(playsPreview(at(4, col))) << col;
}

}  // namespace
