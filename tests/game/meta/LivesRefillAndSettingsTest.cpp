/*
 * Covers two screens opened over the level map: the refill, where a tapped bag sends a heart that
 * brings a life, and the sliding settings panel. The refill tests need a real map, because the map
 * owns the refill, the heart's flight and the lives button. The settings tests put the panel
 * straight into the test scene. Both screens remove themselves when done, so a test that looks at
 * one afterwards holds a RefPtr to it. Waits are chosen around the length of the animations, and
 * lives are checked both before and after the heart lands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerAdText.h"
#include "LayerHpBag.h"
#include "LayerMapScrollView.h"
#include "LayerMapSet.h"
#include "LayerRate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Timeline.h"
#include "game/meta/MapFixture.h"
#include "tools/MusicHelper.h"

using namespace engine;

namespace {

class LivesRefillTest : public test::MapTest {
protected:
    /// The map with its refill screen opened by the lives button.
    LayerHpBag* openRefill(LayerMapScrollView* map) {
        // The refill is on the map as soon as this returns, so it can be looked up before the
        // wait; the half second passes before a test taps it. The result is null if none was
        // added.
        map->showAddHpBag();
        LayerHpBag* bag = overlay<LayerHpBag>(map);
        seconds(0.5);
        return bag;
    }
    static Node* bagButton(LayerHpBag* bag) { return Layout::findChild(bag->rootNode, "Button_0"); }
};

// From the tap on the bag, the refill leaves between 1.2 and 1.3 s and the life arrives between
// 2.0 and 2.15 s. In between the refill is gone and the lives are still 0, so the life depends on
// the heart and not on the bag.
TEST_F(LivesRefillTest, AMapWithNoLivesOpensTheBagAndTheHeartBringsOneLifeWhenItLands) {
    uiData::HpNum = 0;
    LayerMapScrollView* map = openMap();
    seconds(0.55);
    LayerHpBag* bag = overlay<LayerHpBag>(map);
    ASSERT_NE(bag, nullptr);
    // Keeps the object alive once it has left the map, so that inRunningScene() can still walk up
    // from it.
    RefPtr<LayerHpBag> keep(bag);
    seconds(0.5);
    tap(bagButton(bag));
    EXPECT_EQ(bag->bagTimeline->currentAnimation(), "exp");
    seconds(1.2);  // the bag opens ("exp" lasts 1.25 s)
    EXPECT_TRUE(inRunningScene(bag));
    seconds(0.1);
    EXPECT_FALSE(inRunningScene(bag)) << "gone when the bag is open";
    EXPECT_EQ(uiData::HpNum, 0) << "the heart is on its way";
    seconds(0.7);
    EXPECT_EQ(uiData::HpNum, 0);
    seconds(0.15);
    EXPECT_EQ(uiData::HpNum, 1);
    readSaveFilesBack();
    EXPECT_EQ(uiData::HpNum, 1) << "saved when the heart landed";
}

// At 0 lives the map opens the refill by itself 0.5 s after it is shown, and
// the lives button opens one too: however they come, one refill at a time.
TEST_F(LivesRefillTest, RefillsNeverStack) {
    struct Case {
        const char* what;
        double tapAt;  // seconds after the map is shown
    };
    // The map opens its own refill at about 0.5 s. The taps fall before, at and after that moment,
    // so each side gets to be the one that finds a refill already there.
    for (const Case& c : {Case{"a tap before the map opens it", 0.2}, Case{"a tap just as it opens", 0.5},
                          Case{"a tap while it is open", 0.8}}) {
        SCOPED_TRACE(c.what);
        uiData::HpNum = 0;
        LayerMapScrollView* map = openMap();
        seconds(c.tapAt);
        tap(map->menuButtons[1].get());
        map->showAddHpBag();  // and the map's own opening once more
        seconds(1.0);
        int bags = 0;
        // Counts the refills rather than using overlay(), which stops at the first match and would
        // not notice a second.
        for (const auto& child : map->children()) bags += dynamic_cast<LayerHpBag*>(child.get()) ? 1 : 0;
        EXPECT_EQ(bags, 1);
        LayerHpBag* bag = overlay<LayerHpBag>(map);
        ASSERT_NE(bag, nullptr);
        tap(bagButton(bag));
        // Opening the bag and the heart's flight take under 2.2 s together, so a second life would
        // have landed by now as well.
        seconds(3.0);  // the bag opens, the heart lands
        EXPECT_EQ(uiData::HpNum, 1);
        EXPECT_EQ(overlay<LayerHpBag>(map), nullptr);
    }
    // Once the refill is gone the lives button opens a new one.
    LayerMapScrollView* map = openMap();
    // The last round left one life, so this map opens no refill of its own and the one found below
    // comes from the tap.
    seconds(1.0);
    tap(map->menuButtons[1].get());
    EXPECT_NE(overlay<LayerHpBag>(map), nullptr);
}

TEST_F(LivesRefillTest, TheFifthLifeDimsTheLivesButtonAndShowsLivesFull) {
    uiData::HpNum = 4;
    LayerMapScrollView* map = openMap();
    LayerHpBag* bag = openRefill(map);
    ASSERT_NE(bag, nullptr);
    tap(bagButton(bag));
    // 1.3 s for the bag to open and 0.85 s for the heart to land.
    seconds(1.3 + 0.85);
    EXPECT_EQ(uiData::HpNum, 5);
    EXPECT_TRUE(map->fullSprite->isVisible());
    EXPECT_FALSE(map->menuButtons[1]->isEnabled());
    EXPECT_FALSE(map->menuButtons[1]->isBright());
}

TEST_F(LivesRefillTest, TappingTheBagTwiceQuicklyGivesOneLife) {
    uiData::HpNum = 2;
    LayerMapScrollView* map = openMap();
    LayerHpBag* bag = openRefill(map);
    ASSERT_NE(bag, nullptr);
    tap(bagButton(bag));
    // Ten frames are about 0.17 s, well inside the 1.25 s the bag takes to open, so the second tap
    // meets a refill that is still on screen.
    frames(10);
    tap(bagButton(bag));
    seconds(4);
    EXPECT_EQ(uiData::HpNum, 3);
}

TEST_F(LivesRefillTest, EveryOpeningAsksForOneAdSoonAfterWhetherOrNotTheBagIsTaken) {
    uiData::HpNum = 3;
    // With three lives the map opens no refill itself. Its own first ad goes out during the next
    // second and is cleared from the record before the refill is opened.
    LayerMapScrollView* map = openMap();
    seconds(1);
    // Ad pacing follows the wall clock, which `seconds` alone does not carry far enough; without
    // this jump the map's ad could hold back the refill's.
    advanceSeconds(10);  // the wall clock: past the pacing of the map's own first ad
    HostBridge::recorder().clear();
    map->showAddHpBag();
    seconds(0.55);
    EXPECT_TRUE(adTags().empty());
    seconds(0.1);
    EXPECT_EQ(adTags(), std::vector<std::string>{"start"});
}

TEST_F(LivesRefillTest, ItsInformationButtonOpensTheInformationDialogOnTop) {
    uiData::HpNum = 3;
    LayerMapScrollView* map = openMap();
    LayerHpBag* bag = openRefill(map);
    ASSERT_NE(bag, nullptr);
    press(bag->rootNode, "Button_Ad");
    frames(1);
    LayerAdText* info = nullptr;
    // The dialog is a child of the refill, not of the map, so overlay() would not find it.
    for (const auto& child : bag->children()) {
        if (auto* found = dynamic_cast<LayerAdText*>(child.get())) info = found;
    }
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->localZOrder(), 9999);
    EXPECT_EQ(uiData::HpNum, 3);
}

class SettingsTest : public test::MapTest {
protected:
    LayerMapSet* openSettings() {
        LayerMapSet* settings = LayerMapSet::create();
        EXPECT_NE(settings, nullptr);
        if (!settings) return nullptr;
        scene->addChild(settings);
        // Covers the whole slide, which ends with the layer at x = -479.
        seconds(0.3);
        return settings;
    }
    static Button* button(LayerMapSet* settings, const char* name) {
        return dynamic_cast<Button*>(Layout::findChild(settings->rootNode, name));
    }
};

// The layer itself starts at x = 0 with its buttons beyond the right edge at 720. Sliding means
// moving the whole layer left by 479, which brings the buttons into view.
TEST_F(SettingsTest, ThePanelSlidesInFromTheRightEdge) {
    LayerMapSet* settings = LayerMapSet::create();
    ASSERT_NE(settings, nullptr);
    scene->addChild(settings);
    EXPECT_FLOAT_EQ(settings->position().x, 0);
    // The layout keeps its panel outside the screen until it slides in.
    EXPECT_GT(button(settings, "Button_Rate")->toWorld({0, 0}).x, 720);
    seconds(0.3);
    EXPECT_FLOAT_EQ(settings->position().x, -479);
    for (const char* name : {"Button_Close", "Button_Sound", "Button_Music", "Button_Rate"}) {
        Button* b = button(settings, name);
        ASSERT_NE(b, nullptr) << name;
        const Vec2 centre = b->toWorld({b->contentSize().width / 2, b->contentSize().height / 2});
        EXPECT_TRUE(centre.x > 0 && centre.x < 720) << name << " is on screen";
    }
}

TEST_F(SettingsTest, TheSwitchesShowTheirStateAndTheMusicSwitchSilencesAndRestoresTheMusic) {
    // Music starts off so that the first tap has to turn it on: the volume goes to 1 and back to 0
    // on the second tap. The effects are left on, as the open sound picture shows.
    MusicHelper::shared()->setm_bPlayMusic(false);
    LayerMapSet* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(button(settings, "Button_Music")->normalPicture(), "enginemain/btmusicclose.png");
    EXPECT_EQ(button(settings, "Button_Sound")->normalPicture(), "enginemain/btsoundopen.png");

    tap(button(settings, "Button_Music"));
    EXPECT_TRUE(MusicHelper::shared()->getm_bPlayMusic());
    EXPECT_EQ(button(settings, "Button_Music")->normalPicture(), "enginemain/btmusicopen.png");
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    tap(button(settings, "Button_Music"));
    EXPECT_FALSE(MusicHelper::shared()->getm_bPlayMusic());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);

    tap(button(settings, "Button_Sound"));
    EXPECT_FALSE(MusicHelper::shared()->getm_bPlayEffect());
    EXPECT_EQ(button(settings, "Button_Sound")->normalPicture(), "enginemain/btsoundclose.png");
    const size_t clicks = effects().size();
    tap(button(settings, "Button_Sound"));  // its own click is silent: effects were off when it began
    EXPECT_TRUE(MusicHelper::shared()->getm_bPlayEffect());
    EXPECT_EQ(effects().size(), clicks);
    EXPECT_FALSE(fileBytes(mainPath())) << "the settings save nothing";
}

TEST_F(SettingsTest, ATapBesideTheButtonsOrTheCloseButtonSlidesThePanelOut) {
    for (bool byClose : {false, true}) {
        SCOPED_TRACE(byClose);
        LayerMapSet* settings = openSettings();
        ASSERT_NE(settings, nullptr);
        // The panel removes itself at the end of the slide, and onScreen() is asked about it after
        // that.
        RefPtr<LayerMapSet> keep(settings);
        if (byClose) {
            tap(button(settings, "Button_Close"));
        } else {
            tapAt({100, 640});  // on the dimmed map
        }
        seconds(0.15);
        EXPECT_TRUE(onScreen(settings));
        // Halfway out the layer is moving back to the right, so its x is already above -479 while
        // it is still in the scene.
        EXPECT_GT(settings->position().x, -479);
        seconds(0.2);
        EXPECT_FALSE(onScreen(settings));
    }
}

TEST_F(SettingsTest, TheRatingScreenOpensOnThePanelWholeOnScreenAndItsRateButtonKeepsItOpen) {
    LayerMapSet* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    tap(button(settings, "Button_Rate"));
    LayerRate* rate = nullptr;
    for (const auto& child : settings->children()) {
        if (auto* found = dynamic_cast<LayerRate*>(child.get())) rate = found;
    }
    ASSERT_NE(rate, nullptr);
    // The rating screen is a child of the panel and moves with it. Its own x of 480 cancels the
    // panel's -479, which leaves its left edge at 1 on screen.
    EXPECT_FLOAT_EQ(rate->position().x, 480);
    EXPECT_NEAR(rate->toWorld({0, 0}).x, 1, 1e-3) << "the panel's slide is undone";
    seconds(0.5);
    press(rate->rootNode, "Button_2");
    frames(1);
    EXPECT_TRUE(onScreen(rate));
    EXPECT_TRUE(onScreen(settings)) << "a touch on the rating screen does not reach the panel";
    // A single recorded call also shows that opening the panel and the rating screen asked for no
    // ad.
    ASSERT_EQ(HostBridge::recorder().calls().size(), 1u);
    EXPECT_EQ(HostBridge::recorder().calls()[0].method, "rate");
}

}  // namespace
