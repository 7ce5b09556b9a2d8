// The level screen as a player sees it: a screenshot of the HUD test level
// (tests/scenarios/levels/hud: goals 3 of colour 5 and 5 of colour 6, 11
// steps) drawn through the runner, checked where the steps, the goal icons and
// the board must show.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "LookRunner.h"
#include "Runner.h"
#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/TempDir.h"
#include "tools/uiData.h"

using namespace engine;

namespace {

class HudLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
        setLogSink([](const std::string&) {});
        runner =
            test::startLookRunner(std::string(ZOPPEL_TEST_DIR) + "/scenarios/levels/hud", data.path(), 3);
    }
    void TearDown() override {
        runner.reset();
        setLogSink({});
        Files::instance().clearSearchPaths();
    }

    void run(const std::string& line) { test::runLine(*runner, line); }
    /// A screenshot of the running scene.
    Image shot() {
        const std::string file = data.path() + "shot.png";
        run("screenshot " + file);
        Image image;
        EXPECT_TRUE(loadImage(file, image));
        return image;
    }
    /// The pixel at design point (x, y) (y up).
    static Color4 at(const Image& image, int x, int y) { return image.at(x, 1280 - 1 - y); }
    /// Pixels of a box of design points (centre, half sizes) that are nearly white.
    static int whitePixels(const Image& image, int cx, int cy, int hw, int hh) {
        int n = 0;
        for (int y = cy - hh; y <= cy + hh; ++y) {
            for (int x = cx - hw; x <= cx + hw; ++x) {
                const Color4 p = at(image, x, y);
                n += p.r > 235 && p.g > 235 && p.b > 235;
            }
        }
        return n;
    }

    /// The running scene drawn as it is now on a canvas of its own, with
    /// `threads` threads drawing it in bands.
    static std::vector<uint32_t> drawn(int threads) {
        std::vector<uint32_t> pixels(720 * 1280);
        PixelCanvas canvas;
        canvas.setDrawThreads(threads);
        canvas.setTarget(pixels.data(), 720, 1280, 720 * 4);
        Director& director = Director::instance();
        canvas.beginFrame(director.designSize());
        if (Scene* scene = director.runningScene()) scene->visit(canvas, Transform{}, 255, Color3{});
        canvas.endFrame();
        return pixels;
    }

    test::TempDir data;
    std::unique_ptr<sim::Runner> runner;
};

TEST_F(HudLookTest, TheStepsDigitsAndTheGoalIconsShowWhereTheyBelong) {
    run("frames 1");
    run("level 0");
    run("ready");
    const Image before = shot();
    ASSERT_EQ(before.width, 720);
    // The steps plate ("AtlasLabel_steps" at (618, 1152), two white digits
    // 34 points wide at 1.15) is blue with white digits in both halves.
    const Color4 plate = at(before, 618 - 60, 1150);
    EXPECT_GT(plate.b, plate.r + 40) << "the plate beside the digits is blue";
    const int leftDigit = whitePixels(before, 618 - 20, 1152, 16, 24);
    const int rightDigit = whitePixels(before, 618 + 20, 1152, 16, 24);
    EXPECT_GT(leftDigit, 80) << "the 1 of 11";
    EXPECT_GT(rightDigit, 80) << "the other 1 of 11";
    // The goal icons sit on their landing points: the sky blue diamond of
    // colour 5 at (325, 1160), the reddish purple square of colour 6 at (395, 1160).
    const Color4 diamond = at(before, 325, 1160), square = at(before, 395, 1160);
    EXPECT_GT(diamond.b, diamond.r + 60) << "sky blue";
    EXPECT_GT(square.r, square.g + 40) << "reddish purple";
    EXPECT_GT(square.b, square.g + 20) << "reddish purple";
    // No third or fourth goal: the cream panel shows there.
    const Color4 empty = at(before, 465, 1160);
    EXPECT_GT(empty.r, 230);
    EXPECT_GT(empty.g, 220);
    // The board sits on its tray: a cell tile (pale) shows between pieces,
    // and nothing of the board is drawn above the tray's top edge.
    const Color4 between = at(before, 55 + 38, 896);  // the edge of two cells of row 0
    EXPECT_GT(int(between.r) + between.g + between.b, 3 * 160) << "a pale tile, not black";

    // A move later the steps read 10: the digits change.
    run("tapcell 0 0");
    run("settle");
    run("frames 1");
    const Image after = shot();
    const int changed = [&] {
        int n = 0;
        for (int y = 1152 - 24; y <= 1152 + 24; ++y) {
            for (int x = 618 - 36; x <= 618 + 36; ++x) {
                const Color4 a = at(before, x, y), b = at(after, x, y);
                n += std::abs(int(a.r) - b.r) + std::abs(int(a.g) - b.g) + std::abs(int(a.b) - b.b) > 90;
            }
        }
        return n;
    }();
    EXPECT_GT(changed, 60) << "the second digit went from 1 to 0";
}

