#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

class ScrollViewTest : public uitest::UiTest {
protected:
    /// A 720 x 1000 view at (0, 100) onto a 720 x 3000 container: offsets y -2000..0.
    ScrollView* addScroll() {
        ScrollView* s = ScrollView::create({720, 1000}, {720, 3000});
        s->setPosition(0, 100);
        scene->addChild(s);
        return s;
    }
    /// Drags from (360, y) by `step` points a frame for `count` frames, then lifts.
    void drag(float y, float step, int count, bool lift = true) {
        touch(Phase::Began, {360, y});
        for (int i = 1; i <= count; ++i) {
            frames(1);
            touch(Phase::Moved, {360, y + step * static_cast<float>(i)});
        }
        if (lift) touch(Phase::Ended, {360, y + step * static_cast<float>(count)});
    }
    /// Runs frames until the scroll view rests (at most `limit`); answers the
    /// highest and lowest offset seen on the way.
    std::pair<float, float> settle(ScrollView* s, int limit = 600) {
        float high = s->offset().y, low = s->offset().y;
        for (int i = 0; i < limit && s->isMoving(); ++i) {
            frames(1);
            high = std::max(high, s->offset().y);
            low = std::min(low, s->offset().y);
        }
        return {high, low};
    }
};

TEST_F(ScrollViewTest, BoundsFollowTheSizesAndJumpsStayInside) {
    ScrollView* s = addScroll();
    EXPECT_EQ(s->offset(), Vec2(0, -2000));  // the top of the container shows first
    EXPECT_EQ(s->minOffset(), Vec2(0, -2000));
    EXPECT_EQ(s->maxOffset(), Vec2(0, 0));
    struct Case {
        Vec2 asked, got;
    };
    for (const Case& c : {Case{{0, -700}, {0, -700}}, Case{{0, 50}, {0, 0}}, Case{{0, -2500}, {0, -2000}},
                          Case{{30, -10}, {0, -10}}}) {
        s->jumpTo(c.asked);
        EXPECT_EQ(s->offset(), c.got);
    }
    // A container smaller than the view sits at the top, and cannot move.
    s->setInnerSize({500, 400});
    EXPECT_EQ(s->minOffset(), Vec2(0, 600));
    EXPECT_EQ(s->maxOffset(), Vec2(0, 600));
    s->jumpTo({0, 0});
    EXPECT_EQ(s->offset(), Vec2(0, 600));
}

TEST_F(ScrollViewTest, TheWheelOverTheViewMovesItANotchAtATimeWithinTheBounds) {
    ScrollView* s = addScroll();
    s->jumpTo({0, -1000});
    EventDispatcher& events = director().events();
    events.dispatchWheel({360, 600}, {0, 1});  // turned away from the user: what lies above
    EXPECT_EQ(s->offset(), Vec2(0, -1000 - ScrollView::kWheelStep));
    events.dispatchWheel({360, 600}, {0, -2.5f});
    EXPECT_EQ(s->offset(), Vec2(0, -1000 + 1.5f * ScrollView::kWheelStep));
    events.dispatchWheel({360, 600}, {3, 0});  // sideways: a vertical view does not move
    EXPECT_EQ(s->offset(), Vec2(0, -1000 + 1.5f * ScrollView::kWheelStep));
    events.dispatchWheel({360, 600}, {0, -100});
    EXPECT_EQ(s->offset(), Vec2(0, 0)) << "never past the edge";
    events.dispatchWheel({360, 50}, {0, 1});  // below the view: not its turn
    EXPECT_EQ(s->offset(), Vec2(0, 0));
    s->setEnabled(false);
    events.dispatchWheel({360, 600}, {0, 1});
    EXPECT_EQ(s->offset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DraggingMovesTheOffsetAlongTheScrollDirectionOnlyAfterTheThreshold) {
    ScrollView* s = addScroll();
    s->setInertiaEnabled(false);
    touch(Phase::Began, {360, 500});
    touch(Phase::Moved, {365, 500 + ScrollView::kDragThreshold - 1});
    EXPECT_FALSE(s->isDragging());
    EXPECT_EQ(s->offset(), Vec2(0, -2000));
    touch(Phase::Moved, {380, 540});
    EXPECT_TRUE(s->isDragging());
    EXPECT_EQ(s->offset(), Vec2(0, -1960));  // x does not move in a vertical view
    touch(Phase::Ended, {380, 600});
    EXPECT_EQ(s->offset(), Vec2(0, -1900));
    EXPECT_FALSE(s->isMoving());

    // A scaled view moves by the finger's distance in its own units.
    s->setScale(2);
    drag(500, 40, 1);
    EXPECT_EQ(s->offset(), Vec2(0, -1880));
    // Touches outside the view are not its.
    s->setScale(1);
    drag(1150, -100, 2);
    EXPECT_EQ(s->offset(), Vec2(0, -1880));
}

TEST_F(ScrollViewTest, AFlingGlidesOnSlowsDownAndRestsInsideTheBounds) {
    ScrollView* s = addScroll();
    drag(400, 40, 5);  // 2400 points a second on release
    EXPECT_EQ(s->offset(), Vec2(0, -1800));
    ASSERT_TRUE(s->isMoving());
    frames(1);
    const float afterOne = s->offset().y;
    EXPECT_GT(afterOne, -1800.0f);
    frames(1);
    EXPECT_LT(s->offset().y - afterOne, afterOne + 1800.0f);  // slower each frame
    settle(s);
    EXPECT_FALSE(s->isMoving());
    EXPECT_GT(s->offset().y, -1100.0f);
    EXPECT_LE(s->offset().y, 0.0f);
    EXPECT_GE(s->offset().y, -2000.0f);
}

TEST_F(ScrollViewTest, AGlideEndsTheSameUnderFastForwardAsFrameByFrame) {
    auto run = [this](bool fastForward) {
        director().reset();
        director().setView(new View("test", {720, 1280}));
        scene = Scene::create();
        director().runWithScene(scene);
        ScrollView* s = addScroll();
        drag(400, 35, 4);
        std::vector<float> checkpoints;
        for (int i = 0; i < 4; ++i) {
            if (fastForward) {
                director().fastForwardFrames(30);
            } else {
                frames(30);
            }
            checkpoints.push_back(s->offset().y);
        }
        return checkpoints;
    };
    const auto stepped = run(false);
    const uint64_t steppedPasses = director().passCount();
    const auto fast = run(true);
    EXPECT_EQ(fast, stepped);
    EXPECT_LT(director().passCount(), steppedPasses);
}

TEST_F(ScrollViewTest, AFlingIntoAnEdgeBouncesBackOntoItOrStopsThereWithoutBounce) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        ScrollView* s = addScroll();
        s->setBounceEnabled(bounce);
        s->jumpTo({0, -300});
        drag(400, 40, 5);  // up to -100, then 2400 points a second toward 0
        const auto [high, low] = settle(s);
        EXPECT_FALSE(s->isMoving());
        EXPECT_EQ(s->offset().y, 0.0f);
        if (bounce) {
            EXPECT_GT(high, 0.0f);
            EXPECT_LE(high, 250.0f);  // at most a quarter of the view past the edge
        } else {
            EXPECT_EQ(high, 0.0f);
        }
        EXPECT_GE(low, -100.0f);
        s->removeFromParent();
    }
}

