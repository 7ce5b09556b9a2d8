// The pause screen's switches (each picture shows its flag, from the opening
// on and after every tap), continue and leave, and the leave confirmation's
// hearts and the life it costs.

#include <gtest/gtest.h>

#include "LayerExit.h"
#include "LayerLoading.h"
#include "LayerPauseGame.h"
#include "ScreenFlow.h"
#include "engine/core/Log.h"
#include "engine/ui/Timeline.h"
#include "game/overlays/OverlayFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {
// Drives the pause screen and the leave confirmation by tapping named buttons. A switch has up to
// three traces, read separately because they can disagree: the flag in MusicHelper, the picture on
// the button and the volume call made to the audio engine. The confirmation is judged by its heart
// sprites and by the lives and countdown, in memory and in the save file. Leaving the pause screen
// opens the confirmation, and confirming there leads through a cross-fade to the loading screen.
// This constant is the folder prefix of the switch pictures.
const std::string kZant = "res/uiversion2/zant/";
}

// The two openers differ: openPause returns after the opening effect, ready for taps, while
// openExit returns before a frame has run, so that a test can see the state before the heart
// breaks.
class PauseTest : public test::OverlayTest {
protected:
    LayerPauseGame* openPause() {
        LayerPauseGame* pause = LayerPauseGame::create();
        EXPECT_NE(pause, nullptr);
        scene->addChild(pause, 9999);
        seconds(0.5);
        return pause;
    }
    LayerExit* openExit() {
        LayerExit* exit = LayerExit::create();
        EXPECT_NE(exit, nullptr);
        scene->addChild(exit, 9999);
        return exit;
    }
    // Asked for afresh at each use, because the fixture purges the shared helper before and after
    // each test and a kept pointer would go stale.
    static MusicHelper* music() { return MusicHelper::shared(); }
    std::string picture(LayerPauseGame* pause, const char* name) const {
        return Layout::child<Button>(pause->rootNode, name)->normalPicture();
    }
    /// The volume calls made so far, as "0" and "1".
    std::vector<std::string> volumes() const {
        std::vector<std::string> out;
        for (const auto& call : audio.calls()) {
            if (call.method == "setMusicVolume")
                out.push_back(call.arguments.empty() ? "" : call.arguments[0]);
        }
        return out;
    }
    /// What each of the five heart places shows: "full", "empty", "at stake" or "".
    std::vector<std::string> hearts(LayerExit* exit) const {
        std::vector<std::string> out;
        for (int k = 0; k < 5; ++k) {
            // Each place has a full and an empty sprite. The heart at stake is one separate node
            // laid over a place, so it is found by comparing positions.
            Node* full = Layout::child(exit->rootNode, "Sprite_hp_" + std::to_string(k));
            Node* empty = Layout::child(exit->rootNode, "Sprite_hpdec_" + std::to_string(k));
            std::string shown = full->isVisible() ? "full" : empty->isVisible() ? "empty" : "";
            if (exit->hpNode->isVisible() && exit->hpNode->position() == full->position())
                shown += "at stake";
            out.push_back(shown);
        }
        return out;
    }
};

