// The level scene reads its effects ahead: while the goal intro shows, one
// effect layout or particle file a frame through the director's canvas, and
// whatever is left before the first touch on the board does anything, so that
// no frame of a move decodes a picture. Shown on the busiest move there is: two
// touching colour tools clearing the whole board.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Canvas.h"

namespace {

/// Records what it is asked to read ahead and what it draws, with the frame.
class PreloadCanvas : public engine::Canvas {
public:
    void drawPicture(const std::string& picture, const engine::Rect&, engine::Size, const engine::Transform&,
                     engine::Color4) override {
        drawn.insert(picture);
    }
    void drawTriangles(const std::string& picture, const engine::TexturedVertex*, std::size_t,
                       engine::Color4) override {
        drawn.insert(picture);
    }
    void fillRect(engine::Size, const engine::Transform&, engine::Color4) override {}
    void pushClip(engine::Size, const engine::Transform&) override {}
    void popClip() override {}
    bool preload(const std::string& fullPath) override {
        preloaded.insert(fullPath);
        preloadFrames.insert(engine::Director::instance().frameCount());
        ++preloads;
        return true;
    }

    std::set<std::string> drawn;
    std::set<std::string> preloaded;
    std::set<uint64_t> preloadFrames;  // the frames in which anything was read ahead
    int preloads = 0;
};

class EffectPreloadTest : public test::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::Director::instance().setCanvas(&canvas);
    }
    void TearDown() override {
        engine::Director::instance().setCanvas(nullptr);
        BoardTest::TearDown();
    }

    /// Four colours in a pattern without a large group, every one a goal, and
    /// two touching colour tools in the middle.
    LayerZoppel* startBusiestBoard() {
        test::Board board{};
        for (size_t r = 0; r < 9; ++r)
            for (size_t c = 0; c < 9; ++c) board[r][c] = int((r + 2 * c) % 4 + 1);
        board[4][4] = ELEMENT_TOOL_CHANGE;
        board[4][5] = ELEMENT_TOOL_CHANGE + 1;
        return start(board, {{1, 999}, {2, 999}, {3, 999}, {4, 999}}, 30, {1, 2, 3, 4, 0, 0, 0, 0, 0});
    }

    /// Starts the board (the intro shown to its end, or taken away and the
    /// board tapped on its first frame), taps the colour tools and checks that
    /// every picture the move shows for the first time was read before the tap.
    void playBusiestMove(bool waitForIntro) {
        passIntroOnOpen = waitForIntro;
        ASSERT_TRUE(startBusiestBoard());
        if (waitForIntro) {
            EXPECT_TRUE(layer->effectsToPreload.empty()) << "still to read when the intro ended";
            // One effect a frame, not all of them in the frame that built the scene.
            EXPECT_GT(canvas.preloadFrames.size(), 10u);
        } else {
            frames(1);  // the scene as the player first sees it
            EXPECT_FALSE(layer->effectsToPreload.empty());
        }
        const std::set<std::string> drawnBefore = canvas.drawn;

        tap(4, 4);
        EXPECT_TRUE(layer->effectsToPreload.empty()) << "the tap was taken before the rest was read";
        const std::set<std::string> readAhead = canvas.preloaded;
        const int preloadsAtTap = canvas.preloads;
        ASSERT_TRUE(settle());

        std::vector<std::string> metFirst;
        for (const std::string& picture : canvas.drawn)
            if (!drawnBefore.count(picture)) metFirst.push_back(picture);
        // The clear, its bursts and the goals' particles show pictures the level had not shown.
        ASSERT_GE(metFirst.size(), 5u);
        for (const std::string& picture : metFirst) EXPECT_EQ(readAhead.count(picture), 1u) << picture;
        EXPECT_EQ(canvas.preloads, preloadsAtTap) << "the move read pictures ahead itself";
    }

    PreloadCanvas canvas;
};

TEST_F(EffectPreloadTest, WhileTheIntroShowsTheEffectsPicturesAreReadOneEffectAFrame) {
    playBusiestMove(true);
}

TEST_F(EffectPreloadTest, ATapOnTheFirstFrameReadsTheEffectsPicturesBeforeItsMove) {
    playBusiestMove(false);
}

}  // namespace
