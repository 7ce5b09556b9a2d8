// The level scene's turn loop and HUD: the end of a level (win before fail,
// both on a quiet board only), the idle blink of the hint, and what the HUD
// refresh shows (score bar, booster buttons), on small boards written here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ElementKind.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "game/board/BoardFixture.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"

using namespace engine;

namespace {

using test::Board;

class TurnLoopTest : public test::BoardTest {
protected:
    /// A checkerboard of 1 and 3 with a pair of 2 at the top left (refill: 6).
    static Board pairBoard() {
        Board b = test::checkerBoard(1, 3);
        b[0][0] = b[0][1] = 2;
        return b;
    }
    /// How often the idle hint's sound has played.
    int blinks() const { return played("soundpop/wait_hint.mp3"); }
};

TEST_F(TurnLoopTest, TheLastGoalOnTheLastStepWinsAndOnlyOnAQuietBoard) {
    struct Case {
        const char* what;
        int goalLeft;  // of colour 2 before the pair is tapped
        int steps;
        bool won;
    };
    const Case cases[] = {
        {"the last step meets the last goal: a win", 2, 1, true},
        {"the last step leaves a goal open: a fail", 3, 1, false},
        {"steps left, goal met: a win", 2, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(pairBoard(), {{2, c.goalLeft}}, c.steps, test::kRefill6);
        tap(0, 0);
        EXPECT_EQ(uiData::curTaskMoveSteps, c.steps - 1);
        // While the pair bursts, falls and refills nothing is decided.
        for (int i = 0; i < 600 && !layer->isBoardSettled(); ++i) {
            EXPECT_FALSE(layer->isGameOver) << "frame " << i << " of the move";
            frames(1);
        }
        ASSERT_TRUE(layer->isBoardSettled());
        const bool over = c.won || c.steps == 1;
        // A decided level takes no tap from the moment the move has settled.
        EXPECT_EQ(layer->takesTap(), !over);
        EXPECT_FALSE(layer->isGameOver) << "the turn loop looks on the next frame";
        frames(1);
        EXPECT_EQ(layer->isGameOver, over);
        if (over) {
            EXPECT_EQ(layer->checkGameWin(), c.won);
        }
        // Game over takes no more taps.
        const int steps = uiData::curTaskMoveSteps;
        tap(8, 8);
        if (over) {
            EXPECT_EQ(uiData::curTaskMoveSteps, steps);
        }
        engine::Director::instance().reset();
    }
}

TEST_F(TurnLoopTest, AWinWaitsForFallsAndColourToolSequences) {
    start(pairBoard(), {{2, 2}}, 9, test::kRefill6);
    // The goal is met while the board is still busy: no end yet.
    uiData::curTaskNum[0] = 0;
    layer->isBoardBusy = false;
    layer->isChangeLightRunning = true;
    frames(3);
    EXPECT_FALSE(layer->isGameOver) << "a beam is on its way";
    layer->isChangeLightRunning = false;
    layer->isChangeToRunning = true;
    frames(3);
    EXPECT_FALSE(layer->isGameOver) << "converted tools are firing";
    layer->isChangeToRunning = false;
    const int before = layer->hintWaitFrames;
    frames(1);
    EXPECT_TRUE(layer->isGameOver);
    EXPECT_EQ(layer->hintWaitFrames, before) << "a win pending stops the idle count";
}

TEST_F(TurnLoopTest, TheHintBlinksEvery260IdleFramesAndAnyTapOnACellRestartsTheCount) {
    start(pairBoard(), {{2, 10}}, 20, test::kRefill6);
    layer->hintWaitFrames = 0;
    const int at = blinks();
    frames(259);
    EXPECT_EQ(blinks(), at);
    frames(1);
    EXPECT_EQ(blinks(), at + 1);
    EXPECT_EQ(layer->hintWaitFrames, 0);
    frames(260);
    EXPECT_EQ(blinks(), at + 2) << "and again 260 frames later";
    // A shake is no move, but it restarts the count.
    frames(200);
    tap(4, 4);
    EXPECT_EQ(uiData::curTaskMoveSteps, 20);
    EXPECT_EQ(layer->hintWaitFrames, 0);
    frames(259);
    EXPECT_EQ(blinks(), at + 2);
    frames(1);
    EXPECT_EQ(blinks(), at + 3);
    // A busy board does not count: the count goes on after the move.
    tap(0, 0);
    frames(100);
    EXPECT_LT(layer->hintWaitFrames, 100);
}

TEST_F(TurnLoopTest, FastForwardBlinksTheHintOnTheSameFramesAsStepping) {
    for (bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "frame by frame");
        start(pairBoard(), {{2, 10}}, 20, test::kRefill6);
        layer->hintWaitFrames = 0;
        std::vector<uint64_t> blinkFrames;
        int seen = blinks();
        Director& director = Director::instance();
        const uint64_t from = director.frameCount();
        for (int step = 0; step < 9; ++step) {
            // 100 frames at a time; each blink is noticed by its count at the end.
            if (fastForward) {
                director.fastForwardFrames(100);
            } else {
                director.advanceFrames(100);
            }
            if (blinks() != seen) blinkFrames.push_back(director.frameCount() - from);
            seen = blinks();
        }
        EXPECT_EQ(blinkFrames, (std::vector<uint64_t>{300, 600, 800}));
        EXPECT_EQ(layer->hintWaitFrames, 900 - 3 * 260);
        EXPECT_EQ(layer->frameCount > 900, true);
        engine::Director::instance().reset();
    }
}

TEST_F(TurnLoopTest, TheScoreBarIsFullAt1000PointsAnd200MoreEachLevel) {
    struct Case {
        int levelIndex;
        int score;
        float percent;
    };
    const Case cases[] = {{0, 500, 50}, {0, 999, 99},   {0, 5000, 100},
                          {4, 900, 50}, {4, 1800, 100}, {4, 1799, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelIndex) + ": " + std::to_string(c.score));
        uiData::setCurMapID(c.levelIndex);
        start(pairBoard(), {{2, 10}});
        uiData::curScore = c.score;
        frames(1);
        EXPECT_EQ(layer->progressBar->percent(), c.percent);
        engine::Director::instance().reset();
    }
}