// Every pair of flags the pause can be opened with, then taps on the switches:
// after each step both pictures show their flags, and the music is heard
// exactly while its flag is on.
TEST_F(PauseTest, EachSwitchShowsItsFlagWhenOpenedAndAfterEveryTap) {
    struct Case {
        bool music, effects;
        const char* taps;           // M music, S sound
        std::vector<bool> musicOn;  // after opening, then after each tap
        std::vector<bool> effectsOn;
        std::vector<std::string> volumes;  // the music's volume calls made by the taps
    };
    const Case cases[] = {
        {true, true, "MS", {true, false, false}, {true, true, false}, {"0", "0"}},
        // Music off, effects on: shown and kept so; the first tap turns music on.
        {false, true, "MM", {false, true, false}, {true, true, true}, {"1", "0"}},
        {false, true, "SS", {false, false, true}, {true, false, true}, {"0", "1"}},
        {true, false, "MS", {true, false, true}, {false, false, true}, {"0", "1"}},
        {false, false, "SM", {false, true, false}, {false, true, true}, {"1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "music " << c.music << " effects " << c.effects << ", taps " << c.taps);
        music()->setm_bPlayMusic(c.music);
        music()->setm_bPlayEffect(c.effects);
        audio.clearCalls();
        LayerPauseGame* pause = openPause();
        for (size_t step = 0; step < c.musicOn.size(); ++step) {
            SCOPED_TRACE(step == 0 ? std::string("opened") : std::string("tap ") + c.taps[step - 1]);
            if (step > 0) press(pause->rootNode, c.taps[step - 1] == 'M' ? "Button_Music" : "Button_Sound");
            EXPECT_EQ(music()->getm_bPlayMusic(), c.musicOn[step]);
            EXPECT_EQ(music()->getm_bPlayEffect(), c.effectsOn[step]);
            EXPECT_EQ(picture(pause, "Button_Music"),
                      kZant + (c.musicOn[step] ? "btmusicopen.png" : "btmusicclose.png"));
            EXPECT_EQ(picture(pause, "Button_Sound"),
                      kZant + (c.effectsOn[step] ? "btsoundopen.png" : "btsoundclose.png"));
            if (step == 0) {
                EXPECT_TRUE(volumes().empty()) << "opening neither pauses nor resumes the music";
            }
        }
        EXPECT_EQ(volumes(), c.volumes);
        pause->removeFromParent();
    }
}

TEST_F(PauseTest, TheSoundSwitchTurnedOnAgainClicksOnlyFromThen) {
    LayerPauseGame* pause = openPause();
    press(pause->rootNode, "Button_Sound");
    EXPECT_EQ(effects().size(), 1u);
    press(pause->rootNode, "Button_Sound");  // effects off: this tap's click is silent
    EXPECT_EQ(effects().size(), 1u);
    press(pause->rootNode, "Button_Sound");
    EXPECT_EQ(effects().size(), 2u);
}

TEST_F(PauseTest, ClosedAndOpenedAgainItShowsWhatWasSwitched) {
    LayerPauseGame* pause = openPause();
    press(pause->rootNode, "Button_Music");
    pause->removeFromParent();
    LayerPauseGame* again = openPause();
    EXPECT_FALSE(music()->getm_bPlayMusic());
    EXPECT_EQ(picture(again, "Button_Music"), kZant + "btmusicclose.png");
    EXPECT_EQ(picture(again, "Button_Sound"), kZant + "btsoundopen.png");
}

TEST_F(PauseTest, BothContinueButtonsCloseWithTheClosingEffectAndTheLevelGoesOn) {
    for (const char* name : {"Button_0", "Button_1"}) {
        SCOPED_TRACE(name);
        LayerPauseGame* pause = openPause();
        press(pause->rootNode, name);
        // Closing takes 18 frames: after 17 the screen is still there but has shrunk below half
        // size, and the next frame removes it.
        frames(17);
        EXPECT_TRUE(onScreen(pause));
        EXPECT_LT(pause->rootNode->scale(), 0.5f);
        // A second tap while it closes does nothing more.
        press(pause->rootNode, "Button_2");
        frames(1);
        EXPECT_FALSE(onScreen(pause));
        // Button_2 would have put the leave confirmation on the scene, so an empty scene shows
        // that the second tap was ignored.
        EXPECT_EQ(scene->childCount(), 0u);
    }
    // Checked once after both rounds: neither continue button has written the main save file.
    EXPECT_FALSE(fileBytes(mainPath()));
}

TEST_F(PauseTest, LeaveOpensTheConfirmationOverTheLevelAndRemovesThePauseAtOnce) {
    LayerPauseGame* pause = openPause();
    press(pause->rootNode, "Button_2");
    // No frame has run since the tap, so the pause screen goes without a closing effect.
    EXPECT_FALSE(onScreen(pause));
    ASSERT_EQ(scene->childCount(), 1u);
    // The confirmation is a child of the scene, not of the pause screen, and so outlives it.
    auto* exit = dynamic_cast<LayerExit*>(scene->children().front().get());
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->localZOrder(), 9999);
}

TEST_F(PauseTest, TheConfirmationShowsTheLivesWithTheOneAtStake) {
    struct Case {
        int lives;
        std::vector<std::string> shown;
    };
    // The heart at stake is the last one the player has, at place lives minus one: with 3 lives it
    // is place 2, with two full before it and two empty after. With no lives there is none.
    for (const Case& c : {Case{3, {"full", "full", "at stake", "empty", "empty"}},
                          Case{0, {"empty", "empty", "empty", "empty", "empty"}},
                          Case{1, {"at stake", "empty", "empty", "empty", "empty"}},
                          Case{5, {"full", "full", "full", "full", "at stake"}}}) {
        SCOPED_TRACE(c.lives);
        uiData::HpNum = c.lives;
        LayerExit* exit = openExit();
        EXPECT_EQ(exit->hpShown, c.lives);
        EXPECT_EQ(hearts(exit), c.shown);
        EXPECT_EQ(exit->hpTimeline->currentAnimation(), "animation0");
        seconds(0.5);  // opened: the heart at stake breaks
        // The timeline moves on in each case, including the one with no lives and no heart at
        // stake.
        EXPECT_EQ(exit->hpTimeline->currentAnimation(), "animation1");
        exit->removeFromParent();
    }
}

TEST_F(PauseTest, CancellingReturnsToTheLevelWithNothingSpent) {
    uiData::HpNum = 3;
    // Neither 0 nor the 300 that spending a life sets, so an unwanted restart would show.
    uiData::onLineSecond = 40;
    LayerExit* exit = openExit();
    seconds(0.5);
    press(exit->rootNode, "Button_0");
    // 24 frames, enough for the closing effect to end and remove the dialog.
    seconds(0.4);
    EXPECT_FALSE(onScreen(exit));
    EXPECT_EQ(uiData::HpNum, 3);
    EXPECT_EQ(uiData::onLineSecond.load(), 40);
    EXPECT_FALSE(fileBytes(mainPath()));
    // No scene change is pending either, so the level keeps running.
    EXPECT_FALSE(director().nextScene());
}

TEST_F(PauseTest, ConfirmingSpendsALifeSavesAndGoesToTheMap) {
    struct Case {
        int lives, countdown;
        int shown, livesAfter;
    };
    // A countdown run out during the level is a life come due: shown, and kept.
    for (const Case& c :
         {Case{3, 40, 3, 2}, Case{0, 40, 0, 0}, Case{4, 0, 5, 4}, Case{0, 0, 1, 0}, Case{5, 0, 5, 4}}) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, countdown " << c.countdown);
        director().runWithScene(scene = Scene::create());
        uiData::HpNum = c.lives;
        uiData::onLineSecond = c.countdown;
        LayerExit* exit = openExit();
        EXPECT_EQ(exit->hpShown, c.shown);
        seconds(0.5);
        press(exit->rootNode, "Button_1");
        EXPECT_EQ(uiData::HpNum, c.livesAfter);
        readSaveFilesBack();
        EXPECT_EQ(uiData::HpNum, c.livesAfter);
        EXPECT_EQ(uiData::onLineSecond.load(), 300);
        frames(1);
        auto* fade = dynamic_cast<TransitionScene*>(director().runningScene());
        ASSERT_NE(fade, nullptr);
        auto* loading = dynamic_cast<LayerLoading*>(fade->incoming()->children().front().get());
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->loadTarget, ScreenFlow::LOAD_MAP);
    }
}

