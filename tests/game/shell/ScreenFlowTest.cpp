// The screen flow: where each way into a whole screen leads, through which
// effect, and the level entry request that waits for the map.

#include <gtest/gtest.h>

#include <string>

#include "LayerLoading.h"
#include "ScreenFlow.h"
#include "engine/fx/Transitions.h"
#include "game/overlays/OverlayFixture.h"

using namespace engine;

class ScreenFlowTest : public test::OverlayTest {
protected:
    /// The layer of the scene coming in, inside its transition if there is one.
    static LayerBase* screenOf(Scene* s) {
        // While an effect runs, the running scene is the transition itself and the new screen sits
        // inside it.
        if (auto* t = dynamic_cast<TransitionScene*>(s)) s = t->incoming();
        // Gives null for a missing scene, for one without children, or when its first child is not
        // a LayerBase, so the caller checks before use.
        return s && !s->children().empty() ? dynamic_cast<LayerBase*>(s->children().front().get()) : nullptr;
    }
};

// Each row starts from an empty scene, makes one arrival and looks at the result a frame later:
// the kind of transition, the screen inside it, the loading target and the level entry flag.
TEST_F(ScreenFlowTest, EachArrivalLeadsToItsScreenThroughItsEffect) {
    using A = ScreenFlow::Arrival;
    enum Effect { None, CrossFade, FadeBlack };
    struct Case {
        A arrival;
        const char* screen;
        Effect effect;
        int loadTarget;  // for the loading screen
        bool levelEntry;
    };
    // MapAfterLevel and LevelEntryAfterLevel show the same screen, effect and target; only the
    // pending flag tells them apart.
    const Case cases[] = {
        {A::MainMenu, "LayerMainUI", FadeBlack, 0, false},
        {A::Map, "LayerLoading", None, ScreenFlow::LOAD_MAP, false},
        {A::Level, "LayerLoading", None, ScreenFlow::LOAD_LEVEL, false},
        {A::MapAfterLevel, "LayerLoading", CrossFade, ScreenFlow::LOAD_MAP, false},
        {A::LevelEntryAfterLevel, "LayerLoading", CrossFade, ScreenFlow::LOAD_MAP, true},
        {A::MapLoaded, "LayerMapScrollView", None, 0, false},
        {A::LevelLoaded, "LayerZoppel", None, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen + std::string(" by arrival ") + std::to_string(static_cast<int>(c.arrival)));
        // The flag outlives a scene change, so without this the row after LevelEntryAfterLevel
        // could start with it already set.
        ScreenFlow::setLevelEntryPending(false);
        director().replaceScene(Scene::create());
        frames(1);
        ScreenFlow::go(c.arrival);
        // One frame is enough to switch scenes and far less than the effect's 0.5 seconds, so a
        // transition is still the running scene here.
        frames(1);
        Scene* running = director().runningScene();
        auto* transition = dynamic_cast<TransitionScene*>(running);
        switch (c.effect) {
            case None:
                EXPECT_EQ(transition, nullptr);
                break;
            case CrossFade:
                EXPECT_NE(dynamic_cast<CrossFadeTransition*>(running), nullptr);
                break;
            case FadeBlack:
                EXPECT_NE(dynamic_cast<FadeThroughColourTransition*>(running), nullptr);
                break;
        }
        if (transition) {
            EXPECT_DOUBLE_EQ(transition->duration(), 0.5);
        }
        LayerBase* screen = screenOf(running);
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->kindName(), c.screen);
        // The target is compared only for a loading screen; the 0 in the other rows is never read.
        if (auto* loading = dynamic_cast<LayerLoading*>(screen)) {
            EXPECT_EQ(loading->loadTarget, c.loadTarget);
        }
        EXPECT_EQ(ScreenFlow::levelEntryPending(), c.levelEntry);
    }
}

// Neither of the two later arrivals may clear the request, even though they also lead to the map.
// Taking it returns true and clears it in the same call, so a second take returns false.
TEST_F(ScreenFlowTest, TheLevelEntryRequestWaitsThroughOtherArrivalsUntilTheMapTakesIt) {
    ScreenFlow::go(ScreenFlow::Arrival::LevelEntryAfterLevel);
    ScreenFlow::go(ScreenFlow::Arrival::MapAfterLevel);
    ScreenFlow::go(ScreenFlow::Arrival::Map);
    frames(1);
    EXPECT_TRUE(ScreenFlow::levelEntryPending());
    EXPECT_TRUE(ScreenFlow::takeLevelEntry());
    EXPECT_FALSE(ScreenFlow::takeLevelEntry()) << "one request opens one entry";
    EXPECT_FALSE(ScreenFlow::levelEntryPending());
}
