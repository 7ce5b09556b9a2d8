/*
 * Plays timelines on layouts loaded from test files and checks, frame by frame, what the nodes
 * show and when the callbacks come. A timeline is an action: it is run on the layout's root, which
 * binds its tracks to the nodes, and the director's clock then moves it on. Playing a range shows
 * its first frame at once, and each later frame takes one step. Most tests therefore note the
 * frame count right after play and compare callback times relative to it. The last tests cover
 * ownership, pausing, sound and fast-forward, which must give the same results as single steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "support/TempDir.h"

using namespace engine;

class TimelineTest : public uitest::UiTest {
protected:
    /// Loads "timeline_basic.csb" into the scene and runs its timeline on the root.
    void setUpBasic() {
        // The scene owns the layout, so root and sprite are plain pointers that are good while it
        // stays there. The timeline is held by reference as well, so tests can still question it
        // after the action runner has let go.
        root = loadIntoScene("timeline_basic.csb");
        ASSERT_NE(root, nullptr);
        sprite = static_cast<Sprite*>(root->childByName("Sprite_1"));
        timeline = Timeline::create("timeline_basic.csb");
        ASSERT_TRUE(timeline);
        root->runAction(timeline.get());
    }
    /// Frames since `since` (the director's frame count when the play started).
    int64_t at() const { return static_cast<int64_t>(Director::instance().frameCount()) - since; }
    // Call this right after play: the range's first frame then counts as 0, and frame 19 of a
    // range starting at 10 comes at 9.
    void mark() { since = static_cast<int64_t>(director().frameCount()); }

    LayoutNode* root = nullptr;
    Sprite* sprite = nullptr;
    RefPtr<Timeline> timeline;
    int64_t since = 0;
    std::vector<std::string> calls;
};

TEST_F(TimelineTest, LastFrameAndEventFramesFireOncePerPassInTheFrameThatShowsThem) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        setUpBasic();
        calls.clear();
        timeline->setLastFrameCallback([&] { calls.push_back("last@" + std::to_string(at())); });
        timeline->setFrameEventCallback([&](const TimelineEvent& e) {
            // An entry reads text@step:frame:node, so "removeself@2:12:Node_2" came two steps
            // after play, on timeline frame 12.
            calls.push_back(e.text + "@" + std::to_string(at()) + ":" + std::to_string(e.frame) + ":" +
                            (e.node ? e.node->name() : "null"));
        });
        ASSERT_TRUE(timeline->play("loop10", loop));  // frames 10..19: ten frames a pass
        mark();
        EXPECT_EQ(timeline->currentFrame(), 10);
        frames(30);
        if (loop) {
            // Frame 10 is shown at step 0 and frame 19 at step 9; step 10 shows frame 10 again, so
            // every entry returns ten steps later. On frame 19 the frame event comes before the
            // last-frame callback.
            EXPECT_EQ(calls,
                      (std::vector<std::string>{
                          "removeself@2:12:Node_2", "other@6:16:Node_2", "end19@9:19:Root", "last@9",
                          "removeself@12:12:Node_2", "other@16:16:Node_2", "end19@19:19:Root", "last@19",
                          "removeself@22:12:Node_2", "other@26:16:Node_2", "end19@29:19:Root", "last@29"}));
            EXPECT_TRUE(timeline->isPlaying());
            EXPECT_EQ(timeline->currentFrame(), 10);  // 30 frames in: the fourth pass begins
        } else {
            EXPECT_EQ(calls, (std::vector<std::string>{"removeself@2:12:Node_2", "other@6:16:Node_2",
                                                       "end19@9:19:Root", "last@9"}));
            EXPECT_FALSE(timeline->isPlaying());
            EXPECT_EQ(timeline->currentFrame(), 19);
            // A finished timeline has nothing left to report, so it must not give the clock a
            // frame to stop at.
            EXPECT_EQ(timeline->untilNextEvent(), kNever);
        }
        // Clears the scene for the second round, which loads a new layout and creates a new
        // timeline.
        root->removeFromParent();
    }
}

TEST_F(TimelineTest, StartingFromAFrameRunsToTheLastFrameOfTheTimeline) {
    setUpBasic();
    std::vector<int64_t> lastAt;
    timeline->setLastFrameCallback([&] { lastAt.push_back(at()); });
    timeline->playFrom(25, true);  // frames 25..30: six frames a pass
    mark();
    EXPECT_EQ(timeline->currentFrame(), 25);
    frames(18);
    // Frame 30 is five steps after 25. The wrap back to 25 takes a step of its own, so the passes
    // end six steps apart: 5, 11, 17.
    EXPECT_EQ(lastAt, (std::vector<int64_t>{5, 11, 17}));
    EXPECT_EQ(timeline->rangeStart(), 25);
    EXPECT_EQ(timeline->rangeEnd(), 30);
    // Out-of-range frames are brought into the timeline.
    timeline->playFrom(99, false);
    EXPECT_EQ(timeline->currentFrame(), 30);
}

TEST_F(TimelineTest, FirstFrameEventsComeWithTheNextStepOfTheClock) {
    // A one-frame animation shows its last frame at once; its first pass reports
    // with the first step, together with the second pass.
    setUpBasic();
    std::vector<int64_t> lastAt;
    timeline->setLastFrameCallback([&] { lastAt.push_back(at()); });
    timeline->play("single", true);
    mark();
    // Playing must not call back by itself, even when the frame it shows is already the last one.
    EXPECT_TRUE(lastAt.empty());
    frames(3);
    // Step 1 reports the pass that play began and the one that the step completes, hence two
    // entries. After that, each step is a whole pass.
    EXPECT_EQ(lastAt, (std::vector<int64_t>{1, 1, 2, 3}));
}

TEST_F(TimelineTest, TracksTweenWithEasingHoldDiscreteValuesAndLeaveNodesAloneBeforeTheirFirstKey) {
    setUpBasic();
    // An odd value that no key sets, so any write by the opacity track would be noticed.
    sprite->setOpacity(77);
    timeline->play("short", false);  // frames 0..4
    frames(2);
    // Two tenths of the way from 0 to 100 gives 20.
    EXPECT_EQ(sprite->position(), Vec2(20, 0));  // linear from (0, 0) at 0 to (100, 0) at 10
    EXPECT_EQ(sprite->opacity(), 77);            // opacity's first key is at frame 10
    EXPECT_EQ(sprite->picture(), "pictures/star.png");

    timeline->play("loop10", false);
    // No frame has passed since play: jumping to frame 10 applies the tracks at once. Opacity has
    // now reached its first key and loses the 77.
    EXPECT_EQ(sprite->position(), Vec2(100, 0));
    EXPECT_EQ(sprite->opacity(), 255);
    EXPECT_EQ(sprite->scaleX(), 1.0f);
    frames(2);  // frame 12
    EXPECT_EQ(sprite->picture(), "pictures/star_off.png");
    EXPECT_EQ(sprite->scaleX(), 1.0f);                                                // held until frame 15
    frames(3);                                                                        // frame 15
    EXPECT_NEAR(sprite->position().y, 100.0 * std::sin(0.5 * 3.14159265 / 2), 1e-3);  // sine out, halfway
    // Opacity falls from 255 at frame 10 to 0 at frame 19. Frame 15 is five ninths of the way: 255
    // - 141.67 = 113.33, rounded to 113.
    EXPECT_EQ(sprite->opacity(), std::lround(255 - 255 * 5 / 9.0));
    // Scale does not tween here: it jumps from 1 to 2 and 3 on frame 15, with nothing in between
    // at frame 12.
    EXPECT_EQ(sprite->scaleX(), 2.0f);
    EXPECT_EQ(sprite->scaleY(), 3.0f);
    EXPECT_FALSE(sprite->isVisible());
    frames(3);  // frame 18
    EXPECT_TRUE(sprite->isVisible());
    frames(10);  // stays on 19
    EXPECT_EQ(sprite->opacity(), 0);
    EXPECT_EQ(timeline->currentFrame(), 19);
}

TEST_F(TimelineTest, AHeldValueIsSetOnReachingItsKeySoTheGameCanMoveTheNodeInBetween) {
    setUpBasic();
    Node* hold = root->childByName("Node_hold");
    timeline->play("stand", true);  // frames 20..30; Node_hold's only key is at frame 5
    // The key lies before the range, yet its value is in force on frame 20, so starting there must
    // set it.
    EXPECT_EQ(hold->position(), Vec2(7, 7));
    hold->setPosition(50, 50);
    // Ten steps lead from frame 20 to frame 30. If the held value were written on every frame, the
    // game's position would be lost on the first of them.
    frames(10);
    EXPECT_EQ(hold->position(), Vec2(50, 50));
    frames(1);  // the next pass sets it again
    EXPECT_EQ(hold->position(), Vec2(7, 7));
}

TEST_F(TimelineTest, WhateverPlayedBeforeAFrameShowsWhatAFreshTimelineShowsThere) {
    // Plays that jump forwards and back, loops crossing passes and fast-forward
    // over several keys; after each, the sprite shows what a new timeline shows
    // on that frame. Opacity and scale have their first key at frame 10: before
    // it a timeline leaves them alone, so they are compared from there on.
    setUpBasic();
    // Puts the visible state into one string, so that a mismatch prints both sides in full.
    auto shown = [](Sprite* s, int frame) {
        std::ostringstream out;
        out << s->position().x << "," << s->position().y << " " << s->isVisible() << " " << s->picture();
        if (frame >= 10) out << " " << int(s->opacity()) << " " << s->scaleX() << "," << s->scaleY();
        return out.str();
    };
    struct Step {
        std::string what;
        std::function<void()> run;
    };
    // The steps build on each other, so their order matters. The frames reached are 20, 27, 27, 0,
    // 3, 25, 13, 10, 14, 18, 2, 15, 16, 0 and 5. For example, 24 frames on from 10 in a ten-frame
    // loop is two passes and four frames, which is 14.
    const std::vector<Step> steps = {
        {"stand, looping", [&] { timeline->play("stand", true); }},
        {"7 frames", [&] { frames(7); }},
        {"11 frames: the next pass", [&] { frames(11); }},
        {"short", [&] { timeline->play("short", false); }},
        {"3 frames", [&] { frames(3); }},
        {"frame 25", [&] { timeline->showFrame(25); }},
        {"frame 13, back", [&] { timeline->showFrame(13); }},
        {"loop10, looping", [&] { timeline->play("loop10", true); }},
        {"fast-forward 24 frames", [&] { director().fastForwardFrames(24); }},
        {"4 frames", [&] { frames(4); }},
        {"frames 2 to 28", [&] { timeline->playRange(2, 28, false); }},
        {"fast-forward 13 frames", [&] { director().fastForwardFrames(13); }},
        {"1 frame", [&] { frames(1); }},
        {"frames 0 to 9, looping", [&] { timeline->playRange(0, 9, true); }},
        {"fast-forward 95 frames", [&] { director().fastForwardFrames(95); }},
    };
    for (const Step& step : steps) {
        step.run();
        const int frame = timeline->currentFrame();
        // The reference gets a layout of its own, with no history. Showing the frame on the played
        // layout would overwrite the very state that is being checked.
        LayoutNode* fresh = loadIntoScene("timeline_basic.csb");
        ASSERT_NE(fresh, nullptr);
        RefPtr<Timeline> reference = Timeline::create("timeline_basic.csb");
        fresh->runAction(reference.get());
        // Jumps straight to the frame without playing, so the reference never passes through the
        // keys in between.
        reference->showFrame(frame);
        EXPECT_EQ(shown(sprite, frame), shown(static_cast<Sprite*>(fresh->childByName("Sprite_1")), frame))
            << "after " << step.what << ", on frame " << frame;
        // Takes the reference layout out again, so that the next step is compared with a new one.
        fresh->removeFromParent();
    }
}

TEST_F(TimelineTest, WhileEveryValueHoldsTheFrameStillMovesAndCallbacksSetMeanwhileComeOnTime) {
    // "stand" (frames 20..30) only holds values: its frames pass without work,
    // yet they are shown one by one, and a callback set in the middle of the
    // pass is called on the pass's last frame.
    setUpBasic();
    timeline->play("stand", true);
    mark();
    for (int i = 1; i <= 4; ++i) {
        // One frame at a time, because skipping over idle frames could otherwise hide a frame
        // counter that lags behind.
        frames(1);
        EXPECT_EQ(timeline->currentFrame(), 20 + i);
    }
    std::vector<int64_t> lastAt;
    timeline->setLastFrameCallback([&] { lastAt.push_back(at()); });
    frames(20);  // frame 30 at 10 frames, frame 30 of the next pass at 21
    // The callback is set four steps into the pass, after the timeline may have settled that
    // nothing is due. It must still be called at step 10, and again eleven steps later, as frames
    // 20 to 30 make eleven.
    EXPECT_EQ(lastAt, (std::vector<int64_t>{10, 21}));
    // 24 steps in all: two passes of eleven and two more, so frame 22.
    EXPECT_EQ(timeline->currentFrame(), 22);
    timeline->stopPlaying();
    frames(5);
    EXPECT_EQ(timeline->currentFrame(), 22);  // stopped on the frame it had reached
    EXPECT_FALSE(timeline->isPlaying());
    timeline->play("single", false);
    EXPECT_EQ(timeline->currentFrame(), 3);
}

TEST_F(TimelineTest, ATimelineDrivesItsOwnFileNotTheInsideOfEmbeddedLayouts) {
    // "Node_layer_stars" exists only inside the embedded item: it is not this file's.
    test::TempDir dir;
    dir.write("scoped.csb", R"({"root": {"name": "Outer", "children": [
          {"type": "Layout", "name": "ProjectNode_inner", "file": "embedded_item.csb"},
          {"type": "Node", "name": "Node_mine"}]},
        "timeline": {"tracks": [
          {"node": "Node_layer_stars", "property": "rotation", "keys": [{"frame": 0, "value": 33}]},
          {"node": "Node_mine", "property": "rotation", "keys": [{"frame": 0, "value": 33}]},
          {"node": "ProjectNode_inner", "property": "rotation", "keys": [{"frame": 0, "value": 12}]}]}})");
    // Put at the front of the search path so that the layout and the timeline both find the file
    // written above. The embedded item still comes from the ordinary test files.
    Files::instance().addSearchPathFront(dir.path());
    root = loadIntoScene("scoped.csb");
    ASSERT_NE(root, nullptr);
    timeline = Timeline::create("scoped.csb");
    // Started after the timeline is created: the missing node is noticed when the tracks are bound
    // to the layout, which happens on running.
    LogCapture logs;
    root->runAction(timeline.get());
    EXPECT_EQ(
        logs.lines(),
        (std::vector<std::string>{"timeline \"scoped.csb\": no node \"Node_layer_stars\" under \"Outer\""}));
    timeline->playFrom(0, true);
    frames(3);
    EXPECT_EQ(Layout::child(root, "ProjectNode_inner", "Node_layer_stars")->rotation(), 0.0f);
    // The same key that fails for the inner star works for a node of this file, so it is the scope
    // that decides and not the track.
    EXPECT_EQ(root->childByName("Node_mine")->rotation(), 33.0f);
    EXPECT_EQ(root->childByName("ProjectNode_inner")->rotation(), 12.0f);  // the embedded node itself is
}

TEST_F(TimelineTest, PlayingBeforeRunningStartsWhenTheTimelineIsRun) {
    root = loadIntoScene("timeline_basic.csb");
    ASSERT_NE(root, nullptr);
    sprite = static_cast<Sprite*>(root->childByName("Sprite_1"));
    timeline = Timeline::create("timeline_basic.csb");
    std::vector<int64_t> lastAt;
    timeline->setLastFrameCallback([&] { lastAt.push_back(at()); });
    timeline->play("loop10", true);
    // These five frames must not count. If the animation advanced unbound, the last frame would
    // come earlier than step 9 after running.
    frames(5);
    EXPECT_EQ(sprite->position(), Vec2(0, 0));  // nothing bound yet
    root->runAction(timeline.get());
    mark();
    // Running binds the tracks and shows frame 10 in the same call, before any step.
    EXPECT_EQ(sprite->position(), Vec2(100, 0));
    frames(10);
    EXPECT_EQ(lastAt, (std::vector<int64_t>{9}));
}

TEST_F(TimelineTest, UnknownAnimationsAndNonLayoutNodesAreRefusedWithALogLine) {
    setUpBasic();
    timeline->play("short", true);
    LogCapture logs;
    EXPECT_FALSE(timeline->play("nope", true));
    EXPECT_EQ(logs.lines(),
              (std::vector<std::string>{"timeline \"timeline_basic.csb\": no animation \"nope\""}));
    // A refused play changes nothing: the animation that was playing stays the current one.
    EXPECT_EQ(timeline->currentAnimation(), "short");
    EXPECT_FALSE(timeline->hasAnimation("nope"));
    EXPECT_TRUE(timeline->hasAnimation("stand"));
    EXPECT_EQ(timeline->lastFrame(), 30);

    // A layout without a timeline has an empty one of a single frame.
    RefPtr<Timeline> empty = Timeline::create("every_kind.csb");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->lastFrame(), 0);
}

TEST_F(TimelineTest, CallbacksMayClearOrReplaceThemselvesAndPlayAnotherAnimation) {
    setUpBasic();
    // Cleared from inside: once, although looping.
    timeline->setLastFrameCallback([&] {
        calls.push_back("once@" + std::to_string(at()));
        // This replaces the function that is being called at that moment, so the timeline has to
        // cope with its callback being cleared before it returns.
        timeline->clearLastFrameCallback();
    });
    timeline->play("loop10", true);
    mark();
    frames(25);
    // In 25 steps the loop reaches its last frame at 9 and 19; the second time there is no
    // callback left.
    EXPECT_EQ(calls, (std::vector<std::string>{"once@9"}));

    // Replaced from inside: the new one answers from the next pass.
    calls.clear();
    timeline->setLastFrameCallback([&] {
        calls.push_back("first@" + std::to_string(at()));
        timeline->setLastFrameCallback([&] { calls.push_back("second@" + std::to_string(at())); });
    });
    timeline->play("loop10", true);
    mark();
    frames(20);
    // The replacement is set at step 9 but must not answer for that same frame, so its first call
    // is at 19.
    EXPECT_EQ(calls, (std::vector<std::string>{"first@9", "second@19"}));

    // Playing another animation from inside: it starts in that frame; the rest of
    // the old frame (here the last-frame callback) is dropped.
    calls.clear();
    timeline->clearLastFrameCallback();
    timeline->setFrameEventCallback([&](const TimelineEvent& e) {
        calls.push_back(e.text + "@" + std::to_string(at()));
        // Event and last-frame callback are both due on frame 19, with the event first. The
        // last-frame callback set here belongs to the new animation and must not be called for the
        // old pass.
        if (e.text == "end19") {
            timeline->clearFrameEventCallback();
            timeline->setLastFrameCallback([&] { calls.push_back("stand-last@" + std::to_string(at())); });
            timeline->play("stand", false);
        }
    });
    timeline->play("loop10", true);
    mark();
    frames(9);
    // Nine steps in, the timeline already shows the first frame of "stand", not frame 19.
    EXPECT_EQ(timeline->currentFrame(), 20);
    EXPECT_EQ(timeline->currentAnimation(), "stand");
    frames(1);
    EXPECT_EQ(timeline->currentFrame(), 21);
    frames(30);
    // "stand" begins at step 9 and needs ten steps from frame 20 to 30, so its last frame comes at
    // 19. It does not loop, so the remaining steps add nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"removeself@2", "other@6", "end19@9", "stand-last@19"}));
}

TEST_F(TimelineTest, ACallbackMayRemoveTheNodeTheTimelineRunsOn) {
    struct Case {
        const char* name;
        bool byEvent;
    };
    for (const Case& c :
         {Case{"event removes the frame node's parent", true}, Case{"last frame removes root", false}}) {
        SCOPED_TRACE(c.name);
        setUpBasic();
        calls.clear();
        // The scene's reference goes when a callback removes the root. This one keeps the node
        // alive, so the checks after the frames can still read it.
        RefPtr<Node> keepRoot(root);
        if (c.byEvent) {
            // The alarm's pattern: on "removeself", the parent of the event's node goes.
            timeline->setFrameEventCallback([&](const TimelineEvent& e) {
                calls.push_back(e.text);
                // Node_2's parent turns out to be the root, so this takes away the node the
                // timeline runs on while its events are being delivered.
                if (e.text == "removeself" && e.node && e.node->parent())
                    e.node->parent()->removeFromParent(true);
            });
        } else {
            // The effect's pattern: stop listening, then remove itself.
            timeline->setLastFrameCallback([&] {
                calls.push_back("last");
                timeline->clearLastFrameCallback();
                root->removeFromParent(true);
            });
        }
        timeline->play("loop10", true);
        frames(40);
        // Forty frames would be four passes, yet one entry is expected: after the removal, neither
        // "other" nor a later pass may report.
        EXPECT_EQ(calls, (std::vector<std::string>{c.byEvent ? "removeself" : "last"}));
        EXPECT_EQ(root->parent(), nullptr);
        EXPECT_TRUE(timeline->isStopped());
        EXPECT_EQ(root->runningActionCount(), 0u);
    }
}

TEST_F(TimelineTest, ATimelineWhoseOnlyOwnerIsTheActionRunnerSurvivesRemovingItsNodeFromACallback) {
    root = loadIntoScene("timeline_basic.csb");
    ASSERT_NE(root, nullptr);
    // Kept as a plain pointer on purpose: once run, the timeline belongs to the action runner, and
    // removing the node can release it. The test does not touch it after the frames have run.
    Timeline* t = Timeline::create("timeline_basic.csb");
    root->runAction(t);
    int fired = 0;
    t->setLastFrameCallback([&fired, node = root] {
        ++fired;
        node->removeFromParent(true);
    });
    t->play("short", true);
    frames(20);
    // Frames 0 to 4 end at step 4, and the removal there ends the loop. Without it, twenty steps
    // would hold four last frames.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(director().actions().size(), 0u);
}

TEST_F(TimelineTest, ATimelineDoesNotKeepANodeAliveThatTheGameDropped) {
    setUpBasic();
    timeline->play("loop10", true);
    frames(2);
    ASSERT_EQ(director().actions().size(), 1u);
    // This drops the last reference to the layout, so neither root nor sprite may be used from
    // here on; the checks go through the timeline and the director. Had the timeline held its
    // node, the action would still be listed.
    root->removeFromParent(false);  // without clean-up, and nothing else holds it
    EXPECT_EQ(director().actions().size(), 0u);
    EXPECT_TRUE(timeline->isStopped());
}

TEST_F(TimelineTest, APausedNodeHoldsItsTimeline) {
    setUpBasic();
    std::vector<int64_t> lastAt;
    timeline->setLastFrameCallback([&] { lastAt.push_back(at()); });
    timeline->play("loop10", true);
    mark();
    frames(4);
    root->pause();
    frames(50);
    // Four steps from frame 10 give 14, and the fifty paused frames add nothing.
    EXPECT_EQ(timeline->currentFrame(), 14);
    EXPECT_TRUE(lastAt.empty());
    root->resume();
    frames(6);
    // The director's frame count runs on during the pause: 4 steps, 50 paused and 5 more to reach
    // frame 19 make 59.
    EXPECT_EQ(lastAt, (std::vector<int64_t>{59}));
}

TEST_F(TimelineTest, SoundKeysGoToTheSoundPlayer) {
    test::TempDir dir;
    // The sound track names no node, as a sound belongs to the timeline as a whole. Frames 0 to 5
    // make six steps a pass.
    dir.write("sounds.csb", R"({"root": {}, "timeline": {"animations": [{"name": "a", "start": 0, "end": 5}],
        "tracks": [{"property": "sound", "keys": [{"frame": 3, "value": "soundpop/click.mp3"}]}]}})");
    Files::instance().addSearchPathFront(dir.path());
    LayoutNode* layout = loadIntoScene("sounds.csb");
    ASSERT_NE(layout, nullptr);
    RefPtr<Timeline> t = Timeline::create("sounds.csb");
    layout->runAction(t.get());
    std::vector<std::string> played;
    Timeline::setSoundPlayer([&](const std::string& file) { played.push_back(file); });
    t->play("a", true);
    frames(12);
    // The player is shared by all timelines and refers to the local list, so it must be taken away
    // before this test ends.
    Timeline::setSoundPlayer({});
    // The key at frame 3 is reached at steps 3 and 9. Step 12 just begins the third pass, so there
    // are two sounds.
    EXPECT_EQ(played, (std::vector<std::string>{"soundpop/click.mp3", "soundpop/click.mp3"}));
}

namespace {

/// One run of a scene with two timelines whose callbacks play other animations;
/// the transcript names each callback with the frame, the virtual time and the
/// state of the nodes at that moment.
std::string runScenario(bool fastForward, uint64_t& passes) {
    Director& director = Director::instance();
    // Both runs must start from the same clock and counters, because the transcript contains the
    // absolute time and frame number and the pass count is compared as well.
    director.reset();
    director.setView(new View("test", {720, 1280}));
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    LayoutNode* root = Layout::load("timeline_basic.csb");
    scene->addChild(root);
    RefPtr<Timeline> main = Timeline::create("timeline_basic.csb");
    RefPtr<Timeline> inner = Timeline::create("embedded_item.csb");
    Node* item = root->childByName("ProjectNode_inner");
    root->runAction(main.get());
    item->runAction(inner.get());
    auto* sprite = static_cast<Sprite*>(root->childByName("Sprite_1"));
    std::ostringstream out;
    auto state = [&] {
        // Includes values that tween between callbacks, so a fast-forward that skipped frames
        // without bringing the nodes up to date would show in the text.
        out << " t=" << director.now() << " f=" << director.frameCount() << " pos=" << sprite->position().x
            << "," << sprite->position().y << " op=" << int(sprite->opacity())
            << " vis=" << sprite->isVisible() << " pic=" << sprite->picture()
            << " frame=" << main->currentFrame()
            << " rot=" << item->childByName("Node_layer_stars")->rotation() << "\n";
    };
    int passesSeen = 0;
    main->setFrameEventCallback([&](const TimelineEvent& e) {
        out << "event " << e.text;
        state();
    });
    main->setLastFrameCallback([&] {
        out << "last";
        state();
        // The loop ends at frames 9 and 19. On the second end the callback switches to "stand",
        // which changes when the next callback is due; a fast-forward that planned its stops
        // beforehand would miss that. "stand" ends at frame 29 with a third call, where the count
        // no longer matches.
        if (++passesSeen == 2) main->play("stand", false);
    });
    inner->setLastFrameCallback([&] {
        out << "inner";
        state();
    });
    main->play("loop10", true);
    inner->play("animation0", true);
    // The single difference between the two runs: both cover 200 frames, in as few passes as
    // possible or one by one.
    if (fastForward) {
        director.fastForwardFrames(200);
    } else {
        director.advanceFrames(200);
    }
    out << "end";
    // The closing entry compares the state after the last callback too, where nothing else would
    // report it.
    state();
    passes = director.passCount();
    return out.str();
}

}  // namespace

TEST_F(TimelineTest, FastForwardGivesTheSameCallbacksStatesAndTimesAsFrameStepping) {
    uint64_t steppedPasses = 0, fastPasses = 0;
    const std::string stepped = runScenario(false, steppedPasses);
    const std::string fast = runScenario(true, fastPasses);
    // Compared as text, so a callback that is missing, added, out of order or a frame late fails
    // the test.
    EXPECT_EQ(fast, stepped);
    // Stepping takes one pass for each frame, which gives the measure for the fast run.
    EXPECT_EQ(steppedPasses, 200u);
    EXPECT_LT(fastPasses, 100u);  // stretches without a callback were crossed in one step
    // Two transcripts without any callback would be equal as well, so both timelines must have
    // reported at least once.
    EXPECT_NE(stepped.find("last t="), std::string::npos);
    EXPECT_NE(stepped.find("inner t="), std::string::npos);
}
