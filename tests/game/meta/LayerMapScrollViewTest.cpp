/*
 * Drives the level map through simulated frames and checks what it shows, which overlays, ads and
 * sounds it asks for, and what reaches the save files. A test sets the static player data first,
 * because what a freshly opened map shows depends on it, then steps time to just before and just
 * after a deadline to pin the moment something happens. The player data, the pending level entry
 * and the first-ad flag are static, so they outlive a map: a second openMap() in the same test
 * shows what the first one stored or still owes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LayerHpBag.h"
#include "LayerLevelRequst.h"
#include "LayerMapScrollView.h"
#include "LayerMapSet.h"
#include "LayerWin.h"
#include "engine/core/Events.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/ScrollView.h"
#include "game/meta/MapFixture.h"
#include "tools/uiLives.h"
#include "tools/uiRms.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {

class MapScreenTest : public test::MapTest {
protected:
    // Looks at direct children only; a particle system nested deeper in the item would not count.
    static bool hasSparkle(Node* item) {
        for (const auto& child : item->children()) {
            if (dynamic_cast<ParticleSystem*>(child.get())) return true;
        }
        return false;
    }
    /// The open mark of a level as the second save file holds it (-1 without the file).
    int savedOpenMark(int levelIndex) {
        // A level's record is 12 bytes with the open mark at byte 8, low byte first: level index 6
        // is read from 6 * 12 + 8 = 80 to 83. The index must lie inside the file, as nothing here
        // checks the size.
        const auto bytes = fileBytes(v2Path());
        if (!bytes) return -1;
        const size_t at = static_cast<size_t>(levelIndex) * 12 + 8;
        return (*bytes)[at] | (*bytes)[at + 1] << 8 | (*bytes)[at + 2] << 16 | (*bytes)[at + 3] << 24;
    }
};

TEST_F(MapScreenTest, AFreshPlayerSeesOnlyLevelOneOpenWithTheMarkerOnItAndOneAdPerRun) {
    LayerMapScrollView* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->levelButtons.size(), 200u);
    EXPECT_TRUE(looksOpen(map, 0));
    for (int i = 1; i < 200; ++i) ASSERT_FALSE(looksOpen(map, i)) << "level " << i + 1;
    EXPECT_EQ(map->markerLevel(), 0);
    EXPECT_EQ(map->levelEffectBack->parent(), map->levelItem(0));
    EXPECT_FALSE(hasSparkle(map->levelItem(0)));
    auto* number = dynamic_cast<AtlasLabel*>(Layout::findChild(map->levelItem(199), "AtlasLabel_Lv"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), "200");
    EXPECT_FALSE(number->isVisible());

    // The two steps bracket the request: nothing at 0.45 s, one ad by 0.55 s.
    seconds(0.45);
    EXPECT_TRUE(adTags().empty());
    seconds(0.1);
    EXPECT_EQ(adTags(), std::vector<std::string>{"custom"});

    // Built again later in the same run (long after the ads' pacing): no second ad.
    advanceSeconds(60);
    // The tag list keeps the whole history, so a second request would show up as a second "custom"
    // entry.
    openMap();
    seconds(2);
    EXPECT_EQ(adTags(), std::vector<std::string>{"custom"});
}

TEST_F(MapScreenTest, ANewlyOpenedLevelOpensOnceWithTheMarkerMovingOntoItAndItsMarkSaved) {
    openLevelsUpTo(5);
    uiData::mapV2Info[6] = 1;  // level 7 opened by a win; its animation is owed
    uiData::mapV2OpenAni[6] = 0;
    LayerMapScrollView* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->markerLevel(), 5);
    EXPECT_TRUE(hasSparkle(map->levelItem(5)));
    EXPECT_TRUE(looksOpen(map, 5));
    EXPECT_FALSE(looksOpen(map, 6)) << "the level about to open shows locked";

    seconds(0.75);
    EXPECT_EQ(map->markerLevel(), 5);
    seconds(0.1);  // 0.85 s: the back marker is in the new item, the marker on its way
    EXPECT_EQ(map->levelEffectBack->parent(), map->levelItem(6));
    // markerLevel() is -1 while the marker is between two items.
    EXPECT_EQ(map->markerLevel(), -1);
    seconds(0.4);  // 1.25 s
    EXPECT_FALSE(looksOpen(map, 6));
    EXPECT_EQ(savedOpenMark(6), -1) << "nothing saved yet";
    seconds(0.1);  // 1.35 s: there, open, saved
    EXPECT_EQ(map->markerLevel(), 6);
    EXPECT_TRUE(looksOpen(map, 6));
    EXPECT_EQ(uiData::mapV2OpenAni[6], 1);
    EXPECT_EQ(savedOpenMark(6), 1);
    // The pending opening delays the first ad: a map with nothing to open has asked by 0.55 s,
    // this one is still silent at 1.35 s.
    EXPECT_TRUE(adTags().empty());
    seconds(0.5);  // 1.85 s: the map has settled
    EXPECT_EQ(adTags(), std::vector<std::string>{"custom"});

    // The next map shows it open at once and owes nothing.
    LayerMapScrollView* again = openMap();
    EXPECT_EQ(again->markerLevel(), 6);
    EXPECT_TRUE(looksOpen(again, 6));
    EXPECT_FALSE(hasSparkle(again->levelItem(5)));
}

TEST_F(MapScreenTest, LeavingTheMapBeforeTheLevelOpensOwesTheAnimationAgain) {
    openLevelsUpTo(1);
    uiData::mapV2Info[2] = 1;
    uiData::mapV2OpenAni[2] = 0;
    openMap();
    // One second falls inside the marker's flight, after it has left the old item and before it
    // lands, so the open mark is still 0 when the map is replaced.
    seconds(1.0);
    LayerMapScrollView* again = openMap();
    EXPECT_EQ(again->markerLevel(), 1);
    EXPECT_FALSE(looksOpen(again, 2));
    EXPECT_EQ(uiData::mapV2OpenAni[2], 0);
}

// Lives are checked before the pending entry. With none left the request is kept rather than
// dropped, and the next map that finds a life uses it up.
TEST_F(MapScreenTest, WithNoLivesTheRefillOpensInsteadOfThePendingLevelEntryWhichWaits) {
    uiData::HpNum = 0;
    ScreenFlow::setLevelEntryPending(true);
    LayerMapScrollView* map = openMap();
    seconds(0.6);
    auto* bag = overlay<LayerHpBag>(map);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->localZOrder(), 9999);
    EXPECT_EQ(overlay<LayerLevelRequst>(map), nullptr);
    EXPECT_TRUE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(LayerMapScrollView::showFirtAd);

    // With a life again the next map opens the entry of the level in play.
    uiData::HpNum = 1;
    uiData::curMapID = 0;
    LayerMapScrollView* next = openMap();
    seconds(0.6);
    auto* entry = overlay<LayerLevelRequst>(next);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->levelIndex, 0);
    EXPECT_FALSE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(LayerMapScrollView::showFirtAd) << "the entry came first; the first ad still waits";
}

// Index 420 lies beyond the 200 levels but still fits the saved table. The marker has to settle on
// index 1, the newest real level, and the map's timed steps must still run.
TEST_F(MapScreenTest, AnOpenMarkPastTheLastLevelInTheSaveStillLetsTheMapOpenItsRefill) {
    uiData::mapV2Info[1] = 1;
    uiData::mapV2OpenAni[1] = 1;
    uiData::mapV2Info[420] = 1;  // a damaged save
    ASSERT_TRUE(uiRms::writeVersion2RMS());
    // Memory is cleared and filled again from the file, so the map works on the mark as it was
    // saved. The lives are set afterwards because this would overwrite them.
    uiData::resetStaticData();
    uiData::loadPlayerData();
    uiData::HpNum = 0;
    LayerMapScrollView* map = openMap();
    EXPECT_EQ(map->markerLevel(), 1);
    seconds(0.6);
    EXPECT_NE(overlay<LayerHpBag>(map), nullptr);
}

TEST_F(MapScreenTest, TheWinsNextButtonLeadsToAMapThatOpensTheNewLevelAndThenItsEntry) {
    uiData::curMapID = 0;
    LayerWin* win = LayerWin::create(3, 0);  // level 1 won: level 2 opens, its animation owed
    ASSERT_NE(win, nullptr);
    scene->addChild(win);
    seconds(0.6);
    tap(win->menuButtons[1].get());
    // At 60 frames a second 180 frames are 3 s; the extra 0.1 s lets the map scene take over.
    seconds(0.5 + 3.0 + 0.1);  // the cross-fade, then the loading screen's 180 frames
    auto* map = dynamic_cast<LayerMapScrollView*>(director().runningScene()->children().front().get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(uiData::curMapID, 1);
    EXPECT_TRUE(ScreenFlow::levelEntryPending());
    EXPECT_EQ(map->markerLevel(), 0);
    EXPECT_FALSE(looksOpen(map, 1));
    // Stepping frame by frame finds the moment the level opens, which the 0.45 s and 0.1 s steps
    // below are measured from. The limit of 120 frames, 2 s, ends the loop if it never opens.
    for (int i = 0; i < 120 && !looksOpen(map, 1); ++i) frames(1);
    ASSERT_TRUE(looksOpen(map, 1));
    seconds(0.45);
    EXPECT_EQ(overlay<LayerLevelRequst>(map), nullptr) << "the entry waits until the map has settled";
    seconds(0.1);
    auto* entry = overlay<LayerLevelRequst>(map);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->levelIndex, 1);
    EXPECT_FALSE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(LayerMapScrollView::showFirtAd) << "the first ad still waits for a map with nothing to do";
}

// The offset is 640 minus the item's height in the container, kept between -16640 and 0. The
// height is the item's y plus 3200 with the fraction cut off: 100.7 gives 3300, so 640 - 3300 =
// -2660. At 14500 the sum would be -17060, which stops at -16640.
TEST_F(MapScreenTest, TheScrollMemoryBringsATappedLevelToTheMiddleOfTheScreenNextTime) {
    LayerMapScrollView* map = openMap();
    struct Case {
        float itemY;
        int stored;
    };
    const std::vector<Case> cases = {
        {0.0f, -2560},       // 3200 in the container
        {-2700.0f, 0},       // 500: the bottom of the map already shows it
        {-2560.0f, 0},       // 640: exactly the middle of the first screen
        {-2559.5f, 0},       // 640.5 is cut to 640
        {100.7f, -2660},     // 3300.7 is cut to 3300
        {14080.0f, -16640},  // 17280: the top of the map
        {14500.0f, -16640},  // higher still: never past the top
    };
    Node* item = map->levelItem(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemY);
        item->setPosition(item->position().x, c.itemY);
        map->showLayerLevelReques(0);
        EXPECT_EQ(uiData::innerPosY, c.stored);
        EXPECT_EQ(uiData::innerPosX, 0);
        // Reading the files back replaces the values in memory, so the second check sees what was
        // written and not what the call left behind.
        readSaveFilesBack();
        EXPECT_EQ(uiData::innerPosY, c.stored) << "saved";
    }
}

// The limits hold on opening too, so a stored offset that is out of range moves to the nearer end:
// -99999 becomes -16640 and 5000 becomes 0.
TEST_F(MapScreenTest, TheMapReopensAtTheRememberedOffsetAndNeverOutsideItsBounds) {
    for (const auto& [stored, shown] : std::vector<std::pair<int, float>>{
             {-2560, -2560.0f}, {0, 0.0f}, {-16640, -16640.0f}, {-99999, -16640.0f}, {5000, 0.0f}}) {
        SCOPED_TRACE(stored);
        uiData::innerPosY = stored;
        LayerMapScrollView* map = openMap();
        EXPECT_FLOAT_EQ(map->mapInner->position().y, shown);
    }
}

TEST_F(MapScreenTest, TappingALevelOpensItsEntryAndRemembersWhereItIs) {
    openLevelsUpTo(2);
    LayerMapScrollView* map = openMap();
    seconds(0.6);
    tap(levelButton(map, 3));  // locked: nothing
    frames(1);
    EXPECT_EQ(overlay<LayerLevelRequst>(map), nullptr);
    tap(levelButton(map, 2));
    frames(1);
    auto* entry = overlay<LayerLevelRequst>(map);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->levelIndex, 2);
    // Same rule as for the scroll memory, worked out from where the layout really puts the item.
    const int d = static_cast<int>(map->levelItem(2)->position().y + 3200);
    EXPECT_EQ(uiData::innerPosY, d > 640 ? 640 - d : 0);
    // One click for two taps: the locked level made no sound.
    EXPECT_EQ(effects(), std::vector<std::string>{"soundpop/click.mp3"});
}

TEST_F(MapScreenTest, TheLifeTickRestartsTheCountdownAndAddsALifeOnlyBelowFull) {
    for (const auto& [lives, after] : std::vector<std::pair<int, int>>{{5, 5}, {4, 5}, {0, 1}}) {
        SCOPED_TRACE(lives);
        uiData::HpNum = lives;
        uiData::onLineSecond = 300;
        // The old number of lives is on disk before the tick. When 4 is read back as 5, the tick
        // itself must have saved it.
        uiRms::writeRMS();
        openMap();
        uiData::onLineSecond = 0;
        frames(1);
        EXPECT_EQ(uiData::HpNum, after);
        EXPECT_EQ(uiData::onLineSecond.load(), 300);
        readSaveFilesBack();
        EXPECT_EQ(uiData::HpNum, after) << "saved";
        EXPECT_EQ(uiData::onLineSecond.load(), 300);
    }
}

// The label shows whole minutes and the remaining seconds, two digits each: 65 is 1 * 60 + 5, so
// "01/05". At five lives the full sign takes the label's place.
TEST_F(MapScreenTest, TheCountdownShowsMinutesAndSecondsAndFullLivesDimTheLivesButton) {
    uiData::HpNum = 3;
    LayerMapScrollView* map = openMap();
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
             {300, "05/00"}, {65, "01/05"}, {9, "00/09"}, {1, "00/01"}}) {
        uiData::onLineSecond = seconds;
        frames(1);
        EXPECT_EQ(map->timeLabel->text(), text);
    }
    EXPECT_EQ(map->hpLabel->text(), "3");
    EXPECT_TRUE(map->timeLabel->isVisible());
    EXPECT_FALSE(map->fullSprite->isVisible());
    EXPECT_TRUE(map->menuButtons[1]->isEnabled());
    EXPECT_TRUE(map->menuButtons[1]->isBright());

    uiData::HpNum = 5;
    frames(1);
    EXPECT_EQ(map->hpLabel->text(), "5");
    EXPECT_FALSE(map->timeLabel->isVisible());
    EXPECT_TRUE(map->fullSprite->isVisible());
    EXPECT_FALSE(map->menuButtons[1]->isEnabled());
    EXPECT_FALSE(map->menuButtons[1]->isBright());
    tap(map->menuButtons[1].get());
    frames(1);
    EXPECT_EQ(overlay<LayerHpBag>(map), nullptr) << "a dimmed lives button takes no touch";
}

// The limit of five is checked when a heart lands, not when it takes off. Both hearts start at 4
// lives; the first makes 5, and the second, 6 frames or 0.1 s behind, finds the lives full and
// adds neither life nor sound.
TEST_F(MapScreenTest, TwoHeartFlightsAtFourLivesGiveOneLifeWhenTheFirstLands) {
    uiData::HpNum = 4;
    LayerMapScrollView* map = openMap();
    const auto lifeSounds = [this] {
        const std::vector<std::string> played = effects();
        return std::count(played.begin(), played.end(), "soundpop/addhp.ogg");
    };
    map->addHpAction({360, 640});
    frames(6);
    map->addHpAction({360, 640});
    seconds(0.6);
    EXPECT_EQ(uiData::HpNum, 4) << "the first heart is still flying";
    EXPECT_EQ(lifeSounds(), 0);
    seconds(0.15);  // 0.85 s
    EXPECT_EQ(uiData::HpNum, 5);
    EXPECT_EQ(lifeSounds(), 1) << "the life given is heard";
    seconds(0.5);
    EXPECT_EQ(uiData::HpNum, 5) << "the second landed on full lives";
    EXPECT_EQ(lifeSounds(), 1) << "and gave nothing to hear";
    readSaveFilesBack();
    EXPECT_EQ(uiData::HpNum, 5);
    frames(1);
    EXPECT_TRUE(map->fullSprite->isVisible());
}

TEST_F(MapScreenTest, TheBackKeySavesTheExitTimeAndThenAsksTheHostToQuit) {
    setNow(2026, 3, 1, 18, 30, 15);
    openMap();
    // Drops calls recorded while the map opened, so that the count below covers the keys alone.
    HostBridge::recorder().clear();
    director().events().dispatchKey(KeyCode::Back + 1, true);
    director().events().dispatchKey(KeyCode::Back + 1, false);
    EXPECT_TRUE(HostBridge::recorder().calls().empty()) << "other keys do nothing";
    director().events().dispatchKey(KeyCode::Back, true);
    director().events().dispatchKey(KeyCode::Back, false);
    ASSERT_EQ(HostBridge::recorder().calls().size(), 1u);
    EXPECT_EQ(HostBridge::recorder().calls()[0].method, "onQuit");
    readSaveFilesBack();
    EXPECT_EQ(uiData::lastAllDays, uiTools::GetAbsDays({2026, 3, 1, 0, 0, 0}));
    // The time of day is stored in seconds: 18:30:15 is 1110 minutes, 66600 s, plus 15, so 66615.
    // The day goes into its own field as a day count.
    EXPECT_EQ(uiData::lastSecs, (18 * 60 + 30) * 60 + 15);
}

TEST_F(MapScreenTest, TheTopButtonsOpenTheSettingsAndTheLivesRefill) {
    uiData::HpNum = 2;
    LayerMapScrollView* map = openMap();
    seconds(0.6);
    tap(map->menuButtons[0].get());
    frames(1);
    ASSERT_NE(overlay<LayerMapSet>(map), nullptr);
    // The settings have to go first: while they are up, a tap beside their buttons slides them
    // out.
    overlay<LayerMapSet>(map)->removeFromParent();
    tap(map->menuButtons[1].get());
    frames(1);
    auto* bag = overlay<LayerHpBag>(map);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->localZOrder(), 9999);
}

}  // namespace