TEST_F(TurnLoopTest, BoosterButtonsShowTheirCountAndTakeTouchesOnlyWithUsesLeft) {
    struct Case {
        const char* what;
        int slot;
        int count;
        bool boxOpen;  // the in-level box is unlocked
        bool enabled;
        bool countShown;
    };
    const Case cases[] = {
        {"pre-level booster with uses", 1, 2, false, true, true},
        {"pre-level booster used up", 1, 0, false, false, true},
        {"no pre-level booster", 1, -1, false, false, false},
        {"skill box slot, box charging", 0, -1, true, true, false},
        {"skill box slot, box locked: out of use all level", 0, -1, false, false, false},
        {"skill box booster used up", 0, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uiData::isBoxOpenInGame = c.boxOpen;
        for (int& n : uiData::curBtToolNum) n = -1;
        uiData::curBtToolNum[c.slot] = c.count;
        start(pairBoard(), {{2, 10}});
        frames(1);
        Button* button = layer->menuButtons[static_cast<size_t>(c.slot + 1)];
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(layer->toolCountLabels[static_cast<size_t>(c.slot)]->isVisible(), c.countShown);
        EXPECT_EQ(layer->toolCountBoxes[static_cast<size_t>(c.slot)]->isVisible(), c.countShown);
        if (c.countShown) {
            EXPECT_EQ(layer->toolCountLabels[static_cast<size_t>(c.slot)]->text(), std::to_string(c.count));
        }
        engine::Director::instance().reset();
    }
    // Button_2's picture is always its slot's booster, pressed and dimmed too;
    // without one it is dimmed and its dimmed look is the empty slot (not the
    // booster of the id the slot held before), and the skill box's Button_1
    // shows a padlock while the box is locked.
    struct Look {
        const char* what;
        int count;
        bool boxOpen;
        std::string normal, disabled;
        bool bright;
        std::string skillButton;
    };
    const std::string buttons = "pictures/ui/buttons/";
    const Look looks[] = {
        {"a booster", 2, true, "enginemain/tools_3.png", buttons + "tools_3_disabled.png", true, ""},
        {"none", -1, false, "enginemain/tools_3.png", buttons + "booster_empty.png", false,
         buttons + "booster_locked.png"},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.what);
        uiData::isBoxOpenInGame = l.boxOpen;
        uiData::curBtToolID[1] = 3;
        uiData::curBtToolNum[1] = l.count;
        start(pairBoard(), {{2, 10}});
        Button* booster = layer->menuButtons[2];
        EXPECT_EQ(booster->normalPicture(), l.normal);
        EXPECT_EQ(booster->disabledPicture(), l.disabled);
        EXPECT_EQ(booster->isBright(), l.bright);
        if (!l.skillButton.empty()) {
            EXPECT_EQ(layer->menuButtons[1]->disabledPicture(), l.skillButton);
            EXPECT_FALSE(layer->menuButtons[1]->isBright());
        }
        engine::Director::instance().reset();
    }
}

TEST_F(TurnLoopTest, TheHudShowsTheStepsAndGoalsOnTheFirstFrameItIsDrawn) {
    // A level opens in place of the screen before it: the new scene is drawn
    // in the frame it comes in, before its first update.
    Director& director = Director::instance();
    director.runWithScene(Scene::create());
    director.advanceFrames(1);
    LevelFileData level;
    level.steps = 23;
    level.tasks[0] = {2, 14};
    level.tasks[1] = {ELEMENT_ICE, 7};
    level.colorRow = {1, 2, 3, 0, 0, 0, 0, 0, 0};
    level.cells = pairBoard();
    data.applyLevel(level);
    Scene* scene = Scene::create();
    layer = LayerZoppel::create();
    scene->addChild(layer);
    director.replaceScene(scene);
    const auto seen = [&] {
        std::string line = layer->stepsLabel->text();
        for (int i = 0; i < 2; ++i) line += " " + layer->taskLabels[static_cast<size_t>(i)]->text();
        return line;
    };
    // What the first frame draws is what the labels hold once the scene runs
    // and before it has been updated.
    director.advanceFrames(1);
    ASSERT_EQ(director.runningScene(), scene);
    EXPECT_EQ(seen(), "23 14 7");
    EXPECT_FALSE(layer->taskLabels[2]->isVisible());
    director.advanceFrames(1);
    EXPECT_EQ(seen(), "23 14 7");
}

TEST_F(TurnLoopTest, StarsComeFromTheStepsLeft) {
    const std::pair<int, int> cases[] = {{7, 3}, {6, 3}, {5, 2}, {3, 2}, {2, 1}, {0, 1}};
    for (auto [steps, stars] : cases) EXPECT_EQ(LayerZoppel::starsForSteps(steps), stars) << steps;
}

}  // namespace
