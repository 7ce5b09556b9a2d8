/*
 * Feeds raw mouse, wheel, key and focus calls into DesktopInput and checks what comes out at the
 * far end. Pointer positions enter in window pixels and pass through the Director's view, and
 * listeners attached to a running scene write each event as a line of text in one shared list.
 * Background and foreground changes go to a recording application instead. The Director is a
 * single shared instance, so every test starts and ends by resetting it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Keeps the notifications in order of arrival, so a repeated one shows up as an extra entry.
struct RecordingApp : Application {
    bool onLaunched() override { return true; }
    void onBackground() override { moments.push_back("background"); }
    void onForeground() override { moments.push_back("foreground"); }
    std::vector<std::string> moments;
};

/// A 450 x 800 window showing the 720 x 1280 design area, and a scene that
/// notes every touch phase it gets and every key.
class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& director = Director::instance();
        director.reset();
        director.setView(new View("test", {450, 800}));
        // 720/450 equals 1280/800, so ExactFit stretches both axes alike and one factor converts x
        // and y.
        director.setDesignResolution({720, 1280}, ResolutionPolicy::ExactFit);
        Scene* scene = Scene::create();
        director.runWithScene(scene);
        auto* touches = TouchListener::create();
        touches->onBegan = [this](const Touch& t) {
            note("began", t.location);
            return true;
        };
        touches->onMoved = [this](const Touch& t) { note("moved", t.location); };
        touches->onEnded = [this](const Touch& t) { note("ended", t.location); };
        touches->onCancelled = [this](const Touch& t) { note("cancelled", t.location); };
        director.events().addTouchListener(touches, scene);
        auto* keys = KeyListener::create();
        keys->onPressed = [this](int code) { events.push_back("pressed " + std::to_string(code)); };
        keys->onReleased = [this](int code) { events.push_back("released " + std::to_string(code)); };
        director.events().addKeyListener(keys, scene);
        auto* wheel = WheelListener::create();
        wheel->onWheel = [this](Vec2 at, Vec2 notches) {
            note("wheel", at);
            // Completes the line that note() has just pushed, so it must follow that call. Tenths
            // become whole numbers: 1.5 notches give "by 15".
            events.back() += " by " + std::to_string(int(std::lround(notches.y * 10)));
            return true;
        };
        director.events().addWheelListener(wheel, scene);
    }
    // The listeners capture this fixture. TearDown runs before its members are destroyed, so the
    // reset happens while the event list still exists.
    void TearDown() override { Director::instance().reset(); }
    void note(const char* phase, Vec2 p) {
        // Rounds instead of truncating, so a float result just under 360 still prints as 360.
        events.push_back(std::string(phase) + " " + std::to_string(int(std::lround(p.x))) + "," +
                         std::to_string(int(std::lround(p.y))));
    }

    RecordingApp app;
    // Holds a pointer to app, which is declared first and therefore outlives it.
    DesktopInput input{&app};
    std::vector<std::string> events;
};

}  // namespace

TEST_F(DesktopInputTest, TheLeftButtonIsTheFingerInDesignPoints) {
    // Window pixels (y down) are 1.6 design points each, y up.
    input.motion({10, 10});  // no button held: nothing
    input.buttonDown(DesktopInput::kLeftButton, {0, 0});
    input.motion({225, 400});
    input.buttonDown(DesktopInput::kLeftButton, {1, 1});  // already down: nothing
    input.buttonUp(DesktopInput::kLeftButton, {450, 800});
    input.motion({100, 100});
    // The middle entry is 225 * 1.6 = 360 across and 1280 - 400 * 1.6 = 640 up. The motion after
    // the release adds nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"began 0,1280", "moved 360,640", "ended 720,0"}));
    EXPECT_FALSE(input.touching());
}

TEST_F(DesktopInputTest, OtherButtonsAreIgnored) {
    input.buttonDown(3, {10, 10});
    input.buttonUp(3, {10, 10});
    // Left pressed on purpose, so the motion below comes with a button held that is not the left
    // one.
    input.buttonDown(2, {10, 10});
    input.motion({20, 20});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(input.touching());
}

TEST_F(DesktopInputTest, TheWheelTurnsAtThePointerInDesignPointsButNotInTheBackground) {
    input.wheel({225, 400}, {0, 1.5f});
    input.focusLost();
    input.wheel({225, 400}, {0, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"wheel 360,640 by 15"}));
}

TEST_F(DesktopInputTest, TheBackKeyIsPressedAndReleased) {
    input.backKey(true);
    input.backKey(false);
    EXPECT_EQ(events, (std::vector<std::string>{"pressed 6", "released 6"}));
}

TEST_F(DesktopInputTest, LosingTheWindowSendsTheAppToTheBackgroundOnceAndCancelsTheTouch) {
    input.buttonDown(DesktopInput::kLeftButton, {225, 400});
    input.focusLost();
    input.focusLost();  // minimised after losing focus: still once
    EXPECT_TRUE(input.inBackground());
    input.buttonUp(DesktopInput::kLeftButton, {225, 400});    // the cancelled touch does not end
    input.buttonDown(DesktopInput::kLeftButton, {225, 400});  // no touches in the background
    input.focusGained();
    input.focusGained();  // restored and focused: once
    EXPECT_FALSE(input.inBackground());
    input.focusGained();
    EXPECT_EQ(app.moments, (std::vector<std::string>{"background", "foreground"}));
    // The cancellation carries the position of the press.
    EXPECT_EQ(events, (std::vector<std::string>{"began 360,640", "cancelled 360,640"}));
}
