// The booster gift and the information dialog: what they show, that they close
// and stack as the screens that open them expect, and that they take every
// touch while shown and change no player data.

#include <gtest/gtest.h>

#include "LayerAdText.h"
#include "LayerGood.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/TextLabel.h"
#include "game/overlays/OverlayFixture.h"

using namespace engine;

// Checks the gift and information dialogs by adding them straight to the fixture's empty scene and
// tapping their buttons by node name. The helpers read the pictures and the count from the nodes
// under goodRoot, while effects, ad tags and save files are read through the base fixture. Time
// moves when a test advances frames, so openGood lets half a second pass before it hands the
// dialog back.
class DialogTest : public test::OverlayTest {
protected:
    // A null dialog is recorded as a failure and still returned, because a fatal assertion cannot
    // stand in a function that returns a value.
    LayerGood* openGood(int kind, int num) {
        LayerGood* good = LayerGood::create(kind, num);
        EXPECT_NE(good, nullptr);
        if (good) scene->addChild(good, 9999);
        seconds(0.5);  // the opening effect
        return good;
    }
    /// Which of the five booster pictures are visible.
    static std::vector<bool> picturesShown(LayerGood* good) {
        std::vector<bool> out;
        for (int k = 0; k < 5; ++k)
            out.push_back(Layout::findChild(good->goodRoot, "Node_pic_" + std::to_string(k))->isVisible());
        return out;
    }
    // The text as the label holds it, slash included: a count of 3 reads "/3".
    static std::string count(LayerGood* good) {
        return Layout::child<AtlasLabel>(good->goodRoot, "AtlasLabel_num")->text();
    }
};

TEST_F(DialogTest, TheGiftShowsOnlyItsBoosterAndTheCount) {
    struct Case {
        int kind, num;
        std::vector<bool> shown;
        const char* label;
    };
    for (const Case& c : {Case{2, 3, {false, false, true, false, false}, "/3"},
                          Case{0, 1, {true, false, false, false, false}, "/1"},
                          Case{4, 2, {false, false, false, false, true}, "/2"},
                          // A kind outside 0 to 4 shows no picture; the count is still shown.
                          Case{7, 2, {false, false, false, false, false}, "/2"},
                          Case{-1, 1, {false, false, false, false, false}, "/1"}}) {
        SCOPED_TRACE(c.kind);
        LayerGood* good = openGood(c.kind, c.num);
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(picturesShown(good), c.shown);
        EXPECT_EQ(count(good), c.label);
        EXPECT_TRUE(Layout::findChild(good->goodRoot, "AtlasLabel_num")->isVisible());
        // Each case removes its dialog, so the next one is read on an empty scene.
        good->removeFromParent();
    }
}

TEST_F(DialogTest, TheGiftOpensWithItsEffectAndClosesAtOnceLeavingThePlayerDataAlone) {
    uiData::curBtToolID[0] = 2;
    // The same kind and count as the dialog gets below: if it stored the gift once more by adding,
    // the 3 would become 6.
    uiData::curBtToolNum[0] = 3;  // stored by the level before the dialog opens
    LayerGood* good = LayerGood::create(2, 3);
    scene->addChild(good, 9999);
    // Read before a frame has run, which is why openGood is not used here: it returns after the
    // effect.
    EXPECT_FLOAT_EQ(good->goodRoot->scale(), 0.3f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(good->goodRoot->scale(), 1.0f);

    press(good->goodRoot, "Button_0");
    EXPECT_FALSE(onScreen(good)) << "no closing animation: gone on the touch's end";
    EXPECT_EQ(effects(), (std::vector<std::string>{"soundpop/click.mp3"}));
    EXPECT_EQ(uiData::curBtToolID[0], 2);
    EXPECT_EQ(uiData::curBtToolNum[0], 3);
    EXPECT_FALSE(fileBytes(mainPath())) << "closing the gift saves nothing";
    EXPECT_TRUE(adTags().empty()) << "the level asks for the ad, not the dialog";
}

TEST_F(DialogTest, TheInformationButtonStacksTheSameDialogAboveTheGiftAndItsOkButtonReturns) {
    LayerGood* good = openGood(1, 2);
    press(good->goodRoot, "Button_Ad");
    frames(1);
    // The static_cast below relies on this fatal check of the kind.
    ASSERT_EQ(good->children().back()->kindName(), std::string("LayerAdText"));
    auto* info = static_cast<LayerAdText*>(good->children().back().get());
    EXPECT_EQ(info->localZOrder(), 9999);
    ASSERT_EQ(info->itemButtons.size(), 1u);
    EXPECT_EQ(info->itemButtons[0]->name(), "Button_ok_0");

    // While it is shown the gift's own buttons cannot be reached.
    const size_t children = good->childCount();
    // press taps the button's point on the screen, whatever lies above it, so this tap lands on
    // the information dialog. A second dialog stacked on the gift would raise the child count.
    press(good->goodRoot, "Button_Ad");
    EXPECT_EQ(good->childCount(), children);
    EXPECT_TRUE(onScreen(info));

    press(info->rootNode, "Button_ok_0");
    EXPECT_FALSE(onScreen(info));
    ASSERT_TRUE(onScreen(good));
    EXPECT_EQ(picturesShown(good), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(count(good), "/2");
    EXPECT_TRUE(adTags().empty()) << "the information dialog requests no ad";
    press(good->goodRoot, "Button_0");
    EXPECT_FALSE(onScreen(good));
}

TEST_F(DialogTest, BothDialogsTakeEveryTouchFromTheScreenBeneath) {
    int reached = 0;
    auto* beneath = TouchListener::create();
    beneath->onBegan = [&](const Touch&) {
        ++reached;
        return true;
    };
    director().events().addTouchListener(beneath, scene);
    tapAt({20, 20});
    // Shows that the listener does receive taps, so an unchanged count later means that a dialog
    // took them.
    ASSERT_EQ(reached, 1);

    LayerAdText* info = LayerAdText::create();
    scene->addChild(info, 9999);
    tapAt({20, 20});
    tapAt({360, 640});
    EXPECT_EQ(reached, 1);
    press(info->rootNode, "Button_ok_0");
    EXPECT_FALSE(onScreen(info));

    LayerGood* good = openGood(3, 1);
    tapAt({20, 1260});
    EXPECT_EQ(reached, 1);
    good->removeFromParent();
    // With the gift gone, the same point reaches the screen beneath again.
    tapAt({20, 20});
    EXPECT_EQ(reached, 2);
}

TEST_F(DialogTest, TheInformationTextIsRealTextAboutFreeGifts) {
    LayerAdText* info = LayerAdText::create();
    ASSERT_NE(info, nullptr);
    std::string all;
    for (const auto& child : info->rootNode->children()) {
        // Only direct children are read. The space after each line lets "never cost" be found even
        // when the phrase breaks across two labels.
        if (auto* line = dynamic_cast<TextLabel*>(child.get())) all += line->text() + " ";
    }
    EXPECT_NE(all.find("free"), std::string::npos) << all;
    EXPECT_NE(all.find("never cost"), std::string::npos) << all;
}
