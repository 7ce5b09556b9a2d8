/*
 * Runs every effect of the shared table through a real director and checks when scenes enter and
 * exit, when touches are off and what is drawn at chosen points of progress. WatchedScene notes
 * its life cycle and touches, while RecordingCanvas turns draw calls into a list that tests read
 * back. The drawing tests go through startAndDrawAt, which starts an effect of one second, steps
 * it frame by frame and attaches the recorder just for the last frame. Looped cases share one
 * director, so each drawing case ends by putting the outgoing scene back and running a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TransitionTable.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/Transitions.h"
#include "support/EngineFixture.h"

using namespace engine;
using test::Effect;
using test::effect;
using test::effects;
using test::Factory;

namespace {

/// A scene that notes when it enters and exits (virtual time) and whether a
/// tap reached it.
class WatchedScene : public Scene {
public:
    static WatchedScene* create(Color4 colour) { return createObject<WatchedScene>(colour); }
    bool init(Color4 colour) {
        if (!Scene::init()) return false;
        addChild(ColorLayer::create(colour));
        auto* listener = TouchListener::create();
        // Counts every touch that gets as far as the scene, so a touch let through during a
        // transition shows up as a count above zero. The callback holds `this` as a plain pointer
        // and must not run once the scene is gone.
        listener->onBegan = [this](const Touch&) {
            ++touches;
            return true;
        };
        Director::instance().events().addTouchListener(listener, this);
        return true;
    }
    using Scene::init;
    // The base class goes first, then the time is noted. A second entry would overwrite the time,
    // which is why the count is kept beside it.
    void onEnter() override {
        Scene::onEnter();
        entered = Director::instance().now();
        ++enters;
    }
    void onExit() override {
        Scene::onExit();
        exited = Director::instance().now();
        ++exits;
    }
    // Virtual times start at -1, which no clock reading gives, so a scene that never entered or
    // exited can be told from one that did so at time 0.
    Ticks entered = -1, exited = -1;
    int enters = 0, exits = 0, touches = 0;
};

/// Records what is drawn; with `offscreen` it also keeps offscreen pictures.
class RecordingCanvas : public Canvas {
public:
    // One draw call of any kind. Fields that a kind has no value for stay empty: a fill has no
    // picture, and triangles carry their places in `vertices` instead of `world`.
    struct Call {
        std::string kind;
        std::string picture;
        Rect source;
        Size size;
        Transform world;
        Color4 tint;
        std::vector<TexturedVertex> vertices;
        // False for whatever is drawn while an offscreen picture is open, and for the call that
        // opens it.
        bool onScreen = true;
    };
    explicit RecordingCanvas(bool offscreen) : offscreen_(offscreen) {}

    void drawPicture(const std::string& picture, const Rect& source, Size size, const Transform& world,
                     Color4 tint) override {
        calls.push_back({"picture", picture, source, size, world, tint, {}, depth_ == 0});
    }
    void fillRect(Size size, const Transform& world, Color4 colour) override {
        calls.push_back({"fill", "", {}, size, world, colour, {}, depth_ == 0});
    }
    void pushClip(Size size, const Transform& world) override {
        // Clips are counted and also recorded, so they appear in shown() among the drawing calls.
        ++clips_;
        calls.push_back({"clip", "", {}, size, world, {}, {}, depth_ == 0});
    }
    void popClip() override {
        --clips_;
        // Checked at each pop, because a pop before its push would still end at zero and pass
        // balanced().
        EXPECT_GE(clips_, 0) << "more clips popped than pushed";
    }
    bool beginOffscreen(const std::string& name, Size size) override {
        // Refusing leaves the depth alone, so an effect that gets false must draw directly and not
        // call endOffscreen(); if it did, the depth would end at -1 and balanced() would fail.
        if (!offscreen_) return false;
        EXPECT_EQ(depth_, 0) << "offscreen pictures do not nest here";
        ++depth_;
        calls.push_back({"offscreen", name, {}, size, {}, {}, {}, false});
        return true;
    }
    void endOffscreen() override { --depth_; }
    void drawTriangles(const std::string& picture, const TexturedVertex* vertices, std::size_t count,
                       Color4 tint) override {
        EXPECT_EQ(count % 3, 0u);
        // The vertices are copied from the pointer range, so the caller's array need only live
        // until this call returns.
        calls.push_back({"triangles", picture, {}, {}, {}, tint, {vertices, vertices + count}, depth_ == 0});
    }

    /// The calls that reached the screen (not an offscreen picture).
    std::vector<Call> shown() const {
        // Keeps the order of drawing, so in a result of two calls index 0 lies below index 1.
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.onScreen) out.push_back(c);
        }
        return out;
    }
    // Both counters must be back at zero, so a clip or an offscreen picture left open fails as
    // surely as one closed too often.
    bool balanced() const { return clips_ == 0 && depth_ == 0; }
    std::vector<Call> calls;

private:
    bool offscreen_;
    int clips_ = 0;
    int depth_ = 0;
};

// The picture names by which the tests tell the two scenes apart. They must match the names that
// the effects pass to beginOffscreen() and drawPicture() exactly.
const char* const kIn = "@transition/incoming";
const char* const kOut = "@transition/outgoing";

class TransitionTest : public test::EngineTest {
protected:
    // A transition needs a scene to leave, so the outgoing one must be running before a test
    // starts. The frame lets the director make the change, and the assert stops the test if it did
    // not.
    void SetUp() override {
        EngineTest::SetUp();
        outgoing = WatchedScene::create({200, 0, 0, 255});
        director().replaceScene(outgoing.get());
        frames(1);
        ASSERT_EQ(director().runningScene(), outgoing.get());
        incoming = WatchedScene::create({0, 0, 200, 255});
    }

    /// Starts a transition of one second and runs frames until its progress is
    /// `p` (to the frame), drawing only the last frame on `canvas`.
    TransitionScene* startAndDrawAt(const Factory& create, float p, Canvas& canvas) {
        // The pointer returned at the end carries no reference of its own, so callers use it
        // before they replace the scene again.
        TransitionScene* t = create(1.0, incoming.get());
        director().replaceScene(t);
        frames(1);  // the transition starts in this frame
        // Progress is counted in frames of 1/60 second over one second. For p = 0.25 this gives
        // 15: 14 frames go by undrawn, the fifteenth is drawn, and progress is 15/60.
        const auto more = static_cast<int64_t>(std::lround(p * 60));
        if (more > 0) frames(more - 1);
        director().setCanvas(&canvas);
        if (more > 0) {
            frames(1);
        } else {
            // At p = 0 the starting frame has already gone by without the canvas, and another
            // frame would move progress to 1/60, so the transition is drawn by hand instead.
            t->visit(canvas, Transform{}, 255, Color3{});
        }
        // The canvas is a local of the calling test, so the director must let go of it before that
        // test's scope ends.
        director().setCanvas(nullptr);
        EXPECT_NEAR(t->progress(), p, 1e-4) << t->effectName();
        return t;
    }

    // Kept alive across the scene changes of a test.
    RefPtr<WatchedScene> outgoing;
    RefPtr<WatchedScene> incoming;
};

// Half the cross product of two edges, taken without its sign so that the winding of the triangle
// does not matter. `v` must point to three vertices.
float triangleArea(const TexturedVertex* v) {
    return std::fabs((v[1].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y) -
                     (v[2].position.x - v[0].position.x) * (v[1].position.y - v[0].position.y)) /
           2;
}

}  // namespace

TEST_F(TransitionTest, EveryEffectHasItsOwnName) {
    std::set<std::string> names;
    for (const Effect& e : effects()) {
        // Held by a reference here because this transition is never handed to the director.
        RefPtr<TransitionScene> t = e.create(0.5, incoming.get());
        ASSERT_TRUE(t) << e.name;
        EXPECT_STREQ(t->effectName(), e.name);
        names.insert(t->effectName());
        EXPECT_DOUBLE_EQ(t->duration(), 0.5);
    }
    // The set drops duplicates, so two effects sharing a name give fewer than 41. Adding an effect
    // to the table means raising this number.
    EXPECT_EQ(names.size(), 41u);
}

TEST_F(TransitionTest, NoIncomingSceneMeansNoTransition) {
    LogCapture capture;
    for (const Effect& e : effects()) EXPECT_EQ(e.create(0.5, nullptr), nullptr) << e.name;
    EXPECT_TRUE(capture.contains("no incoming scene"));
}

// The order of entering and exiting, touches and the hand-over, for every effect.
TEST_F(TransitionTest, IncomingEntersAtOnceOutgoingExitsAfterTheDurationTouchesOffMeanwhile) {
    // The length of one frame is the most by which the end of a transition may overshoot its
    // duration.
    const Ticks frame = director().frameTicks();
    for (const Effect& e : effects()) {
        SCOPED_TRACE(e.name);
        // Each effect starts from a reset director, so that scenes, listeners or a touch lock left
        // by the one before cannot affect its counts. The view has to be set again afterwards.
        director().reset();
        director().setView(new View("test", {720, 1280}));
        NullCanvas canvas;
        director().setCanvas(&canvas);  // every frame drawn, as on a device
        auto* out = WatchedScene::create({200, 0, 0, 255});
        // The outgoing scene is let go when the transition ends; the test still reads it then.
        RefPtr<Scene> keepOut(out);
        director().runWithScene(out);
        auto* in = WatchedScene::create({0, 0, 200, 255});
        director().replaceScene(e.create(0.5, in));
        frames(1);

        EXPECT_EQ(in->enters, 1);
        EXPECT_EQ(in->entered, director().now());
        EXPECT_TRUE(out->isRunning());
        EXPECT_FALSE(director().events().isEnabled());
        // The point is the middle of the 720 x 1280 view, which both scenes' layers cover. Neither
        // scene may count the touch while events are disabled.
        director().events().dispatchTouch(EventDispatcher::Phase::Began, {360, 640});
        director().events().dispatchTouch(EventDispatcher::Phase::Ended, {360, 640});
        EXPECT_EQ(in->touches + out->touches, 0);

        // After 28 more frames about 0.467 s have passed since the start, just short of the 0.5 s.
        frames(28);
        EXPECT_EQ(out->exits, 0) << "still inside the 0.5 s";
        EXPECT_NE(director().runningScene(), in);

        // Another 0.05 s brings the time to about 0.517 s, past the end, so the hand-over must
        // have happened by now.
        director().advanceSeconds(0.05);
        EXPECT_EQ(out->exits, 1);
        // The exit may come neither early nor a whole frame late: it belongs to the first frame at
        // or after 0.5 s.
        EXPECT_GE(out->exited - in->entered, toTicks(0.5));
        EXPECT_LT(out->exited - in->entered, toTicks(0.5) + frame);
        EXPECT_EQ(director().runningScene(), in);
        EXPECT_TRUE(in->isRunning());
        // The incoming scene entered when the transition began, so the hand-over must make it the
        // running scene without entering it again.
        EXPECT_EQ(in->enters, 1) << "entered once only";
        EXPECT_TRUE(director().events().isEnabled());
        director().events().dispatchTouch(EventDispatcher::Phase::Began, {360, 640});
        EXPECT_EQ(in->touches, 1);
        EXPECT_EQ(out->touches, 0);
        EXPECT_GT(canvas.fills, 0) << "the scenes' layers were drawn";
        // The canvas goes out of scope with this pass of the loop, so the director must not keep
        // it.
        director().setCanvas(nullptr);
    }
}

TEST_F(TransitionTest, DrawingIsBalancedAndAPureFunctionOfProgressOnBothKindsOfCanvas) {
    for (bool offscreen : {true, false}) {
        for (const Effect& e : effects()) {
            for (float p : {0.0f, 0.25f, 0.5f, 0.75f}) {
                SCOPED_TRACE(std::string(e.name) + (offscreen ? " offscreen" : " direct") +
                             " p=" + std::to_string(p));
                RecordingCanvas first(offscreen), second(offscreen);
                TransitionScene* t = startAndDrawAt(e.create, p, first);
                // No frame runs between the two drawings, so progress is the same. An effect that
                // changed its own state while drawing, or picked something anew each time, would
                // give a different list.
                t->visit(second, Transform{}, 255, Color3{});
                EXPECT_TRUE(first.balanced());
                // An assert, because the loop below uses the same index in both lists.
                ASSERT_EQ(first.calls.size(), second.calls.size());
                for (std::size_t i = 0; i < first.calls.size(); ++i) {
                    EXPECT_EQ(first.calls[i].kind, second.calls[i].kind);
                    EXPECT_EQ(first.calls[i].world.tx, second.calls[i].world.tx);
                    EXPECT_EQ(first.calls[i].tint, second.calls[i].tint);
                }
                // Halfway through, the rotate-zoom has shrunk one scene to nothing and not begun the other.
                const bool blankMidpoint = std::string(e.name) == "rotate-zoom" && p == 0.5f;
                // Compared with the flag rather than just expected to be false, so the one blank
                // case is also required to be blank.
                EXPECT_EQ(first.shown().empty(), blankMidpoint) << "something is on screen";
                // Back to a plain running scene for the next case.
                director().replaceScene(outgoing.get());
                frames(1);
            }
        }
    }
}

TEST_F(TransitionTest, CrossFadeLaysTheIncomingPictureOverTheOutgoingByProgress) {
    RecordingCanvas canvas(true);
    startAndDrawAt(effect("cross-fade"), 0.5f, canvas);
    const auto shown = canvas.shown();
    // The scenes' own fills went into the offscreen pictures and shown() leaves them out, so just
    // the two pictures remain.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].picture, kOut);
    EXPECT_EQ(shown[0].tint.a, 255);
    EXPECT_EQ(shown[1].picture, kIn);
    // Half of 255 is 127.5, rounded up to 128. The outgoing picture below stays opaque, so nothing
    // behind the scenes shines through.
    EXPECT_EQ(shown[1].tint.a, 128);
    EXPECT_EQ(shown[1].size, Size(720, 1280));
}

TEST_F(TransitionTest, FadeThroughAColourCoversTheOutgoingThenUncoversTheIncoming) {
    struct Case {
        Factory create;
        float p;
        const char* scene;
        Color4 overlay;
    };
    // The overlay reaches full strength at 0.5 and fades again after it. At 0.25 it is halfway up
    // and at 0.75 halfway down, so both give 255 / 2 rounded to 128. At exactly 0.5 the scene
    // beneath has already changed to the incoming one.
    const Case cases[] = {
        {effect("fade-through-black"), 0.25f, kOut, {0, 0, 0, 128}},
        {effect("fade-through-black"), 0.75f, kIn, {0, 0, 0, 128}},
        {effect("fade-through-white"), 0.5f, kIn, {255, 255, 255, 255}},
        {effect("fade-through-white"), 0.0f, kOut, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        RecordingCanvas canvas(true);
        startAndDrawAt(c.create, c.p, canvas);
        const auto shown = canvas.shown();
        ASSERT_GE(shown.size(), 1u);
        EXPECT_EQ(shown[0].picture, c.scene);
        // An overlay with no alpha must be left out altogether, not drawn invisibly.
        if (c.overlay.a == 0) {
            EXPECT_EQ(shown.size(), 1u) << "nothing over the scene";
        } else {
            ASSERT_EQ(shown.size(), 2u);
            EXPECT_EQ(shown[1].kind, "fill");
            EXPECT_EQ(shown[1].tint, c.overlay);
            EXPECT_EQ(shown[1].size, Size(720, 1280));
        }
        director().replaceScene(outgoing.get());
        frames(1);
    }
}

TEST_F(TransitionTest, WipesShowTheSweptPartOfTheIncomingScene) {
    struct Case {
        Factory create;
        const char* top;  // the picture drawn partly, over the other
        Rect source;      // pixels of the design-area picture, origin top left
    };
    // Halfway, the horizontal wipe shows 720 / 2 = 360 columns and the vertical one the lower 640
    // rows. The box effects use half of each side, 360 x 640, centred at (180, 320). Going inward,
    // that box is what remains of the outgoing scene, so the outgoing picture is the one on top.
    const Case cases[] = {
        {effect("wipe-horizontal"), kIn, {0, 0, 360, 1280}},
        {effect("wipe-vertical"), kIn, {0, 640, 720, 640}},  // from the bottom up
        {effect("wipe-inside-out"), kIn, {180, 320, 360, 640}},
        {effect("wipe-outside-in"), kOut, {180, 320, 360, 640}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(true);
        startAndDrawAt(c.create, 0.5f, canvas);
        const auto shown = canvas.shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].picture, c.top);
        EXPECT_NEAR(shown[1].source.origin.x, c.source.origin.x, 0.01);
        EXPECT_NEAR(shown[1].source.origin.y, c.source.origin.y, 0.01);
        EXPECT_NEAR(shown[1].source.size.width, c.source.size.width, 0.01);
        EXPECT_NEAR(shown[1].source.size.height, c.source.size.height, 0.01);
        // Drawn where it came from.
        EXPECT_NEAR(shown[1].world.tx, c.source.origin.x, 0.01);
        // Picture rows count down from the top while world y counts up from the bottom. The
        // centred box gives 1280 - 320 - 640 = 320, and the vertical wipe 1280 - 640 - 640 = 0.
        EXPECT_NEAR(shown[1].world.ty, 1280 - c.source.origin.y - c.source.size.height, 0.01);
        director().replaceScene(outgoing.get());
        frames(1);
    }
}

TEST_F(TransitionTest, RadialWipeKeepsTheUnsweptThreeQuartersAfterAQuarterTurn) {
    struct Case {
        Factory create;
        // The sweep starts at twelve o'clock, so a quarter turn clears the upper right quadrant (x
        // 360 to 720, centre 540) or the upper left one (centre 180).
        float sweptCentreX;  // x of the centre of the swept quadrant (top half)
    };
    for (const Case& c :
         {Case{effect("radial-wipe-clockwise"), 540}, Case{effect("radial-wipe-counter-clockwise"), 180}}) {
        RecordingCanvas canvas(true);
        startAndDrawAt(c.create, 0.25f, canvas);
        const auto shown = canvas.shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].picture, kIn);
        ASSERT_EQ(shown[1].kind, "triangles");
        EXPECT_EQ(shown[1].picture, kOut);
        float area = 0;
        const auto& v = shown[1].vertices;
        // Adds up the triangles' areas while checking where each one lies. The two checks need
        // each other: the total alone would miss a wrong quadrant, and the positions alone would
        // miss a gap.
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            area += triangleArea(&v[i]);
            // Every vertex shows the picture point under it (nothing moves).
            for (std::size_t k = i; k < i + 3; ++k) {
                EXPECT_NEAR(v[k].picture.x, v[k].position.x, 0.01);
                EXPECT_NEAR(v[k].picture.y, 1280 - v[k].position.y, 0.01);
            }
            const float cx = (v[i].position.x + v[i + 1].position.x + v[i + 2].position.x) / 3;
            const float cy = (v[i].position.y + v[i + 1].position.y + v[i + 2].position.y) / 3;
            // A centroid within 180 of the quadrant's centre and above y = 640 lies inside the
            // swept quadrant, since world y grows upward.
            EXPECT_FALSE(std::fabs(cx - c.sweptCentreX) < 180 && cy > 640)
                << "a triangle in the swept quadrant";
        }
        // Three quarters of the view is 691200 square units; the tolerance of 1 absorbs float
        // rounding in the sum.
        EXPECT_NEAR(area, 0.75f * 720 * 1280, 1.0f);
        director().replaceScene(outgoing.get());
        frames(1);
    }
}

TEST_F(TransitionTest, FlipsTurnTheRightOrLeftEdgeTowardTheViewer) {
    // A quarter of the way the outgoing scene has turned 45 degrees; the edge
    // that comes toward the viewer looks taller in perspective.
    struct Case {
        Factory create;
        bool rightNearer;
    };
    for (const Case& c :
         {Case{effect("flip-vertical-left"), true}, Case{effect("flip-vertical-right"), false}}) {
        RecordingCanvas canvas(true);
        startAndDrawAt(c.create, 0.25f, canvas);
        const auto shown = canvas.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].picture, kOut);
        float minX = 1e9f, maxX = -1e9f, leftHeight = 0, rightHeight = 0;
        for (const auto& v : shown[0].vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
        }
        // A second pass, because the outer edges are known only after the first. Exact comparison
        // works here since minX and maxX were copied from these same values. Each height is twice
        // the greatest distance from the middle line at y = 640.
        for (const auto& v : shown[0].vertices) {
            if (v.position.x == minX) leftHeight = std::max(leftHeight, std::fabs(v.position.y - 640) * 2);
            if (v.position.x == maxX) rightHeight = std::max(rightHeight, std::fabs(v.position.y - 640) * 2);
        }
        // At 45 degrees the width shrinks to about 0.707 of 720, or 509. The limit of 576 leaves
        // room for the perspective.
        EXPECT_LT(maxX - minX, 720 * 0.8f) << "foreshortened";
        EXPECT_EQ(rightHeight > leftHeight, c.rightNearer);
        EXPECT_LT(shown[0].tint.r, 255) << "darker while turned";
        director().replaceScene(outgoing.get());
        frames(1);
    }
}

TEST_F(TransitionTest, TilesOffTurnsOffEveryTileOnceInAFixedOrder) {
    // Over the run every tile of the outgoing scene goes off exactly once and
    // the count of tiles off grows with the progress.
    std::vector<std::set<std::pair<int, int>>> offAt;
    for (float p : {0.1f, 0.3f, 0.6f, 0.9f}) {
        RecordingCanvas canvas(true);
        startAndDrawAt(effect("tiles-off"), p, canvas);
        const auto shown = canvas.shown();
        std::set<std::pair<int, int>> tiles;
        // The lowest picture tells which way the effect drew. Over the outgoing scene, the calls
        // that follow are the tiles already off; over the incoming one, they are the tiles still
        // on.
        const bool fewOff = shown[0].picture == kOut;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            tiles.insert({int(shown[i].world.tx), int(shown[i].world.ty)});
        }
        if (!fewOff) {
            // Tiles still on were drawn; turn that into the tiles off.
            std::set<std::pair<int, int>> off;
            // The grid has 20 rows of 12 tiles, each 720 / 12 = 60 wide and 1280 / 20 = 64 high,
            // 240 in all. A tile is known by its lower left corner.
            for (int r = 0; r < 20; ++r) {
                for (int col = 0; col < 12; ++col) {
                    if (!tiles.count({col * 60, r * 64})) off.insert({col * 60, r * 64});
                }
            }
            tiles = off;
        }
        // At 0.1, 0.3, 0.6 and 0.9 this gives 24, 72, 144 and 216 tiles. The small addition keeps
        // a product that rounding left just under a whole number from losing a tile.
        EXPECT_EQ(tiles.size(), static_cast<std::size_t>(std::floor(p * 240 + 1e-3))) << p;
        offAt.push_back(tiles);
        director().replaceScene(outgoing.get());
        frames(1);
    }
    // Each set must contain the whole of the one before it, which holds only if the order of tiles
    // is the same in every run of the transition.
    for (std::size_t i = 1; i < offAt.size(); ++i) {
        for (const auto& t : offAt[i - 1]) EXPECT_TRUE(offAt[i].count(t)) << "a tile came back on";
    }
}

TEST_F(TransitionTest, PageTurnFoldsFromOneEdgeToTheOther) {
    struct Case {
        Factory create;
        float p;
        const char* page;
        float frontWidth;
    };
    // Going forward, the outgoing page keeps (1 - p) of the width flat: 540 at 0.25 and 180 at
    // 0.75. Going backward, the incoming page is laid down, so its flat part is p of the width:
    // 180, then 540.
    const Case cases[] = {
        {effect("page-turn-forward"), 0.25f, kOut, 540},
        {effect("page-turn-forward"), 0.75f, kOut, 180},
        {effect("page-turn-backward"), 0.25f, kIn, 180},
        {effect("page-turn-backward"), 0.75f, kIn, 540},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(true);
        startAndDrawAt(c.create, c.p, canvas);
        std::vector<RecordingCanvas::Call> page;
        // The scene beneath the page is drawn too, so the calls are filtered by the page's picture
        // to leave its front and back, in that order.
        for (const auto& call : canvas.shown()) {
            if (call.picture == c.page) page.push_back(call);
        }
        ASSERT_EQ(page.size(), 2u) << "front and back";
        EXPECT_NEAR(page[0].size.width, c.frontWidth, 0.01);
        // The back is the part folded over, so the two widths make up the full 720: with 540 flat,
        // 180 are turned.
        EXPECT_NEAR(page[1].size.width, 720 - c.frontWidth, 0.01);
        EXPECT_LT(page[1].world.a, 0) << "the back is mirrored";
        EXPECT_LT(page[1].tint.r, 255) << "the back is shaded";
        director().replaceScene(outgoing.get());
        frames(1);
    }
}
