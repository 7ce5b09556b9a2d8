// The win and fail screens: what they store when they are created (read back
// from the save files), what they show, the ad or rating request, and where
// their buttons lead.

#include <gtest/gtest.h>

#include "LayerFail.h"
#include "LayerLoading.h"
#include "LayerMapScrollView.h"
#include "LayerRate.h"
#include "LayerWin.h"
#include "ScreenFlow.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Timeline.h"
#include "game/overlays/OverlayFixture.h"

using namespace engine;

// The screens do their work inside create(): stars, lives and files change before the screen is
// shown. Player data therefore has to be set before the create call, and a test can read the files
// back without running a frame.
class EndScreenTest : public test::OverlayTest {
protected:
    template <typename T>
    T* show(T* screen) {
        // A failed create is reported here and null is handed on, so a caller that goes on to use
        // the result should assert on it first.
        EXPECT_NE(screen, nullptr);
        if (screen) scene->addChild(screen, 9999);
        return screen;
    }
    static int rateScreens(Node* win) {
        int n = 0;
        for (const auto& child : win->children()) n += dynamic_cast<LayerRate*>(child.get()) != nullptr;
        return n;
    }
    /// The screen the director runs or is about to run, through a transition.
    LayerBase* nextScreen() {
        // During a cross-fade the director runs a TransitionScene, so the screen on its way in has
        // to be taken from the transition. The screen is the scene's first child; an empty scene
        // gives null.
        Scene* s = director().nextScene() ? director().nextScene() : director().runningScene();
        if (auto* t = dynamic_cast<TransitionScene*>(s)) s = t->incoming();
        return s && !s->children().empty() ? dynamic_cast<LayerBase*>(s->children().front().get()) : nullptr;
    }
    /// Runs a frame and tells whether the loading screen to the map came in with a cross-fade.
    bool wentToMap() {
        // The new scene takes over during this frame. It has to be the only one, because the
        // cross-fade must still be running when it is checked.
        frames(1);
        auto* fade = dynamic_cast<TransitionScene*>(director().runningScene());
        auto* loading = dynamic_cast<LayerLoading*>(nextScreen());
        return fade && loading && loading->loadTarget == ScreenFlow::LOAD_MAP;
    }
};

TEST_F(EndScreenTest, TheWinKeepsTheBestStarsAndShowsThemOpensTheNextLevelAndSavesBothFiles) {
    struct Case {
        int bestBefore, given, best;
    };
    // The better of the old and the new result is kept and shown: 3 before and 1 now stays 3,
    // while 1 before and 2 now becomes 2.
    for (const Case& c : {Case{0, 3, 3}, Case{3, 1, 3}, Case{1, 2, 2}, Case{2, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.bestBefore << " then " << c.given);
        uiData::resetStaticData();
        uiData::curMapID = 9;
        uiData::mapV2Info[9] = 1;
        uiData::setMapStar(9, c.bestBefore);
        LayerWin* win = show(LayerWin::create(c.given, 1234));
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->nextMapID, 10);
        // The animation number is the star count while the stars pop in and the count plus 4 once
        // they stay lit, so three stars go from win_star_3 to win_star_7.
        EXPECT_EQ(win->starTimeline->currentAnimation(), "win_star_" + std::to_string(c.best));
        // The label counts from 1, so level index 9 reads "10".
        EXPECT_EQ(Layout::child<AtlasLabel>(win->rootNode, "AtlasLabel_Lv")->text(), "10");

        readSaveFilesBack();
        EXPECT_EQ(uiData::getMapStar(9), c.best);
        EXPECT_TRUE(uiData::checkMap(10));
        EXPECT_FALSE(uiData::checkMap(11));
        EXPECT_EQ(fileBytes(mainPath())->size(), 3697u);
        EXPECT_EQ(fileBytes(v2Path())->size(), 16000u);

        seconds(3);  // the stars have popped in: they stay lit and twinkle
        EXPECT_EQ(win->starTimeline->currentAnimation(), "win_star_" + std::to_string(c.best + 4));
        EXPECT_TRUE(win->starTimeline->isPlaying());
        win->removeFromParent();
    }
    EXPECT_EQ(effects().front(), "soundpop/hwin.ogg");
}

TEST_F(EndScreenTest, TheLastLevelOpensNothingPastItAndItsNextButtonOnlyGoesToTheMap) {
    uiData::curMapID = 199;
    LayerWin* win = show(LayerWin::create(2, 0));
    // Index 199 is the last of the 200 levels, so the next level stays the same one instead of
    // becoming 200.
    EXPECT_EQ(win->nextMapID, 199);
    readSaveFilesBack();
    EXPECT_FALSE(uiData::checkMap(200));
    EXPECT_EQ(uiData::getMapStar(199), 2);

    // Has to be set again: reading the files back returned the level index to 0, and the button
    // works from the current value.
    uiData::curMapID = 199;
    seconds(0.5);
    press(win->rootNode, "Button_1");
    EXPECT_EQ(uiData::curMapID, 199);
    EXPECT_FALSE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(wentToMap());
}

