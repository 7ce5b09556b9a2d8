/*
 * Opens the level entry screen over a map scene and checks what it shows, what it puts into the
 * shared uiData tables and what it saves. The tests take a zero-based level index, add the screen
 * to the scene and let its opening effect finish. Then they press buttons by their layout names
 * and run time on before looking at the result. Because uiData is static and keeps its values
 * between screens, flags and booster slots are set before the screen is created. The save file,
 * the recorded ads, the log and the running scene show the effects outside the screen itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerAdText.h"
#include "LayerLevelRequst.h"
#include "LayerLoading.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "game/meta/MapFixture.h"
#include "tools/Tools.h"

using namespace engine;

namespace {

// Test levels 1 to 4 with one, two, three and four goals (level 3 has an
// empty third slot with a count, level 4 a lock goal); level 5 is cut short.
class LevelEntryTest : public test::MapTest {
protected:
    // The fixture maps go to the front of the search path, so they are found before the game's
    // levels of the same name. The layout cache is emptied so that nothing loaded under the
    // earlier search order is used again.
    void SetUp() override {
        MapTest::SetUp();
        Files::instance().addSearchPathFront(std::string(ZOPPEL_TEST_DIR) + "/fixtures/entry/");
        Layout::clearCache();
    }

    // The index counts from zero, so index 4 reads MapData_5.json. The scene holds the screen
    // after addChild; the returned pointer is borrowed and may dangle once the screen has been
    // removed. A failed creation is reported and returned as null, since the ASSERT macros cannot
    // be used in a function that returns a value.
    LayerLevelRequst* openEntry(int levelIndex) {
        LayerLevelRequst* entry = LayerLevelRequst::create(levelIndex);
        EXPECT_NE(entry, nullptr);
        if (!entry) return nullptr;
        scene->addChild(entry);
        seconds(0.5);  // its opening effect
        return entry;
    }
    // Searches below Node_ui_task only, so a node of the same name elsewhere in the layout cannot
    // be picked up by mistake.
    static Node* goal(LayerLevelRequst* entry, const std::string& name) {
        return Layout::findChild(Layout::findChild(entry->rootNode, "Node_ui_task"), name);
    }
};

TEST_F(LevelEntryTest, TheRewardBoxSwitchesOnFromLevelEightAndTheSkillBoxFromLevelFifteenForGood) {
    struct Case {
        int levelIndex;
        bool box, skillBox;
    };
    // Index 7 is level eight and index 14 is level fifteen; 6 and 13 are the last levels before
    // each switch.
    for (const Case& c :
         std::vector<Case>{{6, false, false}, {7, true, false}, {13, true, false}, {14, true, true}}) {
        SCOPED_TRACE(c.levelIndex);
        uiData::isBoxOpen = uiData::isBoxOpenInGame = false;
        // Without the file of the previous case, a file found afterwards must have been written by
        // this entry.
        std::remove(mainPath().c_str());
        LayerLevelRequst* entry = openEntry(c.levelIndex);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(uiData::isBoxOpen, c.box);
        EXPECT_EQ(uiData::isBoxOpenInGame, c.skillBox);
        EXPECT_EQ(entry->boxNode->isVisible(), c.box);
        EXPECT_EQ(entry->boxButton->isVisible(), c.box);
        EXPECT_EQ(entry->boxCover->isVisible(), !c.box);
        if (!c.box) {
            EXPECT_FALSE(fileBytes(mainPath())) << "nothing switched on, nothing saved";
        } else {
            // Loads the flags from disk again, which shows that the switch was saved and not only
            // set in memory.
            readSaveFilesBack();
            EXPECT_EQ(uiData::isBoxOpen, c.box);
            EXPECT_EQ(uiData::isBoxOpenInGame, c.skillBox);
        }
        entry->removeFromParent();
    }
    // Switched on, the box stays on for every level.
    LayerLevelRequst* first = openEntry(0);
    // Index 0 is far below the limit, so the box can only be visible because the flag set by the
    // last case is still on.
    EXPECT_TRUE(first->boxNode->isVisible());
    EXPECT_FALSE(first->boxCover->isVisible());
}

TEST_F(LevelEntryTest, OneOrThreeGoalsShiftTheRowToStayCentredAndEmptySlotsAreHidden) {
    // The count is compared for hidden slots too, as the label keeps its text: the empty third
    // slot of level 3 still holds 9. The picture is compared only when the slot is shown.
    struct Slot {
        bool shown;
        std::string picture;
        std::string count;
    };
    struct Case {
        int levelIndex;
        float shift;
        std::vector<Slot> slots;
    };
    const std::string e = "elements2/";
    const std::vector<Case> cases = {
        {0, 60, {{true, e + "element_ID_1.png", "15"}, {false, "", "0"}, {false, "", "0"}, {false, "", "0"}}},
        {1,
         0,
         {{true, e + "element_ID_1.png", "10"},
          {true, e + "element_ID_2.png", "12"},
          {false, "", "0"},
          {false, "", "0"}}},
        {2,
         60,
         {{true, e + "element_ID_1.png", "5"},
          {true, e + "element_Add_ID_1.png", "6"},
          {false, "", "9"},
          {true, e + "element_ID_17.png", "4"}}},
        {3,
         0,
         {{true, e + "element_ID_1.png", "5"},
          {true, e + "element_ID_2.png", "6"},
          {true, e + "element_Add_ID_2.png", "3"},
          {true, e + "element_ID_16.png", "8"}}},
    };
    // Slots 1 and 2 stand left and right of the middle, 3 and 4 further out. A single goal in slot
    // 1 moves from -60 to 0 with the shift of 60. With slots 1 to 3 in use the same shift gives 0,
    // 120 and -120, again centred. An even row of two or four needs none.
    const float layoutX[4] = {-60, 60, -180, 180};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        LayerLevelRequst* entry = openEntry(c.levelIndex);
        ASSERT_NE(entry, nullptr);
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            auto* picture = dynamic_cast<Sprite*>(goal(entry, "Sprite_Task_" + std::to_string(k + 1)));
            auto* count = dynamic_cast<AtlasLabel*>(goal(entry, "AtlasLabel_task_" + std::to_string(k + 1)));
            ASSERT_TRUE(picture && count);
            // The shift applies to every slot, hidden ones included, and moves picture and count
            // together.
            EXPECT_FLOAT_EQ(picture->position().x, layoutX[k] + c.shift);
            EXPECT_FLOAT_EQ(count->position().x, layoutX[k] + c.shift);
            EXPECT_EQ(picture->isVisible(), c.slots[k].shown);
            EXPECT_EQ(count->isVisible(), c.slots[k].shown);
            EXPECT_EQ(count->text(), c.slots[k].count);
            if (c.slots[k].shown) {
                EXPECT_EQ(picture->picture(), c.slots[k].picture);
            }
        }
        EXPECT_EQ(uiData::curMapID, c.levelIndex);
        EXPECT_EQ(uiData::curTaskMoveSteps, 20) << "the level file is loaded";
        entry->removeFromParent();
    }
}

TEST_F(LevelEntryTest, OpeningEmptiesTheBoosterSlotsAndPlayingWithoutTheBoxLeavesThemEmpty) {
    // Filled with 2 beforehand, so the -1 found later must come from opening the screen. In these
    // slots -1 means no booster, which differs from 0, a booster that is used up.
    for (int& n : uiData::curBtToolNum) n = 2;
    uiData::HpNum = 0;
    LayerLevelRequst* entry = openEntry(1);
    ASSERT_NE(entry, nullptr);
    for (int n : uiData::curBtToolNum) EXPECT_EQ(n, -1);
    press(entry->rootNode, "Button_Play");
    frames(1);
    // Playing replaces the running scene, so the loading layer is looked up in the director's
    // current scene and not in the fixture's own.
    auto* loading = dynamic_cast<LayerLoading*>(director().runningScene()->children().front().get());
    ASSERT_NE(loading, nullptr) << "playing with no lives is allowed";
    EXPECT_EQ(loading->loadTarget, ScreenFlow::LOAD_LEVEL);
    EXPECT_EQ(uiData::curMapID, 1);
    EXPECT_EQ(uiData::curDifficut, 0);
    EXPECT_EQ(uiData::HpNum, 0) << "starting a level takes no life";
    EXPECT_FALSE(fileBytes(mainPath())) << "nothing is saved";
    for (int n : uiData::curBtToolNum) EXPECT_EQ(n, -1);
}

TEST_F(LevelEntryTest, ALevelFileThatDoesNotLoadLeavesPlayDimmedAndStartsNothing) {
    struct Case {
        const char* what;
        int levelIndex;
        std::string file;
    };
    const Case cases[] = {
        {"a broken file", 4, "map/MapData_5.json"},
        {"a missing file", 250, "map/MapData_251.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables hold the level entered before.
        openEntry(1)->removeFromParent();
        // Makes sure that a good level really is in the tables; otherwise the check for leftover
        // goals below would prove nothing.
        ASSERT_EQ(uiData::curTaskMoveSteps, 20);
        // Capturing starts after the good entry has been opened, so the message found must belong
        // to the level that failed.
        LogCapture log;
        LayerLevelRequst* entry = openEntry(c.levelIndex);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->levelLoaded);
        EXPECT_TRUE(log.contains("level entry: " + c.file + " did not load"));
        auto* play = dynamic_cast<Button*>(Layout::findChild(entry->rootNode, "Button_Play"));
        ASSERT_NE(play, nullptr);
        EXPECT_FALSE(play->isEnabled());
        EXPECT_FALSE(play->isBright());
        EXPECT_FALSE(Layout::findChild(entry->rootNode, "Node_ui_task")->isVisible())
            << "no goals of the level before";
        press(entry->rootNode, "Button_Play");
        // The button is disabled, so the press alone does not show what the handler would do.
        // Calling it directly checks that it refuses to start a level by itself.
        entry->menuPlayCallback(play, static_cast<int>(ButtonEvent::Ended));
        frames(2);
        EXPECT_EQ(director().runningScene(), scene) << "no level started";
        EXPECT_TRUE(onScreen(entry));
        // The close button still takes the player back.
        press(entry->rootNode, "Button_Close");
        seconds(0.4);
        EXPECT_FALSE(onScreen(entry));
    }
}

TEST_F(LevelEntryTest, TheOpenedBoxGrantsOneRandomBoosterForTheComingLevelOnceAndAnAdFollows) {
    uiData::isBoxOpen = true;
    // Draws kind and count as the box will, and also notes the value that comes after them. With
    // the seed set back, that third value shows at the end whether exactly these two draws were
    // made.
    Tools::seedRandom(77);
    const int kind = Tools::getRandomInt(5);
    const int count = Tools::getRandomInt(3) + 1;
    const int after = Tools::nextRandom31();
    Tools::seedRandom(77);

    LayerLevelRequst* entry = openEntry(0);
    ASSERT_NE(entry, nullptr);
    press(entry->rootNode, "Button_Box");
    seconds(0.5);
    press(entry->rootNode, "Button_Box");  // again while it opens: the opening starts over
    // This is 1.4 seconds after the first press but only 0.9 after the second. The box still being
    // closed shows that the second press restarted the opening; at 1.1 seconds after it, the
    // reward is out.
    seconds(0.9);
    EXPECT_TRUE(entry->boxNode->isVisible()) << "still opening";
    seconds(0.2);
    EXPECT_FALSE(entry->boxNode->isVisible());
    EXPECT_FALSE(entry->boxButton->isVisible());
    EXPECT_TRUE(entry->toolNode->isVisible());
    EXPECT_EQ(entry->wonToolId, kind);
    EXPECT_EQ(entry->wonToolNum, count);
    EXPECT_EQ(uiData::curBtToolID[1], kind);
    EXPECT_EQ(uiData::curBtToolNum[1], count);
    // The reward goes into slot 1. Slot 0 belongs to the skill box inside the level and must stay
    // empty.
    EXPECT_EQ(uiData::curBtToolNum[0], -1);
    auto* picture = dynamic_cast<Sprite*>(Layout::findChild(entry->toolNode, "Sprite_tool"));
    auto* label = dynamic_cast<AtlasLabel*>(Layout::findChild(entry->toolNode, "AtlasLabel_num"));
    ASSERT_TRUE(picture && label);
    EXPECT_EQ(picture->picture(), "teach_tools/tool_pic_" + std::to_string(kind) + ".png");
    EXPECT_EQ(label->text(), "/" + std::to_string(count));

    EXPECT_TRUE(adTags().empty());
    seconds(0.55);
    EXPECT_EQ(adTags(), std::vector<std::string>{"custom1"});
    // Leaves time for anything left over from the first press to fire. A second reward would move
    // the generator on and the next value would differ.
    seconds(3);
    EXPECT_EQ(Tools::nextRandom31(), after) << "the reward was drawn once";
    EXPECT_FALSE(fileBytes(mainPath())) << "the reward is not saved";
}

TEST_F(LevelEntryTest, ClosingShrinksTheScreenAwayAndKeepsTheLevelButNotTheReward) {
    uiData::isBoxOpen = true;
    LayerLevelRequst* entry = openEntry(2);
    ASSERT_NE(entry, nullptr);
    // Closing takes the screen out of the scene, which may drop the last reference to it. This one
    // keeps the object alive so that onScreen can still be asked about it.
    RefPtr<LayerLevelRequst> keep(entry);
    press(entry->rootNode, "Button_Box");
    // Longer than the opening takes, so the reward is already in slot 1 when the screen is closed.
    seconds(1.2);
    ASSERT_NE(uiData::curBtToolNum[1], -1);
    press(entry->rootNode, "Button_Close");
    seconds(0.2);
    EXPECT_TRUE(onScreen(entry)) << "shrinking";
    seconds(0.15);
    EXPECT_FALSE(onScreen(entry));
    EXPECT_EQ(uiData::curMapID, 2);

    // The next entry starts with a closed box and no reward.
    LayerLevelRequst* next = openEntry(2);
    // The reward survives the closing in uiData and is cleared only when a screen opens, so it
    // cannot be carried over to another level.
    EXPECT_EQ(uiData::curBtToolNum[1], -1);
    EXPECT_TRUE(next->boxNode->isVisible());
    EXPECT_FALSE(next->toolNode->isVisible());
}

TEST_F(LevelEntryTest, TheBoxInformationButtonOpensTheInformationDialogOnTop) {
    uiData::isBoxOpen = true;
    LayerLevelRequst* entry = openEntry(0);
    ASSERT_NE(entry, nullptr);
    // The button is looked up inside the box node, yet pressing it must not start the opening of
    // the box.
    press(entry->boxNode, "Button_Ad");
    frames(1);
    LayerAdText* info = nullptr;
    for (const auto& child : entry->children()) {
        if (auto* found = dynamic_cast<LayerAdText*>(child.get())) info = found;
    }
    ASSERT_NE(info, nullptr);
    // The dialog is a child of the entry screen, so its high order is what puts it above the rest
    // of that screen.
    EXPECT_EQ(info->localZOrder(), 9999);
    EXPECT_TRUE(entry->boxNode->isVisible()) << "the box is not opened by it";
}

}  // namespace
