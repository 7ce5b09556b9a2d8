/*
 * Checks how a numeric id becomes a scene transition, first by creating the effect directly and
 * then by replacing the running scene through it. The table below is indexed by id, so its order
 * is the expected mapping and an entry moved or inserted shifts the ones after it. Ids outside the
 * table create no transition, yet replacing a scene with such an id must still show that scene.
 */
#include <gtest/gtest.h>

#include "TransitionEffect.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

class TransitionEffectTest : public test::EngineTest {};

// The ids are stored in the program's calls and fixed: each makes its one effect.
constexpr const char* kEffectOfId[] = {
    "jump-zoom",
    "radial-wipe-counter-clockwise",
    "radial-wipe-clockwise",
    "wipe-horizontal",
    "wipe-vertical",
    "wipe-inside-out",
    "wipe-outside-in",
    "cross-fade",
    "page-turn-forward",
    "page-turn-backward",
    "tile-fade-top-right",
    "tile-fade-bottom-left",
    "strip-fade-up",
    "strip-fade-down",
    "tiles-off",
    "split-rows",
    "split-columns",
    "fade-through-black",
    "fade-through-white",
    "flip-vertical-left",
    "flip-vertical-right",
    "flip-horizontal-up",
    "flip-horizontal-down",
    "flip-diagonal-left",
    "flip-diagonal-right",
    "zoom-flip-vertical-left",
    "zoom-flip-vertical-right",
    "zoom-flip-horizontal-up",
    "zoom-flip-horizontal-down",
    "zoom-flip-diagonal-left",
    "zoom-flip-diagonal-right",
    "shrink-grow",
    "rotate-zoom",
    "move-in-left",
    "move-in-right",
    "move-in-top",
    "move-in-bottom",
    "slide-in-left",
    "slide-in-right",
    "slide-in-top",
    "slide-in-bottom",
};

TEST_F(TransitionEffectTest, EveryIdMakesItsOwnEffectAndOthersNone) {
    // The bound matches the table's 41 entries, 0 to 40; a new id needs both a new entry and a
    // higher limit here.
    for (int id = 0; id <= 40; ++id) {
        SCOPED_TRACE(id);
        // The references held here keep the scene and its transition alive until the checks of
        // this round are done.
        RefPtr<Scene> target(Scene::create());
        RefPtr<TransitionScene> t(TransitionEffect::createTransition(id, 0.5, target.get()));
        ASSERT_NE(t.get(), nullptr);
        EXPECT_STREQ(t->effectName(), kEffectOfId[id]);
        EXPECT_EQ(t->incoming(), target.get());
        // The setting must not carry over: id 9 leaves the depth test on, and id 10 right after it
        // has to find it off.
        EXPECT_DOUBLE_EQ(t->duration(), 0.5);
        // Only the page turns leave the depth test on.
        EXPECT_EQ(director().depthTest(), id == 8 || id == 9);
    }
    // Covers both sides of the valid range, including its nearest neighbours -1 and 41.
    for (int id : {-2, -1, 41, 1000}) {
        EXPECT_EQ(TransitionEffect::createTransition(id, 0.5, Scene::create()), nullptr);
        EXPECT_FALSE(director().depthTest());
    }
}

TEST_F(TransitionEffectTest, PlainReplacementAndTheHalfSecondEffects) {
    Scene* plain = Scene::create();
    // With -1 the scene is swapped directly, so it is itself the running scene after one frame.
    TransitionEffect::replaceScene(plain, -1);
    frames(1);
    EXPECT_EQ(director().runningScene(), plain);

    // 7 is the cross-fade and 17 the fade through black.
    for (int id : {7, 17}) {
        SCOPED_TRACE(id);
        Scene* next = Scene::create();
        TransitionEffect::replaceScene(next, id);
        frames(1);
        EXPECT_NE(dynamic_cast<TransitionScene*>(director().runningScene()), nullptr);
        // At 60 frames a second, 30 frames make up the 0.5 seconds, after which the new scene runs
        // without its wrapper.
        frames(30);  // 0.5 s after the frame that switched
        EXPECT_EQ(director().runningScene(), next);
    }
}

// Unlike -1, which asks for no effect, an id such as 99 is also reported in the log.
TEST_F(TransitionEffectTest, AnUnknownIdStillShowsTheSceneWithoutAnEffect) {
    LogCapture capture;
    Scene* next = Scene::create();
    TransitionEffect::replaceScene(next, 99);
    frames(1);
    EXPECT_EQ(director().runningScene(), next);
    EXPECT_TRUE(capture.contains("unknown transition id 99"));
}
