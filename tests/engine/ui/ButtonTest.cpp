/*
 * Checks how a Button reports touches, draws itself and survives being changed or removed in the
 * middle of a touch. Tests add a button to the scene, feed it touch phases at fixed points, and
 * compare the texts its callback gathered with an expected sequence. That record is shared by
 * everything in one test, so loops over several cases empty it before each one. Drawing is checked
 * through a recording canvas that keeps the picture, tint and size of what was drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Events become text so that a whole touch can be compared as one list, together with entries such
// as "floor" that no ButtonEvent stands for.
const char* eventName(ButtonEvent e) {
    switch (e) {
        case ButtonEvent::Began:
            return "began";
        case ButtonEvent::Moved:
            return "moved";
        case ButtonEvent::Ended:
            return "ended";
        case ButtonEvent::Cancelled:
            return "cancelled";
    }
    return "?";
}

}  // namespace

class ButtonTest : public uitest::UiTest {
protected:
    /// A 100 x 40 button centred on (360, 300): x 310..410, y 280..320.
    Button* addButton(Node* parent) {
        // The size is never set here: 100 x 40 comes from the normal picture, and the position is
        // the centre, so x runs from 360 - 50 to 360 + 50.
        Button* b = Button::create("pictures/btn_normal.png", "pictures/btn_pressed.png");
        b->setPosition(360, 300);
        parent->addChild(b, 1);
        b->setTouchCallback([this](Button* sender, ButtonEvent e) {
            events.push_back(eventName(e));
            lastSender = sender;
        });
        return b;
    }
    /// A full-screen listener under everything that claims what reaches it.
    void addFloor() {
        Node* floor = Node::create();
        floor->setContentSize({720, 1280});
        scene->addChild(floor, -10);
        TouchListener* l = TouchListener::create();
        // Returning true claims the touch. Only the beginning is recorded, so a touch that falls
        // through the button adds a single "floor" even when it is also lifted.
        l->onBegan = [this](const Touch&) {
            events.push_back("floor");
            return true;
        };
        director().events().addTouchListener(l, floor);
    }

    std::vector<std::string> events;
    Button* lastSender = nullptr;
};

TEST_F(ButtonTest, EndedOnlyWhenTheTouchEndsInsideOtherwiseCancelled) {
    struct Step {
        Phase phase;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // `edge` is the corner 360 + 50, 300 + 20, so the tap there checks that the outermost point
    // still counts as inside. `out` lies 90 to the right of the button.
    const Vec2 in{360, 300}, edge{410, 320}, out{500, 300};
    const std::vector<Case> cases = {
        {"tap inside", {{Phase::Began, in}, {Phase::Ended, in}}, {"began", "ended"}},
        {"tap on the edge", {{Phase::Began, edge}, {Phase::Ended, edge}}, {"began", "ended"}},
        {"slide out and lift",
         {{Phase::Began, in}, {Phase::Moved, out}, {Phase::Ended, out}},
         {"began", "moved", "cancelled"}},
        {"slide out and back",
         {{Phase::Began, in}, {Phase::Moved, out}, {Phase::Moved, in}, {Phase::Ended, in}},
         {"began", "moved", "moved", "ended"}},
        {"cancelled by the system", {{Phase::Began, in}, {Phase::Cancelled, in}}, {"began", "cancelled"}},
        {"begins outside", {{Phase::Began, out}, {Phase::Moved, in}, {Phase::Ended, in}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = addButton(scene);
        events.clear();
        for (const auto& s : c.steps) touch(s.phase, s.at);
        EXPECT_EQ(events, c.expected);
        // lastSender keeps its value from the case before, so it says nothing when no event was
        // expected.
        if (!c.expected.empty()) {
            EXPECT_EQ(lastSender, b);
        }
        EXPECT_FALSE(b->isPressed());
        // The button must go before the next case adds its own at the same place, or two would
        // compete for the touch.
        b->removeFromParent();
    }
}

TEST_F(ButtonTest, ADisabledOrInvisibleButtonLetsTheTouchThroughAnEnabledOneSwallowsIt) {
    addFloor();
    struct Case {
        const char* name;
        bool enabled, visible, bright;
        std::vector<std::string> expected;
    };
    // Bright changes only the look: the second row still gets both events. A touch let through
    // leaves "floor" alone, since the button reports neither its beginning nor its end.
    const std::vector<Case> cases = {
        {"enabled", true, true, true, {"began", "ended"}},
        {"enabled, not bright", true, true, false, {"began", "ended"}},
        {"disabled", false, true, true, {"floor"}},
        {"invisible", true, false, true, {"floor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = addButton(scene);
        b->setEnabled(c.enabled);
        b->setVisible(c.visible);
        b->setBright(c.bright);
        events.clear();
        touch(Phase::Began, {360, 300});
        touch(Phase::Ended, {360, 300});
        EXPECT_EQ(events, c.expected);
        b->removeFromParent();
    }
    // Hidden through a parent counts as invisible.
    Node* group = Node::create();
    scene->addChild(group, 1);
    addButton(group);
    // The button's own visible flag stays set; only its parent is hidden.
    group->setVisible(false);
    events.clear();
    touch(Phase::Began, {360, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"floor"}));
}

TEST_F(ButtonTest, DisablingDuringATouchEndsItAsCancelled) {
    Button* b = addButton(scene);
    touch(Phase::Began, {360, 300});
    b->setEnabled(false);
    // The lift is inside the button and would otherwise give "ended". The list also shows that
    // "cancelled" comes once, not once for disabling and again for the lift.
    touch(Phase::Ended, {360, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(ButtonTest, NotBrightDrawsTheDisabledPictureOrTheNormalOneDimmed) {
    Button* b = addButton(scene);
    // White leaves the picture's tint unchanged, so the dimming below can be read straight from
    // the numbers.
    b->setColor({255, 255, 255});
    uitest::RecordingCanvas canvas;
    canvas.draw(b);
    ASSERT_EQ(canvas.pictures().size(), 1u);
    EXPECT_EQ(canvas.pictures()[0].picture, fixtures() + "pictures/btn_normal.png");
    EXPECT_EQ(canvas.pictures()[0].tint, (Color4{255, 255, 255, 255}));
    EXPECT_EQ(canvas.pictures()[0].size, Size(100, 40));

    b->setBright(false);
    canvas.draw(b);
    // Still one picture after a second draw: each draw starts the recording afresh.
    ASSERT_EQ(canvas.pictures().size(), 1u);
    EXPECT_EQ(canvas.pictures()[0].picture, fixtures() + "pictures/btn_normal.png");
    EXPECT_EQ(canvas.pictures()[0].tint, (Color4{128, 128, 128, 255}));
    EXPECT_TRUE(b->isDrawnDimmed());

    // The button is still not bright here. With a disabled picture to show, the tint returns from
    // 128 to the full 255.
    ASSERT_TRUE(b->setDisabledPicture("pictures/btn_disabled.png"));
    canvas.draw(b);
    EXPECT_EQ(canvas.pictures()[0].picture, fixtures() + "pictures/btn_disabled.png");
    EXPECT_EQ(canvas.pictures()[0].tint, (Color4{255, 255, 255, 255}));

    b->setBright(true);
    touch(Phase::Began, {360, 300});
    canvas.draw(b);
    EXPECT_EQ(canvas.pictures()[0].picture, fixtures() + "pictures/btn_pressed.png");
    // The finger is still down but 190 to the right of the edge at 410, so the pressed picture
    // gives way to the normal one before any lift.
    touch(Phase::Moved, {600, 300});
    canvas.draw(b);
    EXPECT_EQ(canvas.pictures()[0].picture, fixtures() + "pictures/btn_normal.png");
}

TEST_F(ButtonTest, ChangingTheNormalPictureKeepsAnExplicitSizeAndRefusesMissingFiles) {
    Button* b = addButton(scene);
    LogCapture logs;
    // A refused picture leaves the old one in place, and the log names the missing file.
    EXPECT_FALSE(b->setNormalPicture("pictures/none.png"));
    EXPECT_TRUE(logs.contains("picture not found: \"pictures/none.png\""));
    EXPECT_EQ(b->normalPicture(), "pictures/btn_normal.png");
    ASSERT_TRUE(b->setNormalPicture("pictures/icon_a.png"));
    EXPECT_EQ(b->contentSize(), Size(64, 64));
    // Until now the size followed the picture, 64 x 64 for the icon. Once set by hand it stays 10
    // x 10 through the next change of picture.
    b->setContentSize({10, 10});
    ASSERT_TRUE(b->setNormalPicture("pictures/btn_normal.png"));
    EXPECT_EQ(b->contentSize(), Size(10, 10));
    EXPECT_EQ(Button::create("pictures/none.png"), nullptr);
}

TEST_F(ButtonTest, TheCallbackMayRemoveTheButtonsScreenOrReplaceItself) {
    Node* screen = Node::create();
    scene->addChild(screen);
    Button* b = addButton(screen);
    b->setTouchCallback([&](Button* sender, ButtonEvent e) {
        events.push_back(eventName(e));
        if (e == ButtonEvent::Began) {
            // This replaces the callback while it is running. The inner lambda refers to `screen`
            // in the test body, not to a copy in the outer lambda, so it stays usable when the
            // outer one is gone.
            sender->setTouchCallback([&](Button*, ButtonEvent e2) {
                events.push_back(std::string("new ") + eventName(e2));
                // Removes the button's whole screen while the button is still delivering "ended".
                if (e2 == ButtonEvent::Ended) screen->removeFromParent(true);
            });
        }
    });
    touch(Phase::Began, {360, 300});
    touch(Phase::Ended, {360, 300});
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "new ended"}));
    EXPECT_EQ(scene->childCount(), 0u);  // the screen is gone (and freed)
    // A touch where the button was must add nothing, so the count stays at two.
    touch(Phase::Began, {360, 300});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ButtonTest, AButtonAddedAgainAfterRemovalWithoutCleanupStillTakesTouches) {
    Button* b = addButton(scene);
    // Holds the button while it has no parent, since removal drops the parent's reference.
    RefPtr<Node> keep(b);
    b->removeFromParent(false);
    touch(Phase::Began, {360, 300});
    EXPECT_TRUE(events.empty());
    // Neither the callback nor a listener is set again: being back in the scene has to be enough.
    scene->addChild(b);
    touch(Phase::Began, {360, 300});
    touch(Phase::Ended, {360, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}
