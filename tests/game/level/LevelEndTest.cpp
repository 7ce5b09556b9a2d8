// The skill box that charges during a level and grants a booster, and the end
// of a level: the win banner and screen with the stars from the steps left,
// the fail screen, what each stores (read back from the save files).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ADs.h"
#include "HostBridge.h"
#include "LayerFail.h"
#include "LayerGood.h"
#include "LayerPauseGame.h"
#include "LayerWin.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Timeline.h"
#include "game/board/BoardFixture.h"
#include "support/TempDir.h"
#include "tools/uiRms.h"

namespace {

using test::Board;

// The value 6 is neither on the checkerboard nor in a goal of this file, so refilled cells never
// count towards a goal of 1 or 2.
constexpr std::array<int, 9> kRefill6 = test::kRefill6;

// Gives each test its own directory for save files and a recorder in place of the platform bridge,
// so that saves and ad requests can be checked without touching anything outside the test. The
// path, the bridge and uiData are process-wide state, which is why they are set up and put back
// around each test.
class LevelEndTest : public test::BoardTest {
protected:
    // The old writable path has to be read before it is replaced, since TearDown puts it back. The
    // recorder is one shared object, so it is cleared here; otherwise the ad requests of an
    // earlier test would show up in adTags.
    void SetUp() override {
        BoardTest::SetUp();
        passIntroOnOpen = false;
        savedWritable_ = engine::Files::instance().writablePath();
        engine::Files::instance().setWritablePath(saves_.path());
        HostBridge::recorder().clear();
        HostBridge::setCurrent(&HostBridge::recorder());
        ADs::getInstance()->reset();
    }
    // The base fixture is taken down first, while the recorder and the temporary save directory
    // are still in place. The path is put back before saves_ is destroyed with the fixture object.
    void TearDown() override {
        BoardTest::TearDown();
        HostBridge::setCurrent(nullptr);
        engine::Files::instance().setWritablePath(savedWritable_);
    }
    /// A level on a checkerboard of 1 and 3 with a pair of colour 2 at the top left.
    LayerZoppel* openLevel(std::vector<std::pair<int, int>> goals, int steps) {
        // On the checkerboard no two side-by-side cells are equal, so the two cells set to 2 form
        // the only pair. A tap on (0, 0) is therefore a valid move that clears exactly two of
        // colour 2.
        Board b = test::checkerBoard(1, 3);
        b[0][0] = b[0][1] = 2;
        start(b, std::move(goals), steps, kRefill6);
        frames(1);
        return layer;
    }
    // Looks at the direct children of the layer only and returns the first one of type T, or null
    // when there is none. The pointer is borrowed: the layer keeps the node.
    template <typename T>
    T* overlay() const {
        for (const auto& child : layer->children()) {
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        }
        return nullptr;
    }
    /// A tap on a HUD button as a finger would.
    void pressButton(engine::Node* button) { tapNode(button); }
    // Collects the first argument of each showFullAd call in the order of the calls. A call
    // without arguments still adds an empty entry, so the size of the list is the number of ads
    // asked for.
    std::vector<std::string> adTags() const {
        std::vector<std::string> out;
        for (const auto& call : HostBridge::recorder().calls())
            if (call.method == "showFullAd") out.push_back(call.args.empty() ? "" : call.args[0]);
        return out;
    }
    /// Runs frames until the HUD has been refreshed `n` times.
    void refreshUntil(int n) {
        while (layer->frameCount < n) frames(1);
    }

    test::TempDir saves_;
    std::string savedWritable_;
};

TEST_F(LevelEndTest, ALockedSkillBoxNeverShowsAndItsButtonStaysDimmed) {
    uiData::isBoxOpenInGame = false;
    openLevel({{1, 99}}, 20);
    // An unlocked box opens at refresh 310, so 400 refreshes are enough to show that a locked one
    // never does.
    refreshUntil(400);
    EXPECT_FALSE(layer->skillBar->isVisible());
    EXPECT_FALSE(layer->skillLabel->isVisible());
    EXPECT_FALSE(layer->boxNode->isVisible());
    // The charge begins at 62 and loses one every five refreshes when the box is unlocked. Here it
    // must still be untouched.
    EXPECT_EQ(layer->skillCharge, 62);
    engine::Button* box = layer->menuButtons[1];
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isBright());
}