TEST_F(ScrollViewTest, DraggingPastAnEdgeFollowsAtHalfSpeedAndSpringsBackOnRelease) {
    ScrollView* s = addScroll();
    s->jumpTo({0, 0});
    drag(400, 40, 3, false);
    EXPECT_EQ(s->offset().y, 60.0f);  // 120 points of finger past the edge
    frames(1);
    touch(Phase::Ended, {360, 520});
    ASSERT_TRUE(s->isMoving());
    frames(17);
    EXPECT_GT(s->offset().y, 0.0f);
    frames(1);  // 0.3 s after release
    EXPECT_EQ(s->offset().y, 0.0f);
    frames(1);
    EXPECT_FALSE(s->isMoving());

    // Without bounce the edge is a wall.
    s->setBounceEnabled(false);
    drag(400, 40, 3);
    EXPECT_EQ(s->offset().y, 0.0f);
}

TEST_F(ScrollViewTest, ATouchStopsAGlideWhereItIs) {
    ScrollView* s = addScroll();
    drag(400, 40, 5);
    frames(10);
    ASSERT_TRUE(s->isMoving());
    touch(Phase::Began, {360, 400});
    const Vec2 held = s->offset();
    EXPECT_FALSE(s->isMoving());
    frames(30);
    EXPECT_EQ(s->offset(), held);
    touch(Phase::Ended, {360, 400});
    EXPECT_FALSE(s->isMoving());
}

TEST_F(ScrollViewTest, AButtonInsideIsTappedButADragGoesToTheScrollView) {
    ScrollView* s = addScroll();
    s->setInertiaEnabled(false);
    Button* b = Button::create("pictures/btn_normal.png");
    b->setPosition(360, 2500);  // inner y 2500 is view y 500, world y 600 at offset -2000
    s->innerContainer()->addChild(b);
    std::vector<int> events;
    b->setTouchCallback([&](Button*, ButtonEvent e) { events.push_back(static_cast<int>(e)); });

    touch(Phase::Began, {360, 600});
    touch(Phase::Moved, {362, 604});
    touch(Phase::Ended, {362, 604});
    EXPECT_EQ(events, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s->offset(), Vec2(0, -2000));

    events.clear();
    touch(Phase::Began, {360, 600});
    touch(Phase::Moved, {360, 650});
    touch(Phase::Moved, {360, 700});
    touch(Phase::Ended, {360, 700});
    EXPECT_EQ(events, (std::vector<int>{0, 3}));  // cancelled as soon as the drag began
    EXPECT_EQ(s->offset(), Vec2(0, -1900));

    // Scrolled out of the view, the button is clipped away and cannot be touched.
    events.clear();
    s->jumpTo({0, -1000});  // the button is now at world y 1600, above the view (100..1100)
    touch(Phase::Began, {360, 1600});
    touch(Phase::Ended, {360, 1600});
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheView) {
    ScrollView* s = addScroll();
    Button* b = Button::create("pictures/btn_normal.png");
    s->innerContainer()->addChild(b);
    uitest::RecordingCanvas canvas;
    canvas.draw(s);
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].what, "clip");
    EXPECT_EQ(canvas.calls[0].size, Size(720, 1000));
    EXPECT_EQ(canvas.calls[0].world.apply({0, 0}), Vec2(0, 100));
    EXPECT_EQ(canvas.calls[1].what, "picture");
    EXPECT_EQ(canvas.calls[2].what, "unclip");
    s->setClipping(false);
    canvas.draw(s);
    EXPECT_EQ(canvas.calls.size(), 1u);
}