// A layout that lacks nodes: each missing one is logged with the file and its
// name, and the screen works with what is there.
TEST_F(PauseTest, ALayoutWithoutSomeNodesIsReportedAndTheRestStillWorks) {
    // Holds cut-down copies of the two layouts: the pause one keeps only continue and the sound
    // switch, the exit one only its cancel button.
    test::TempDir res;
    res.write("Scene_Level_Pause.csb", R"({"root": {"name": "pause", "children": [
        {"type": "Button", "name": "Button_0", "normal": "pictures/ui/buttons/btn_continue.png", "position": [360, 640]},
        {"type": "Button", "name": "Button_Sound", "normal": "uiversion2/zant/btsoundopen.png", "position": [200, 900]}]}})");
    res.write("Scene_Pause_Exit.csb", R"({"root": {"name": "exit", "children": [
        {"type": "Button", "name": "Button_0", "normal": "pictures/ui/buttons/btn_continue.png", "position": [360, 640]}]}})");
    // Put at the front, so that these files are found before the game's layouts of the same name.
    Files::instance().addSearchPathFront(res.path());
    // Without this a layout read earlier could come from the cache and the new files would go
    // unread.
    Layout::clearCache();
    // Must exist before the screens are opened, because the missing nodes are logged while they
    // open.
    LogCapture log;
    LayerPauseGame* pause = openPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(log.contains("\"Scene_Level_Pause.csb\": no node \"Button_Music\"")) << log.lines().front();
    EXPECT_TRUE(log.contains("no node \"Button_2\""));
    music()->setm_bPlayMusic(false);
    press(pause->rootNode, "Button_Sound");  // the master switch still works without its partner
    EXPECT_FALSE(music()->getm_bPlayEffect());
    press(pause->rootNode, "Button_0");
    seconds(0.4);
    EXPECT_FALSE(onScreen(pause));

    // With lives left a heart would be at stake, so the screen has to cope without the nodes that
    // show it.
    uiData::HpNum = 2;
    LayerExit* exit = openExit();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(log.contains("no node \"ProjectNode_Hp\""));
    EXPECT_TRUE(log.contains("no node \"Sprite_hp_0\""));
    seconds(0.5);  // no heart to break, and nothing breaks
    press(exit->rootNode, "Button_0");
    seconds(0.4);
    EXPECT_FALSE(onScreen(exit));
}