// The charge of 62 falls by one every five refreshes, which gives 62 * 5 = 310 refreshes. Both
// ways of running time must reach the same counts.
TEST_F(LevelEndTest, TheSkillBoxOpensOnThe310thRefreshStepAndFastForwardAlike) {
    for (bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "frame by frame");
        uiData::isBoxOpenInGame = true;
        openLevel({{1, 99}}, 20);
        EXPECT_EQ(layer->skillBar->percent(), 0);
        EXPECT_FALSE(layer->menuButtons[1]->isVisible()) << "the button waits for the box";
        if (fastForward) {
            engine::Director::instance().advanceSeconds(5.0, true);
        } else {
            refreshUntil(300);
        }
        // Wherever it stands, the count matches the refreshes done.
        EXPECT_EQ(layer->skillCharge, 62 - layer->frameCount / 5);
        // One refresh short of the end, 309 / 5 is 61 in whole numbers, so a charge of 1 is left.
        // The bar stands at 61 of 62, which is 98.4 percent and is held as 98.
        refreshUntil(309);
        EXPECT_EQ(layer->skillCharge, 1);
        EXPECT_FALSE(layer->boxNode->isVisible());
        EXPECT_EQ(layer->skillBar->percent(), 98);
        refreshUntil(310);
        EXPECT_EQ(layer->skillCharge, 0);
        EXPECT_TRUE(layer->boxNode->isVisible());
        EXPECT_TRUE(layer->menuButtons[1]->isVisible());
        EXPECT_TRUE(layer->menuButtons[1]->isEnabled());
        EXPECT_FALSE(layer->skillBar->isVisible());
        EXPECT_FALSE(layer->skillLabel->isVisible());
        EXPECT_EQ(layer->boxTimeline->currentAnimation(), "open");
        // Forty frames are enough for the opening animation to end and hand over to the resting
        // one, which must keep playing.
        frames(40);
        EXPECT_EQ(layer->boxTimeline->currentAnimation(), "stand");
        EXPECT_TRUE(layer->boxTimeline->isPlaying());
    }
}

TEST_F(LevelEndTest, TheFirstTapOnTheBoxDrawsABoosterShowsItAndAsksForAnAdHalfASecondLater) {
    uiData::isBoxOpenInGame = true;
    openLevel({{1, 99}}, 20);
    refreshUntil(310);
    // The expected booster is found by drawing from the same seed in the order the box draws: kind
    // first, then count. Seeding again rewinds the generator, so the tap gets the same two
    // numbers. Any extra draw before the box makes its own would break the match.
    Tools::seedRandom(11);
    const int id = Tools::getRandomInt(5);
    // The draw gives 0 to 2, so adding one makes the count 1 to 3 and the box never grants
    // nothing.
    const int count = Tools::getRandomInt(3) + 1;
    Tools::seedRandom(11);
    pressButton(layer->menuButtons[1]);
    EXPECT_EQ(uiData::curBtToolID[0], id);
    EXPECT_EQ(uiData::curBtToolNum[0], count);
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 3);
    EXPECT_FALSE(layer->boxNode->isVisible());
    EXPECT_EQ(layer->menuButtons[1]->normalPicture(), "enginemain/tools_" + std::to_string(id) + ".png");
    EXPECT_EQ(layer->menuButtons[1]->disabledPicture(),
              "pictures/ui/buttons/tools_" + std::to_string(id) + "_disabled.png")
        << "used up, it still shows its booster";
    LayerGood* gift = overlay<LayerGood>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->goodKind, id);
    EXPECT_EQ(gift->goodNum, count);
    EXPECT_EQ(gift->localZOrder(), 9999);
    // At 60 frames a second the half second is 30 frames: nothing after 29, the request on the
    // next one.
    frames(29);
    EXPECT_TRUE(adTags().empty());
    frames(1);
    EXPECT_EQ(adTags(), (std::vector<std::string>{"customleft"})) << "even with the gift still open";

    // Closed, the next tap on the button arms the booster it gave.
    gift->removeFromParent();
    frames(1);
    // The same button now has a second role: with a booster in slot 0 it arms that booster instead
    // of drawing another, so the count must stay as it was.
    pressButton(layer->menuButtons[1]);
    EXPECT_TRUE(layer->isInBtTool);
    EXPECT_EQ(layer->curBtToolSlot, 0);
    EXPECT_EQ(layer->curBtToolType, id);
    EXPECT_EQ(uiData::curBtToolNum[0], count) << "the box gives once";
}

