/*
 * Checks per-frame updates and named timers: when they start, how they catch up, and when they
 * hold still. Nodes schedule callbacks on themselves, the tests step frames, and counters show how
 * often the callbacks ran. Time counts only while the node is in the running scene and neither it
 * nor the director is paused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Counter : public Node {
public:
    void update(float dt) override {
        ++updates;
        total += dt;
    }
    int updates = 0;
    float total = 0;
};

}  // namespace

class SchedulerTest : public test::EngineTest {};

TEST_F(SchedulerTest, PerFrameUpdateRunsWhileTheNodeRuns) {
    // The reference keeps the counter alive through the first five frames, when no parent holds
    // it.
    RefPtr<Counter> c(createObject<Counter>());
    c->scheduleUpdate();
    frames(5);
    EXPECT_EQ(c->updates, 0);  // not in the running scene yet
    scene->addChild(c.get());
    frames(5);
    EXPECT_EQ(c->updates, 5);
    EXPECT_NEAR(c->total, 5.0 / 60, 1e-6);
    c->unscheduleUpdate();
    frames(5);
    EXPECT_EQ(c->updates, 5);
}

TEST_F(SchedulerTest, IntervalCallsCatchUpOnLongFramesAndRescheduleKeepsOne) {
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.5f, "tick");
    // Counting in hundreds shows which callback ran: one stray call of the replaced timer would
    // leave a total that is not a multiple of 100.
    n->schedule([&](float) { calls += 100; }, 0.5f, "tick");  // replaces, does not add
    director().stepFrame(0.49);
    EXPECT_EQ(calls, 0);
    // The time is now 0.51 s, past the first due time of 0.5 s. The 1.0 s frame after it passes
    // 1.0 s and 1.5 s, hence two calls.
    director().stepFrame(0.02);
    EXPECT_EQ(calls, 100);
    director().stepFrame(1.0);  // two intervals passed in one frame
    EXPECT_EQ(calls, 300);
    n->unschedule("tick");
    director().stepFrame(1.0);
    EXPECT_EQ(calls, 300);
    EXPECT_FALSE(n->isScheduled("tick"));
}

TEST_F(SchedulerTest, OnceFiresOnceAndPausesWithNodeAndDirector) {
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->scheduleOnce([&](float) { ++calls; }, 0.1f, "once");
    frames(3);
    n->pause();
    frames(10);
    EXPECT_EQ(calls, 0);
    n->resume();
    director().pause();
    frames(10);
    EXPECT_EQ(calls, 0);
    director().resume();
    // 0.1 s is six frames: three ran before the pauses and three run now. The 20 paused frames in
    // between do not count.
    frames(3);
    EXPECT_EQ(calls, 1);
    frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(SchedulerTest, TimersAddedDuringAPassWaitForTheNextFrame) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<uint64_t> frameOfCall;
    n->schedule(
        [&](float) {
            frameOfCall.push_back(director().frameCount());
            // The callback cancels its own timer and then goes on using its captures, so the
            // scheduler has to keep the callable alive until it returns.
            n->unschedule("first");
            n->schedule([&](float) { frameOfCall.push_back(100 + director().frameCount()); }, 0, "second");
        },
        0, "first");
    frames(3);
    // The new timer is added during frame 1 and first fires in frame 2, logged as 102. A 101 here
    // would mean it ran in the pass that added it.
    EXPECT_EQ(frameOfCall, (std::vector<uint64_t>{1, 102, 103}));
}
