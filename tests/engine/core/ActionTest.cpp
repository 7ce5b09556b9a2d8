/*
 * Checks how actions change nodes over time by stepping the director through frames of known
 * length and reading the nodes afterwards. One table runs many kinds of action at several frame
 * lengths and demands exact end values; the other tests cover easing, ordering, callbacks, removal
 * and pausing. Most expectations are worked out in frames of 1/60 s, so timings are stated as
 * frame counts. An action advances only when frames are stepped after runAction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

class ActionTest : public test::EngineTest {
protected:
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    /// Steps frames of an odd length until `seconds` have passed (and a bit more).
    void runOdd(double seconds, double frame) {
        // The bound adds one frame so that rounding cannot leave the action unfinished. For 0.5 s
        // in frames of 2 s, t takes the values 0 and 2, which gives two steps.
        for (double t = 0; t < seconds + frame; t += frame) director().stepFrame(frame);
    }
};

struct EndStateCase {
    const char* name;
    // A function rather than a ready action, because each frame length needs a fresh one.
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

TEST_F(ActionTest, EveryActionEndsExactlyOnItsTargetWhateverTheFrameLength) {
    // The expected values assume the pose set in the loop below: position (10, 20), scale 2 and
    // rotation 45. Relative actions add to it or multiply it, so MoveBy (7, 9) ends at (17, 29)
    // and ScaleBy 3 at 6.
    const std::vector<EndStateCase> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5, {100, -30});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{100, -30}));
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(0.5, {7, 9});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{17, 29}));
         }},
        {"BezierTo",
         [] {
             return BezierMove::to(0.37, {0, 100}, {50, 100}, {80, 3});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{80, 3}));
         }},
        {"BezierBy",
         [] {
             return BezierMove::by(0.37, {0, 100}, {50, 100}, {80, 3});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{90, 23}));
         }},
        {"SplineClosed",
         [] {
             // Spline points are offsets from where the node stands. The closed curve returns to
             // its first point, offset (0, 0), while the open one below stops at (50, 50), giving
             // (60, 70).
             return SplineMove::create(0.9, {{0, 0}, {50, 0}, {50, 50}}, 0.5f, true);
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{10, 20}));
         }},
        {"SplineOpen",
         [] {
             return SplineMove::create(0.9, {{0, 0}, {50, 0}, {50, 50}}, 0.5f, false);
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{60, 70}));
         }},
        {"ScaleTo", [] { return ScaleTo::create(0.3, 0.9f, 1.7f); },
         [](Node* n) {
             EXPECT_EQ(n->scaleX(), 0.9f);
             EXPECT_EQ(n->scaleY(), 1.7f);
         }},
        {"ScaleBy", [] { return ScaleTo::by(0.3, 3, 0.5f); },
         [](Node* n) {
             EXPECT_EQ(n->scaleX(), 6.0f);
             EXPECT_EQ(n->scaleY(), 1.0f);
         }},
        {"RotateTo", [] { return RotateTo::create(0.1, -15); },
         [](Node* n) { EXPECT_EQ(n->rotation(), -15.0f); }},
        {"RotateBy", [] { return RotateTo::by(0.1, 720); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 765.0f); }},
        {"FadeOut", [] { return FadeTo::out(0.25); }, [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(0.25, 77); }, [](Node* n) { EXPECT_EQ(n->opacity(), 77); }},
        {"ElasticOut",
         [] {
             // This curve swings around its target on the way, so the last step has to set the
             // target itself.
             return Eased::create(MoveTo::create(0.5, {3, 4}), Easing::ElasticOut);
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{3, 4}));
         }},
        {"BackIn", [] { return Eased::create(ScaleTo::create(0.5, 0.0f), Easing::BackIn); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 0.0f); }},
        {"BounceOutInSequence",
         [] {
             return Sequence::create(
                 {Delay::create(0.05), Eased::create(MoveBy::create(0.2, {1, 1}), Easing::BounceOut)});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{11, 21}));
         }},
        {"RepeatThreeTimes",
         [] {
             // Each round starts where the previous one ended: 10 + 3 x 1 = 13.
             return Repeat::create(MoveBy::create(0.07, {1, 0}), 3);
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{13, 20}));
         }},
    };
    // The lengths run from a normal frame to 2 s, longer than any action in the table. Long frames
    // make sequences and repeats pass through several parts in one step.
    for (double frame : {1.0 / 60, 1.0 / 7, 0.033, 0.5, 2.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(frame));
            Node* n = addNode();
            n->setPosition(10, 20);
            n->setScale(2, 2);
            n->setRotation(45);
            Action* action = c.make();
            n->runAction(action);
            // Durations are in nanoseconds, hence the division. The value is read before the first
            // step, because the node lets go of the action once it has finished.
            runOdd(static_cast<double>(action->duration()) / 1e9, frame);
            EXPECT_EQ(n->runningActionCount(), 0u);
            c.check(n);
            n->removeFromParent();
        }
    }
}

TEST_F(ActionTest, EasingCurvesStartAtZeroAndEndAtOne) {
    // The loop relies on the enumerators being consecutive from Linear to RateInOut; a curve
    // outside that range would not be checked.
    for (int curve = static_cast<int>(Easing::Linear); curve <= static_cast<int>(Easing::RateInOut);
         ++curve) {
        SCOPED_TRACE(curve);
        EXPECT_NEAR(ease(static_cast<Easing>(curve), 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(ease(static_cast<Easing>(curve), 1.0f), 1.0f, 1e-5);
    }
    EXPECT_GT(ease(Easing::SineOut, 0.5f), 0.5f);
    EXPECT_LT(ease(Easing::SineIn, 0.5f), 0.5f);
    EXPECT_LT(ease(Easing::BackIn, 0.2f), 0.0f);  // overshoots backwards first
}

TEST_F(ActionTest, SequenceRunsPartsInOrderAndSpawnTogether) {
    Node* n = addNode();
    std::vector<std::string> calls;
    // The callbacks note the frame they run in. The first one takes no time, so the spawn starts
    // in the same frame; otherwise its 0.5 s would end on frame 31 instead of 30.
    n->runAction(Sequence::create({
        CallFunction::create([&] { calls.push_back("start@" + std::to_string(director().frameCount())); }),
        Spawn::create({MoveBy::create(0.5, {30, 0}),
                       Sequence::create({Delay::create(0.25), CallFunction::create([&] {
                                             calls.push_back("mid@" +
                                                             std::to_string(director().frameCount()));
                                         })})}),
        CallFunction::create([&] { calls.push_back("end@" + std::to_string(director().frameCount())); }),
    }));
    // Fifteen frames are 0.25 s, half of the move, so x is 15 of 30.
    frames(15);
    EXPECT_NEAR(n->position().x, 15, 1e-3);
    frames(20);
    // 0.25 s and 0.5 s of 1/60 s frames end on frames 15 and 30.
    EXPECT_EQ(calls, (std::vector<std::string>{"start@1", "mid@15", "end@30"}));
    EXPECT_EQ(n->position(), (Vec2{30, 0}));
}

TEST_F(ActionTest, ShakeRotationsChainAsTheErrorShakeUsesThem) {
    Node* n = addNode();
    n->runAction(Sequence::create({Spawn::create({RotateTo::create(0.1, 30), ScaleTo::create(0.1, 0.9f)}),
                                   Spawn::create({RotateTo::create(0.08, -15), ScaleTo::create(0.08, 1.0f)}),
                                   RotateTo::create(0.05, 0)}));
    frames(6);
    // The sixth frame ends the first part and carries its 2 ns overshoot into the second.
    EXPECT_NEAR(n->rotation(), 30.0f, 1e-3);
    EXPECT_NEAR(n->scale(), 0.9f, 1e-5);
    // The parts last 0.23 s together, just under 14 frames. Sixteen frames have now run, so the
    // final values must be exact.
    frames(10);
    EXPECT_EQ(n->rotation(), 0.0f);
    EXPECT_EQ(n->scale(), 1.0f);
}

TEST_F(ActionTest, StoppingFromInsideACallbackEndsTheSequence) {
    Node* n = addNode();
    int after = 0;
    // The node drops the sequence while the sequence is still running its first part. The second
    // callback also takes no time, so it would run at once if the stop were not noticed.
    n->runAction(Sequence::create({CallFunction::withNode([](Node* self) { self->stopAllActions(); }),
                                   CallFunction::create([&] { ++after; })}));
    frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndRemoveSelfRemoves) {
    Node* spinner = addNode();
    spinner->runAction(Repeat::forever(RotateTo::by(0.5, 90)));
    Node* doomed = addNode();
    // This reference keeps the node alive after it leaves its parent, so that the checks below can
    // still read it.
    RefPtr<Node> watch(doomed);
    doomed->runAction(Sequence::create({Delay::create(0.2), RemoveSelf::create()}));
    frames(60);
    // Sixty frames are 1 s, two rounds of 90 degrees, and the action is still running.
    EXPECT_NEAR(spinner->rotation(), 180, 1e-2);
    EXPECT_EQ(spinner->runningActionCount(), 1u);
    EXPECT_EQ(doomed->parent(), nullptr);
    EXPECT_EQ(doomed->runningActionCount(), 0u);
}

TEST_F(ActionTest, PausedNodesAndAPausedDirectorHoldTheirActions) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0, {60, 0}));
    frames(10);
    n->pause();
    frames(10);
    // The move covers one point per frame, so x counts the frames that reached the action: 10
    // before the pause and none during it.
    EXPECT_NEAR(n->position().x, 10, 1e-3);
    n->resume();
    director().pause();
    frames(10);
    EXPECT_NEAR(n->position().x, 10, 1e-3);
    director().resume();
    frames(10);
    // Both pauses hold progress without losing it or catching up: of 40 frames only the first and
    // last ten count, which gives 20.
    EXPECT_NEAR(n->position().x, 20, 1e-3);
}