TEST_F(LevelEndTest, AWinPlaysTheBannerThenOpensTheWinScreenWithTheStarsOfTheStepsLeft) {
    struct Case {
        int stepsLeft, stars;
    };
    // The cases sit on both sides of each limit: 6 steps left still earn three stars and 5 earn
    // two, 3 still earn two and 2 earn one. A win with no step left keeps one star.
    for (const Case& c : {Case{7, 3}, Case{6, 3}, Case{5, 2}, Case{3, 2}, Case{2, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.stepsLeft);
        // The static tables outlive a level, so each case clears them and then points instance at
        // the fixture's data again before the level opens.
        uiData::resetStaticData();
        uiData::instance = &data;
        uiData::curMapID = 9;
        audio.clearCalls();
        // The winning tap costs one step itself, so the level starts with one more than the case
        // wants left.
        openLevel({{2, 2}}, c.stepsLeft + 1);
        tap(0, 0);  // the last goal with one step
        settle();
        // A settled board is not yet a decided level: the turn loop looks on the following frame,
        // so this extra frame is needed before isGameOver can be true.
        frames(1);
        ASSERT_TRUE(layer->isGameOver);
        EXPECT_EQ(played("soundpop/win_happy.ogg"), 1);
        EXPECT_EQ(layer->headTimeline->currentAnimation(), "win");
        EXPECT_TRUE(layer->winAniNode->isVisible());
        EXPECT_EQ(overlay<LayerWin>(), nullptr) << "the banner first";
        frames(120);
        EXPECT_FALSE(layer->winAniNode->isVisible());
        LayerWin* win = overlay<LayerWin>();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->shownStars, c.stars);

        // Clearing the tables before reading makes sure that the stars and the unlocked map come
        // from the save files and not from values still in memory.
        uiData::resetStaticData();
        uiRms::readRMS();
        uiRms::readVersion2RMS();
        EXPECT_EQ(uiData::getMapStar(9), c.stars);
        // Winning map 9 must also have opened the one after it.
        EXPECT_TRUE(uiData::checkMap(10));
        uiData::instance = &data;
    }
}

