/*
 * Checks the table of transition ids and the scene change built on it. createTransition() is tried
 * directly for its result and its effect on the director's depth test; replaceScene() is tried by
 * running frames until the new scene is the running one.
 */
#include <gtest/gtest.h>

#include "TransitionEffect.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

class TransitionEffectTest : public test::EngineTest {};

TEST_F(TransitionEffectTest, EveryIdOfTheTableMakesAnEffectAndOthersNone) {
    for (int id = 0; id <= 40; ++id) {
        SCOPED_TRACE(id);
        // The test holds its own references, so both objects can be inspected although neither is
        // handed to the director.
        RefPtr<Scene> target(Scene::create());
        RefPtr<TransitionScene> t(TransitionEffect::createTransition(id, 0.5, target.get()));
        ASSERT_NE(t.get(), nullptr);
        EXPECT_EQ(t->incoming(), target.get());
        EXPECT_DOUBLE_EQ(t->duration(), 0.5);
        // Only the page turns leave the depth test on.
        EXPECT_EQ(director().depthTest(), id == 8 || id == 9);
    }
    // -1 is left out because replaceScene() takes it below as a plain replacement.
    for (int id : {-2, 41, 1000}) {
        EXPECT_EQ(TransitionEffect::createTransition(id, 0.5, Scene::create()), nullptr);
        EXPECT_FALSE(director().depthTest());
    }
}

TEST_F(TransitionEffectTest, PlainReplacementAndTheHalfSecondEffects) {
    Scene* plain = Scene::create();
    TransitionEffect::replaceScene(plain, -1);
    frames(1);
    EXPECT_EQ(director().runningScene(), plain);

    for (int id : {7, 17}) {
        SCOPED_TRACE(id);
        Scene* next = Scene::create();
        TransitionEffect::replaceScene(next, id);
        // One frame makes the transition itself the running scene; the target takes its place only
        // when the effect ends.
        frames(1);
        EXPECT_NE(dynamic_cast<TransitionScene*>(director().runningScene()), nullptr);
        frames(30);  // 0.5 s after the frame that switched
        EXPECT_EQ(director().runningScene(), next);
    }
}

TEST_F(TransitionEffectTest, AnUnknownIdStillShowsTheSceneWithoutAnEffect) {
    LogCapture capture;
    Scene* next = Scene::create();
    TransitionEffect::replaceScene(next, 99);
    frames(1);
    EXPECT_EQ(director().runningScene(), next);
    // The fallback must also leave a trace in the log, naming the id.
    EXPECT_TRUE(capture.contains("unknown transition id 99"));
}
