/*
 * Checks how the director moves from frame to frame: scene switches, transitions, stopping and
 * pausing, window mapping, and fast-forward, which covers many frames in one pass. The scene tests
 * compare a shared log that scenes write to as they enter, become ready and exit, so one
 * comparison proves both what happened and in what order. The fast-forward tests run outside the
 * fixture, so they reset the Director singleton, give it a view and a scene, and reset it again at
 * the end. Frame counts throughout rest on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Logs scene life cycle calls as "name:event". The overrides call the base first, so a line is
// written only once the engine's own handling has returned.
class LoggingScene : public Scene {
public:
    static LoggingScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* s = createObject<LoggingScene>();
        // The log has to be set before the scene reaches the director, as the overrides use the
        // pointer without a null check.
        s->log_ = log;
        s->setName(name);
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(name() + ":ready");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(name() + ":exit");
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace

class DirectorTest : public test::EngineTest {
protected:
    // Outlives the scenes, which log into it until the director is reset.
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAfterTheFramesActions) {
    director().replaceScene(LoggingScene::create(&log, "a"));
    // replaceScene only queues the scene, so nothing has entered yet; the switch comes with the
    // next frame.
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:ready"}));
    director().replaceScene(LoggingScene::create(&log, "b"));
    frames(1);
    // Without a transition the outgoing scene exits before the incoming one enters, and both
    // happen within the one frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:ready", "a:exit", "b:enter", "b:ready"}));
    EXPECT_EQ(director().runningScene()->name(), "b");
    director().replaceScene(nullptr);  // refused
    frames(1);
    EXPECT_EQ(director().runningScene()->name(), "b");
}

TEST_F(DirectorTest, ATransitionEntersTheNewSceneAtOnceAndExitsTheOldAtTheEnd) {
    director().replaceScene(LoggingScene::create(&log, "old"));
    frames(1);
    log.clear();
    auto* transition = createObject<TransitionScene>(0.5, LoggingScene::create(&log, "new"));
    ASSERT_NE(transition, nullptr);
    director().replaceScene(transition);
    frames(1);
    // While the transition runs, both scenes are in play: "old" has not exited and "new" is
    // entered but not ready. Events stay disabled for that time, so input reaches neither.
    EXPECT_EQ(log, (std::vector<std::string>{"new:enter"}));
    EXPECT_FALSE(director().events().isEnabled());
    // The transition's clock starts with the frame after the one that switched to it.
    frames(29);
    // 0.5 s is 30 frames. The switching frame does not count, so the clock now stands at 29/60 s
    // and the transition is still the running scene; one more frame completes it.
    EXPECT_EQ(director().runningScene(), transition);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"new:enter", "old:exit", "new:ready"}));
    EXPECT_EQ(director().runningScene()->name(), "new");
    EXPECT_TRUE(director().events().isEnabled());
}

TEST_F(DirectorTest, StoppedAnimationMakesNoFramesAndPauseKeepsDrawing) {
    director().stopAnimation();
    frames(10);
    EXPECT_EQ(director().frameCount(), 0u);
    director().startAnimation();
    director().pause();
    // A paused director still counts frames, unlike a stopped one, so the count goes from 0 to 10
    // here.
    frames(10);
    EXPECT_EQ(director().frameCount(), 10u);
}

TEST_F(DirectorTest, ExactFitStretchesEachAxisAndFlipsY) {
    director().view()->setFrameSize({450, 800});
    // Window y runs down from the top, design y up from the bottom. With a 720 x 1280 design, x is
    // 225 * 720 / 450 = 360, and window y 0 is the top edge, so design y is 1280.
    const Vec2 p = director().view()->windowToDesign({225, 0});
    EXPECT_FLOAT_EQ(p.x, 360);
    EXPECT_FLOAT_EQ(p.y, 1280);
    // Here the axes have different factors: x doubles (720 / 360) while y keeps its scale, so 180
    // becomes 360 and the bottom edge at 1280 becomes 0. A single shared scale would fail this.
    director().view()->setFrameSize({360, 1280});
    EXPECT_FLOAT_EQ(director().view()->windowToDesign({180, 1280}).x, 360);
    EXPECT_FLOAT_EQ(director().view()->windowToDesign({180, 1280}).y, 0);
}

// A scene full of timed things that log what they do, the frame they do it in and
// the state of every node at that moment.
std::string runScenario(bool fastForward) {
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("t", {720, 1280}));
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    std::ostringstream trace;
    std::vector<Node*> nodes;
    for (int i = 0; i < 4; ++i) {
        Node* n = Node::create();
        n->setName("n" + std::to_string(i));
        scene->addChild(n);
        nodes.push_back(n);
    }
    // A trace line holds the frame number, the event, and the position, rotation and opacity of
    // the scene's current children, so a state that drifts shows up even when the events keep
    // their order. The callbacks below hold copies of this lambda, which itself refers to the
    // local trace, so none of them may run after this function returns.
    auto note = [&, scene](const std::string& what) {
        trace << director.frameCount() << ' ' << what;
        for (const auto& child : scene->children()) {
            // The cast prints opacity as a number; a stream would print a byte-sized integer as a
            // character.
            trace << ' ' << child->name() << '(' << child->position().x << ',' << child->position().y << ','
                  << child->rotation() << ',' << int(child->opacity()) << ')';
        }
        trace << '\n';
    };
    // The eased 0.7 s move puts "a" near frame 42, and the 1.3 s curve after it puts "b" near
    // frame 120.
    nodes[0]->runAction(Sequence::create({Eased::create(MoveBy::create(0.7, {100, 0}), Easing::SineOut),
                                          CallFunction::create([=] { note("a"); }),
                                          BezierMove::by(1.3, {0, 50}, {50, 50}, {50, 0}),
                                          CallFunction::create([=] { note("b"); })}));
    // Six turns of 0.25 s give a "spin" about every 15 frames until 1.5 s, which tests that time
    // carries over correctly between repeats.
    nodes[1]->runAction(Repeat::create(
        Sequence::create({RotateTo::by(0.25, 90), CallFunction::create([=] { note("spin"); })}), 6));
    // The node removes itself after the 0.9 s fade, so the child list changes in the middle of the
    // run and later trace lines show three nodes.
    nodes[2]->runAction(Sequence::create(
        {FadeTo::out(0.9), CallFunction::create([=] { note("faded"); }), RemoveSelf::create()}));
    // A timer that fires once and one that repeats about every 24 frames, beside an action that
    // has no end, so fast-forward must order timers against actions right up to the last of the
    // 180 frames.
    nodes[3]->scheduleOnce([=](float) { note("timer"); }, 1.1f, "late");
    nodes[3]->schedule([=](float) { note("tick"); }, 0.4f, "tick");
    nodes[3]->runAction(Repeat::forever(SplineMove::create(0.8, {{0, 0}, {30, 0}, {0, 30}}, 0.2f, true)));
    director.advanceSeconds(3.0, fastForward);
    note("end");
    director.reset();
    return trace.str();
}

TEST(DirectorFastForward, GivesExactlyTheStatesAndOrderOfFrameStepping) {
    const std::string stepped = runScenario(false);
    const std::string skipped = runScenario(true);
    // Guards against an empty success: two blank or cut-short traces would be equal too.
    EXPECT_NE(stepped.find(" faded "), std::string::npos);
    EXPECT_EQ(stepped, skipped);
}

TEST(DirectorFastForward, SkipsQuietStretchesAndStopsForPerFrameWork) {
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("t", {720, 1280}));
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    // The delay ends near frame 600 of the 1200, so there is a long quiet stretch on both sides of
    // the one event.
    n->runAction(Sequence::create({Delay::create(10), CallFunction::create([&] { ++calls; })}));
    director.advanceSeconds(20, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director.frameCount(), 1200u);
    EXPECT_LE(director.passCount(), 4u);  // instead of 1200

    // A per-frame update has to see every frame.
    struct Ticker : Node {
        void update(float) override { ++count; }
        int count = 0;
    };
    auto* ticker = createObject<Ticker>();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    // Ticker leaves updateFoldFrames as Node defines it and so gets one call for each of the 60
    // added frames, even with fast-forward on.
    director.advanceSeconds(1, true);
    EXPECT_EQ(ticker->count, 60);
    director.reset();
}

// A per-frame update that counts frames and acts every 25th: folded by
// fast-forward into calls of at most 25 frames, ending on the frames it acts in.
struct Counter : Node {
    void update(float dt) override {
        // A folded call passes the time of all its frames together, so the number of frames is
        // recovered from dt: 25/60 s gives 25. Rounding absorbs the float error.
        const int64_t n = std::llround(dt * 60.0);
        frames += n;
        ++calls;
        // One frame folded in: the act happens on the frame that makes 25.
        if (frames % 25 == 0) acts.push_back(frames);
        // frames - n is the count before this call. From 90 the next act is 10 frames away, so an
        // n of 11 would reach 101 and miss the act at 100.
        if (n > 25 - (frames - n) % 25) broken = true;  // a fold went past an act
    }
    // The number of frames up to and including the next act: 25 at count 0, 10 at count 90. It
    // stays between 1 and 25; a result of 1 asks for a call in each frame.
    int64_t updateFoldFrames() const override { return folding ? 25 - frames % 25 : 1; }
    bool folding = true;
    int64_t frames = 0;
    int calls = 0;
    bool broken = false;
    std::vector<int64_t> acts;
};

TEST(DirectorFastForward, FoldsTheFramesAnUpdateAllowsAndNoMore) {
    struct Case {
        bool fastForward;
        bool folding;
        int calls;
    };
    // 200 frames with an action ending at frame 90 (1.5 s): stepping calls the
    // update 200 times; folding by 25 calls it about once per 25 and round the
    // action's end; an update that folds nothing sees every frame.
    for (const Case& c : {Case{false, true, 200}, Case{true, true, 12}, Case{true, false, 200}}) {
        Director& director = Director::instance();
        director.reset();
        director.setView(new View("t", {720, 1280}));
        Scene* scene = Scene::create();
        director.runWithScene(scene);
        auto* counter = createObject<Counter>();
        counter->folding = c.folding;
        scene->addChild(counter);
        counter->scheduleUpdate();
        int64_t endedAt = -1;
        counter->runAction(
            Sequence::create({Delay::create(1.5), CallFunction::create([&] { endedAt = counter->frames; })}));
        director.advanceSeconds(200.0 / 60.0, c.fastForward);
        // The label is two digits, fast-forward then folding, so "10" is the case that
        // fast-forwards an update which folds nothing.
        SCOPED_TRACE(std::to_string(c.fastForward) + std::to_string(c.folding));
        EXPECT_EQ(counter->frames, 200);
        EXPECT_EQ(counter->acts, (std::vector<int64_t>{25, 50, 75, 100, 125, 150, 175, 200}));
        EXPECT_EQ(endedAt, 90) << "the action ends in its frame, after that frame's update";
        EXPECT_FALSE(counter->broken);
        // The call count is checked as a range, 8 to 12 for the folded case, as the number of
        // passes round the action's end is not fixed. The stops it needs are nine: 25, 50, 75, 90,
        // 100, 125, 150, 175 and 200.
        EXPECT_LE(counter->calls, c.calls);
        EXPECT_GE(counter->calls, c.calls - 4);
        director.reset();
    }
}