TEST_F(LevelEndTest, TheStepAlarmNeverLiesAcrossTheWinBanner) {
    // An alarm that would stay for ten seconds: only the banner can take it off.
    test::TempDir res;
    const std::string alarm =
        R"({"root": {"type": "Node", "children": [{"type": "Node", "name": "mark"}]},
            "timeline": {"tracks": [{"node": "mark", "property": "event",
                                     "keys": [{"frame": 600, "value": "removeself"}]}]}})";
    res.write("Node_move_step_10.csb", alarm);
    res.write("Node_move_step_5.csb", alarm);
    // Placed in front, these two files are found before the game's own alarm layouts of the same
    // names.
    engine::Files::instance().addSearchPathFront(res.path());
    // Recognises an alarm by the layout file its node was made from; rfind with position 0 matches
    // only at the start of the name. An alarm that is still a child but hidden does not count as
    // shown.
    const auto alarmShown = [this] {
        for (const auto& child : layer->children())
            if (engine::Layout::fileOf(child.get()).rfind("Node_move_step_", 0) == 0 && child->isVisible())
                return true;
        return false;
    };
    struct Case {
        const char* what;
        int stepsLeft;
        bool goodsGoal;  // the last goal is met when the goods leave at the bottom, after the tap
    };
    const Case cases[] = {
        {"the tap meets the last goal, 10 left", 10, false},
        {"the tap meets the last goal, 5 left", 5, false},
        {"the goods leave after the tap, 10 left", 10, true},
        {"the goods leave after the tap, 5 left", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uiData::resetStaticData();
        uiData::instance = &data;
        Board b = test::checkerBoard(1, 3);
        // The pair lies in the bottom row with the goods right above its left cell. The tap clears
        // the pair, the goods drop into row 8 and leave there, so a goods goal is met only after
        // the fall, while a colour goal is met by the tap.
        b[8][0] = b[8][1] = 2;
        b[7][0] = ELEMENT_GOODS;
        start(b, {{c.goodsGoal ? ELEMENT_GOODS : 2, c.goodsGoal ? 1 : 2}}, c.stepsLeft + 1, kRefill6);
        frames(1);
        tap(8, 0);
        ASSERT_EQ(uiData::curTaskMoveSteps, c.stepsLeft);
        // Decided by the tap itself, the level shows no alarm at all; otherwise it shows until the banner.
        EXPECT_EQ(alarmShown(), c.goodsGoal);
        settle();
        frames(1);
        ASSERT_TRUE(layer->isGameOver);
        ASSERT_TRUE(layer->winAniNode->isVisible());
        EXPECT_FALSE(alarmShown());
        frames(120);
        EXPECT_NE(overlay<LayerWin>(), nullptr) << "the win screen comes at its time";
        EXPECT_FALSE(alarmShown());
        // Drops the finished level with its win screen, so that the next case starts from a fresh
        // director.
        engine::Director::instance().reset();
    }
}

TEST_F(LevelEndTest, AFailOpensTheFailScreenInTheSameFrameTakesALifeAndSavesIt) {
    uiData::HpNum = 3;
    // One step can never meet a goal of 99, so the single tap is sure to fail the level.
    openLevel({{1, 99}}, 1);
    tap(0, 0);
    settle();
    EXPECT_EQ(overlay<LayerFail>(), nullptr);
    frames(1);
    ASSERT_TRUE(layer->isGameOver);
    ASSERT_NE(overlay<LayerFail>(), nullptr);
    EXPECT_EQ(layer->headTimeline->currentAnimation(), "fail");
    EXPECT_EQ(uiData::HpNum, 2);
    // With the tables cleared, the count of 2 can only come back from the save file.
    uiData::resetStaticData();
    uiRms::readRMS();
    EXPECT_EQ(uiData::HpNum, 2);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
    uiData::instance = &data;
}

TEST_F(LevelEndTest, ADecidedLevelOpensNoPause) {
    struct Case {
        const char* moment;
        std::vector<std::pair<int, int>> goals;
        int steps;
        int framesAfterTap;  // -1: until the board has settled, then one more frame
        bool pauseOpens;
    };
    const Case cases[] = {
        {"still playing, a step left", {{1, 99}}, 2, -1, true},
        {"the last step used, the board still falling", {{1, 99}}, 1, 2, false},
        {"the win banner playing", {{2, 2}}, 5, -1, false},
        {"the fail screen open", {{1, 99}}, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        uiData::resetStaticData();
        uiData::instance = &data;
        openLevel(c.goals, c.steps);
        tap(0, 0);
        if (c.framesAfterTap < 0) {
            settle();
            frames(1);
        } else {
            frames(c.framesAfterTap);
            // The case is only worth checking while the level is still undecided: no step is left
            // but the fail has not been declared, and pause must be refused already.
            ASSERT_FALSE(layer->isGameOver);
        }
        // The pause button's own handler, as a finger on it would call it (the
        // fail screen swallows a real tap).
        layer->menuItemsCallback(layer->menuButtons[0], static_cast<int>(engine::ButtonEvent::Began));
        // Both halves of a press are sent, so the handler sees the same pair of events as from a
        // real tap.
        layer->menuItemsCallback(layer->menuButtons[0], static_cast<int>(engine::ButtonEvent::Ended));
        EXPECT_EQ(overlay<LayerPauseGame>() != nullptr, c.pauseOpens);
    }
}

}  // namespace