TEST_F(HudLookTest, GoalCountsAreDarkOnTheirPanelAndStarMarksLightUpWhenTheScoreReachesThem) {
    run("frames 1");
    run("level 0");
    run("ready");
    const auto luma = [](Color4 p) { return (2126 * p.r + 7152 * p.g + 722 * p.b) / 10000; };
    // The counts under the goal icons (at (x, 1110)) are dark blue digits
    // with a white outline on the cream panel, readable in sunlight where
    // pale digits on cream were not (the ink of an outline is nearly black,
    // not this blue).
    const Image start = shot();
    for (const int x : {325, 395}) {
        int darkBlue = 0;
        for (int y = 1110 - 16; y <= 1110 + 16; ++y) {
            for (int dx = -16; dx <= 16; ++dx) {
                const Color4 p = at(start, x + dx, y);
                darkBlue += luma(p) < 110 && p.b > p.r + 40;
            }
        }
        EXPECT_GT(darkBlue, 40) << "the count under the goal at x " << x;
    }
    // The score bar's marks at 34 %, 67 % and the end: dim at no score, bright
    // gold once the fill has reached them (the first level's bar is full at 1000).
    const int marks[] = {295, 429, 540};
    const Image lit = [&] {
        uiData::curScore = 1000;
        run("frames 1");
        return shot();
    }();
    for (const int x : marks) {
        const Color4 before = at(start, x, 1016), after = at(lit, x, 1016);
        EXPECT_LT(luma(before), 140) << "mark at x " << x << " before it is reached";
        EXPECT_GT(luma(after), 170) << "mark at x " << x << " once reached";
        EXPECT_GT(after.r, after.b + 60) << "gold, not white";
        // A star on the fill, not the plain fill: its ink outline crosses the
        // fill's height beside its middle.
        int ink = 0;
        for (int y = 1016 - 10; y <= 1016 + 10; ++y) {
            for (int dx = -22; dx <= 22; ++dx) ink += luma(at(lit, x + dx, y)) < 80;
        }
        EXPECT_GT(ink, 20) << "the star's outline at x " << x;
    }
}

TEST_F(HudLookTest, TheLevelDrawnInBandsOnSeveralThreadsIsTheLevelDrawnOnOne) {
    // The board at rest and in the middle of a clear, its pieces flying to
    // the goals: every pixel the same whatever the threads.
    run("frames 1");
    run("level 0");
    run("ready");
    for (const char* moment : {"at rest", "clearing"}) {
        SCOPED_TRACE(moment);
        if (std::string(moment) == "clearing") {
            run("tapcell 0 0");
            run("frames 12");
        }
        const std::vector<uint32_t> one = drawn(1);
        EXPECT_GT(std::count_if(one.begin(), one.end(), [&](uint32_t p) { return p != one[0]; }), 100000)
            << "the level is drawn";
        for (const int threads : {2, 3, 4}) {
            const std::vector<uint32_t> bands = drawn(threads);
            size_t different = 0;
            for (size_t i = 0; i < one.size(); ++i) different += bands[i] != one[i];
            EXPECT_EQ(different, 0u) << threads << " threads";
        }
    }
}

}  // namespace
