/*
 * Tests the rating screen: how it grows into view, what its three buttons do, and that it keeps
 * touches from whatever lies beneath. The buttons are told apart by their effect on two things,
 * the calls recorded by the host bridge and whether the screen is still attached to the scene.
 */
#include <gtest/gtest.h>

#include "LayerRate.h"
#include "engine/ui/Layout.h"
#include "game/overlays/OverlayFixture.h"

using namespace engine;

namespace {

class LayerRateTest : public test::OverlayTest {
protected:
    /// The rating screen over the running scene, its opening effect over.
    LayerRate* open() {
        LayerRate* rate = LayerRate::create();
        EXPECT_NE(rate, nullptr);
        if (!rate) return nullptr;
        scene->addChild(rate);
        seconds(0.5);
        return rate;
    }
    // Counts by method name, so other requests to the host do not disturb the result.
    int rateCalls() const {
        int n = 0;
        for (const auto& call : HostBridge::recorder().calls()) n += call.method == "rate" ? 1 : 0;
        return n;
    }
};

TEST_F(LayerRateTest, GrowsFromAThirdOfItsSizeAboutTheMiddleOfTheScreenInHalfASecond) {
    LayerRate* rate = LayerRate::create();
    ASSERT_NE(rate, nullptr);
    Node* panel = rate->rootNode;
    ASSERT_NE(panel, nullptr);
    // Checked before the screen joins the scene: the small size is set on creation and not by the
    // first frame of the effect.
    EXPECT_FLOAT_EQ(panel->scale(), 0.3f);
    scene->addChild(rate);
    seconds(0.25);
    EXPECT_GT(panel->scale(), 0.3f);
    // If the panel grows about its middle, the point (360, 640) stays in place at any scale. It is
    // measured halfway through, because at full size the check would pass whichever point the
    // panel grew about.
    const Vec2 middle = panel->toWorld({360, 640});
    EXPECT_NEAR(middle.x, 360, 1e-3);
    EXPECT_NEAR(middle.y, 640, 1e-3);
    seconds(0.25);
    EXPECT_FLOAT_EQ(panel->scale(), 1.0f);
}

TEST_F(LayerRateTest, TheRatingButtonAsksTheHostForItsPageAndLeavesTheScreenOpen) {
    LayerRate* rate = open();
    ASSERT_NE(rate, nullptr);
    press(rate->rootNode, "Button_2");
    frames(1);
    press(rate->rootNode, "Button_2");
    frames(1);
    EXPECT_EQ(rateCalls(), 2);
    EXPECT_TRUE(onScreen(rate));
    EXPECT_EQ(effects(), (std::vector<std::string>{"soundpop/click.mp3", "soundpop/click.mp3"}));
}

TEST_F(LayerRateTest, EitherCloseButtonRemovesTheScreenAtOnceWithoutAskingTheHost) {
    for (const char* name : {"Button_0", "Button_1"}) {
        SCOPED_TRACE(name);
        HostBridge::recorder().clear();
        LayerRate* rate = open();
        ASSERT_NE(rate, nullptr);
        // The button drops the screen from the scene at once, and without this reference reading
        // its parent afterwards would touch a deleted object.
        RefPtr<LayerRate> keep(rate);
        press(rate->rootNode, name);
        // No frame runs between the press and this check, so the removal has to happen within the
        // press itself.
        EXPECT_EQ(rate->parent(), nullptr);
        EXPECT_TRUE(HostBridge::recorder().calls().empty());
    }
}

TEST_F(LayerRateTest, TouchesOutsideItsButtonsAreSwallowed) {
    int reached = 0;
    TouchListener* beneath = TouchListener::create();
    beneath->onBegan = [&](const Touch&) {
        ++reached;
        // Would claim the touch, but the listener is there just to count what gets through to it.
        return true;
    };
    director().events().addTouchListener(beneath, 1);  // after every scene-graph listener
    LayerRate* rate = open();
    ASSERT_NE(rate, nullptr);
    tapAt({360, 1200});  // on the veil above the panel
    tapAt({360, 640});   // on the panel between its pictures
    frames(1);
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(onScreen(rate));
    EXPECT_TRUE(HostBridge::recorder().calls().empty());
}

}  // namespace