TEST_F(EndScreenTest, TheWinButtonsLeadToTheMapAndToTheNextLevelsEntry) {
    uiData::curMapID = 7;
    LayerWin* win = show(LayerWin::create(3, 0));
    seconds(0.5);
    press(win->rootNode, "Button_1");
    EXPECT_EQ(uiData::curMapID, 8);
    EXPECT_TRUE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(wentToMap());
    // Leaving changes only the level index and the level entry request: the save stays as created.
    readSaveFilesBack();
    // The 8 was only in memory. The files do not hold it, so reading them back leaves 0.
    EXPECT_EQ(uiData::curMapID, 0);

    ScreenFlow::setLevelEntryPending(false);
    // The director is in the middle of the cross-fade to the loading screen. `scene` must point to
    // the new running scene, because show() adds the next screen to it.
    director().runWithScene(scene = Scene::create());
    uiData::curMapID = 7;
    win = show(LayerWin::create(3, 0));
    seconds(0.5);
    press(win->rootNode, "Button_0");
    EXPECT_EQ(uiData::curMapID, 7);
    EXPECT_FALSE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(wentToMap());
}

// The rating is asked for at level index 4 as long as firstRate is not set, and it takes the place
// of the ad. Otherwise the ad comes from index 5 on, or at a lower index with the box open: index
// 2 gets one with the box, index 0 without it gets none. The rating button depends on the level
// alone.
TEST_F(EndScreenTest, TheRatingButtonIsThereFromLevelIndexSixAndTheFirstWinOfIndexFourAsksForARating) {
    struct Case {
        int level;
        bool firstRate, isBoxOpen;
        bool rateButton, asksRating;
        std::vector<std::string> ads;
    };
    const std::vector<std::string> none, passlevel{"passlevel"};
    for (const Case& c :
         {Case{0, false, false, false, false, none}, Case{5, false, false, false, false, passlevel},
          Case{6, false, false, true, false, passlevel}, Case{4, false, false, false, true, none},
          Case{4, true, false, false, false, none}, Case{4, true, true, false, false, passlevel},
          Case{4, false, true, false, true, none}, Case{2, false, true, false, false, passlevel}}) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " firstRate " << c.firstRate << " box " << c.isBoxOpen);
        uiData::resetStaticData();
        HostBridge::recorder().clear();
        // Clears what the previous case left in the ad pacing, so one case's request cannot hold
        // back the next.
        ADs::getInstance()->reset();
        uiData::curMapID = c.level;
        uiData::firstRate = c.firstRate;
        uiData::isBoxOpen = c.isBoxOpen;
        LayerWin* win = show(LayerWin::create(1, 0));
        EXPECT_EQ(Layout::findChild(win->rootNode, "Button_2")->isVisible(), c.rateButton);
        EXPECT_EQ(rateScreens(win), c.asksRating ? 1 : 0);
        EXPECT_EQ(adTags(), c.ads);
        readSaveFilesBack();
        // The flag is saved along with the win, so asking once is enough to stop later wins from
        // asking again.
        EXPECT_EQ(uiData::firstRate, c.firstRate || c.asksRating);
        win->removeFromParent();
    }
}

TEST_F(EndScreenTest, TheFailTakesALifeRestartsTheCountdownAndSavesAtOnce) {
    struct Case {
        int lives, livesAfter;
    };
    // Lives stop at 0. The countdown goes from 40 back to the full 300 whatever the number of
    // lives, even when there was none to take.
    for (const Case& c : {Case{3, 2}, Case{1, 0}, Case{0, 0}, Case{5, 4}}) {
        SCOPED_TRACE(c.lives);
        uiData::resetStaticData();
        uiData::HpNum = c.lives;
        uiData::onLineSecond = 40;
        LayerFail* fail = show(LayerFail::create());
        EXPECT_EQ(uiData::HpNum, c.livesAfter);
        EXPECT_EQ(uiData::onLineSecond.load(), 300);
        readSaveFilesBack();
        EXPECT_EQ(uiData::HpNum, c.livesAfter);
        EXPECT_EQ(uiData::onLineSecond.load(), 300);
        EXPECT_FALSE(fileBytes(v2Path())) << "only the main file";
        fail->removeFromParent();
    }
    EXPECT_EQ(effects().front(), "soundpop/hover.ogg");
}

TEST_F(EndScreenTest, TheFailAsksForAnAdHalfASecondLaterFromLevelIndexFiveOrWithTheRewardBox) {
    struct Case {
        int level;
        bool isBoxOpen, ad;
    };
    for (const Case& c : {Case{4, false, false}, Case{5, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(c.level);
        HostBridge::recorder().clear();
        ADs::getInstance()->reset();
        uiData::curMapID = c.level;
        uiData::isBoxOpen = c.isBoxOpen;
        LayerFail* fail = show(LayerFail::create());
        // At 60 frames a second the request is due on frame 30, exactly 0.5 s, so 29 frames must
        // pass without one.
        frames(29);
        EXPECT_TRUE(adTags().empty());
        frames(1);
        EXPECT_EQ(adTags(), c.ad ? std::vector<std::string>{"passlevel"} : std::vector<std::string>{});
        fail->removeFromParent();
    }
}

// Retrying leaves the level index alone and only requests the entry, so the map reopens level
// index 3. Closing goes to the map without a request.
TEST_F(EndScreenTest, TheFailButtonsLeadToTheMapAndToTheSameLevelsEntry) {
    uiData::curMapID = 3;
    LayerFail* fail = show(LayerFail::create());
    seconds(0.5);
    press(fail->rootNode, "Button_Play");
    EXPECT_EQ(uiData::curMapID, 3);
    EXPECT_TRUE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(wentToMap());

    ScreenFlow::setLevelEntryPending(false);
    director().runWithScene(scene = Scene::create());
    fail = show(LayerFail::create());
    seconds(0.5);
    press(fail->rootNode, "Button_Close");
    EXPECT_FALSE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(wentToMap());
    // Two fail screens were created, so 5 lives became 4 and then 3.
    EXPECT_EQ(uiData::HpNum, 3) << "a life per fail screen, none per button";
}
