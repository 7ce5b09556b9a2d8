// The timing of a move on the 60 Hz virtual clock: the frame on which gravity
// starts after each kind of clear, the settle check at the end of the longest
// fall, and a board that stays closed to taps while a pass is still to come.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "BoardFixture.h"

namespace {

using test::Board;

using test::kRefill6;

/// The frames (1 = the first after the tap) on which something happened.
struct Watched {
    std::vector<int> passes;  // gravity passes ("soundpop/land2.ogg", played by every pass)
    int event = 0;            // the first frame on which the watched condition held; 0 without one
};

class MoveTimingTest : public test::BoardTest {
protected:
    Watched watch(int limit, const std::function<bool()>& event) {
        Watched w;
        int passes = played("soundpop/land2.ogg");
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            if (played("soundpop/land2.ogg") > passes) w.passes.push_back(f);
            passes = played("soundpop/land2.ogg");
            if (event && w.event == 0 && event()) w.event = f;
        }
        return w;
    }
};

/// What a gravity delay counts from.
enum class From { Tap, BeamsArrive, LastConvertedToolFired, GoodsCollected };

TEST_F(MoveTimingTest, EachClearAsksForGravityAfterItsOwnDelay) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::pair<int, int>>> cells;  // (code, cell); the first is tapped
        From from;
        int frames;  // 60 Hz frames from it to the next gravity pass
    };
    const Case cases[] = {
        {"a pair bursts: 0.15 s", {{2, {0, 0}}, {2, {0, 1}}}, From::Tap, 9},
        {"a colour tool without a target: 0.15 s", {{kind::colourToolOf(3), {0, 0}}}, From::Tap, 9},
        {"a group of five makes a tool: 0.25 s",
         {{2, {0, 0}}, {2, {0, 1}}, {2, {0, 2}}, {2, {0, 3}}, {2, {0, 4}}},
         From::Tap,
         15},
        {"a row tool: 0.4 s", {{ELEMENT_TOOL_ROW, {0, 0}}}, From::Tap, 24},
        {"a column tool: 0.4 s", {{ELEMENT_TOOL_COL, {0, 0}}}, From::Tap, 24},
        {"a bomb: 0.4 s", {{ELEMENT_TOOL_EXP3, {0, 0}}}, From::Tap, 24},
        {"two touching line tools: the 0.2 s shrink, then 0.4 s",
         {{ELEMENT_TOOL_ROW, {0, 0}}, {ELEMENT_TOOL_COL, {0, 1}}},
         From::Tap,
         36},
        {"a colour tool: its beams arrive, then 0.4 s",
         {{kind::colourToolOf(1), {0, 0}}},
         From::BeamsArrive,
         24},
        // The tick that finds no converted tool left runs in the timers pass of
        // its frame, and the delay it starts is stepped in the actions pass of
        // that same frame: 0.25 s counted from the frame's start, 14 frames on.
        {"a colour tool with a bomb: the last converted tool has fired, then 0.25 s",
         {{ELEMENT_TOOL_EXP3, {0, 0}}, {kind::colourToolOf(3), {0, 1}}, {3, {4, 4}}, {3, {8, 8}}},
         From::LastConvertedToolFired,
         14},
        {"goods reach the bottom and are collected, then 0.45 s",
         {{2, {8, 0}}, {2, {8, 1}}, {ELEMENT_GOODS + 1, {7, 0}}},
         From::GoodsCollected,
         27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = test::checkerBoard(1, 6);
        for (const auto& [code, cell] : c.cells) b[size_t(cell.first)][size_t(cell.second)] = code;
        b[8][7] = b[7][7] = 5;  // a move elsewhere, so the board is not reshuffled
        start(b, {}, 12, {4, 0, 0, 0, 0, 0, 0, 0, 0});
        engine::RefPtr<ObjElement> goods(at(7, 0));
        bool converting = false;
        std::function<bool()> event;
        switch (c.from) {
            case From::Tap:
                break;
            case From::BeamsArrive:
                event = [&] { return !layer->isChangeLightRunning; };
                break;
            case From::LastConvertedToolFired:
                event = [&] {
                    converting = converting || layer->isChangeToRunning;
                    return converting && !layer->isChangeToRunning;
                };
                break;
            case From::GoodsCollected:
                event = [&] { return goods->colorID == 0; };
                break;
        }
        const auto [code, cell] = c.cells.front();
        tap(cell.first, cell.second);
        ASSERT_TRUE(layer->isMoveMade);
        const Watched w = watch(240, event);
        if (event) {
            ASSERT_GT(w.event, 0) << "it never happened";
        }
        const auto next = std::find_if(w.passes.begin(), w.passes.end(), [&](int f) { return f > w.event; });
        ASSERT_NE(next, w.passes.end()) << "no gravity pass after frame " << w.event;
        EXPECT_EQ(*next - w.event, c.frames) << "counted from frame " << w.event;
        engine::Director::instance().reset();
    }
}

TEST_F(MoveTimingTest, TheSettleCheckComesWhenTheLongestFallEnds) {
    // Column 0: a colour under a fixed block falls five rows into the lowest
    // of five empty cells, 0.04 * 5 + 0.1 = 0.3 s; the fixed block keeps the
    // cells it leaves empty, so nothing else moves.
    Board b = test::filledBoard(1);
    b[0][0] = ELEMENT_FIXED_BLOCK;
    b[1][0] = 2;
    for (size_t r = 2; r <= 6; ++r) b[r][0] = ELEMENT_BLANK;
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
        "2 4 1 4 colourtool3 4 1 4 1",
        "2 1 4 1 4 1 4 1 4",
        "2 4 1 4 1 4 1 4 1",
        "goods2 1 4 1 4 1 4 1 4",
        "3 4 1 4 1 4 1 4 1",
    });
    start(b, {{ELEMENT_GOODS + 1, 5}}, 20, kRefill6);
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
