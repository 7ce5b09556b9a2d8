#include <gtest/gtest.h>

#include "LayerLoading.h"
#include "LayerMapScrollView.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ScreenFlow.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "support/AssetLookup.h"
#include "support/EngineFixture.h"

using namespace engine;

class LayerLoadingTest : public test::EngineTest {
protected:
    /// The screen layer of the running scene.
    Node* screen() { return director().runningScene()->children().front().get(); }

    test::AssetLookup assets;
};

TEST_F(LayerLoadingTest, OpensItsTargetOnExactlyThe180thUpdateHoweverLongTheFrames) {
    for (int target : {ScreenFlow::LOAD_LEVEL, ScreenFlow::LOAD_MAP}) {
        SCOPED_TRACE(target);
        director().replaceScene(LayerLoading::createScene(target));
        frames(1);  // the loading screen enters; its updates start with the next frame
        ASSERT_NE(dynamic_cast<LayerLoading*>(screen()), nullptr);
        // Long, uneven gaps between updates change nothing: the wait is counted in updates.
        for (int update = 1; update < 180; ++update) director().stepFrame(update % 7 == 0 ? 2.5 : 0.3);
        EXPECT_NE(dynamic_cast<LayerLoading*>(screen()), nullptr);
        director().stepFrame(0.01);
        if (target == ScreenFlow::LOAD_LEVEL) {
            EXPECT_NE(dynamic_cast<LayerZoppel*>(screen()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<LayerMapScrollView*>(screen()), nullptr);
        }
    }
}

TEST_F(LayerLoadingTest, AnyOtherTargetStaysForGoodAndEveryTouchIsTaken) {
    // Neither the level (1) nor the map (2).
    director().replaceScene(LayerLoading::createScene(3));
    // Well past the 180 updates after which targets 1 and 2 would have opened.
    frames(400);
    EXPECT_NE(dynamic_cast<LayerLoading*>(screen()), nullptr);

    int reached = 0;
    TouchListener* beneath = TouchListener::create();
    // It would claim the touch and count it, so a count of 0 means that a listener ahead of it
    // took the touch.
    beneath->onBegan = [&](const Touch&) {
        ++reached;
        return true;
    };
    director().events().addTouchListener(beneath, 1);  // after every scene-graph listener
    director().events().dispatchTouch(EventDispatcher::Phase::Began, {10, 10});
    director().events().dispatchTouch(EventDispatcher::Phase::Ended, {10, 10});
    EXPECT_EQ(reached, 0);
}
