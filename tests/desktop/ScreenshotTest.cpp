#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/DesktopHost.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/fx/TransitionTable.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

const std::string kFixtures = std::string(ZOPPEL_TEST_DIR) + "/fixtures/desktop/";

/// An application whose launch builds a scene with a function.
class SceneApp : public Application {
public:
    SceneApp(std::function<void()> build, bool* destroyed)
        : build_(std::move(build)), destroyed_(destroyed) {}
    ~SceneApp() override {
        if (destroyed_) *destroyed_ = true;
    }
    bool onLaunched() override {
        Director& director = Director::instance();
        if (!director.view()) director.setView(director.createView("fixture"));
        director.setDesignResolution({720, 1280}, ResolutionPolicy::ExactFit);
        director.setAnimationInterval(1.0 / 60);
        build_();
        return true;
    }

private:
    std::function<void()> build_;
    bool* destroyed_;
};

::testing::AssertionResult near(Color4 actual, Color4 expected, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << "," << int(actual.g) << ","
                                             << int(actual.b) << "), expected (" << int(expected.r) << ","
                                             << int(expected.g) << "," << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::instance().addSearchPathFront(kFixtures);
        Director::instance().reset();
    }
    void TearDown() override { Director::instance().reset(); }

    /// Runs the host's screenshot of the scene that `build` makes, `frames`
    /// frames of 1/60 s in, and reads the picture back.
    Image shoot(const std::function<void()>& build, int frames) {
        DesktopOptions options;
        options.screenshot = dir.path() + "shot.png";
        options.after = frames / 60.0;
        bool destroyed = false;
        {
            DesktopHost host(std::make_unique<SceneApp>(build, &destroyed), options);
            EXPECT_EQ(host.run(), 0);
            EXPECT_TRUE(destroyed) << "the application object is destroyed when the run ends";
            EXPECT_EQ(Director::instance().runningScene(), nullptr) << "and the director is reset";
        }
        Image image;
        EXPECT_TRUE(loadImage(options.screenshot, image));
        return image;
    }
    /// The same picture drawn here, the way the host's screenshot draws it
    /// (every frame but the last undrawn), without a host and without a file:
    /// for tests that take many pictures.
    static Image drawInProcess(const std::function<void()>& build, int frames) {
        Director& director = Director::instance();
        director.reset();
        director.setViewFactory([](const std::string& name) { return new View(name, Size(720, 1280)); });
        SceneApp app(build, nullptr);
        SoftwareFrame frame(720, 1280);
        EXPECT_TRUE(frame.valid() && app.onLaunched());
        if (frames > 1) director.advanceFrames(frames - 1);
        frame.canvas().beginFrame(director.designSize());
        director.setCanvas(&frame.canvas());
        director.advanceFrames(1);
        director.setCanvas(nullptr);
        Image image = frame.image();
        director.reset();
        director.setViewFactory({});
        return image;
    }
    /// The pixel under design point (x, y).
    static Color4 at(const Image& image, float x, float y) { return image.at(int(x), int(1280 - y)); }

    test::TempDir dir;
};

/// Background, a red corner, a half-transparent blue square, the quadrant
/// picture scaled by 2 in the middle and a white dot moving right by 300
/// points in one second.
void fixtureScene() {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create({40, 40, 40, 255}));
    ColorLayer* corner = ColorLayer::create({255, 0, 0, 255}, {200, 200});
    scene->addChild(corner);
    ColorLayer* glass = ColorLayer::create({0, 0, 255, 128}, {100, 100});
    glass->setPosition(600, 100);
    scene->addChild(glass);
    Sprite* quadrants = Sprite::create("quadrants.png");
    quadrants->setPosition(360, 640);
    quadrants->setScale(2);
    scene->addChild(quadrants);
    Sprite* dot = Sprite::create("dot.png");
    dot->setScale(4);
    dot->setPosition(100, 1000);
    dot->runAction(MoveBy::create(1.0, {300, 0}));
    scene->addChild(dot);
    Director::instance().runWithScene(scene);
}

}  // namespace

TEST_F(ScreenshotTest, DrawsTheSceneOffscreenAtTheDesignSize) {
    const Image image = shoot(fixtureScene, 0);
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 1280);
    EXPECT_TRUE(near(at(image, 360, 1200), {40, 40, 40, 255})) << "background";
    EXPECT_TRUE(near(at(image, 100, 100), {255, 0, 0, 255})) << "red corner at the bottom left";
    EXPECT_TRUE(near(at(image, 210, 100), {40, 40, 40, 255})) << "right of the corner";
    EXPECT_TRUE(near(at(image, 650, 150), {20, 20, 147, 255}, 3)) << "blue glass over the background";
    // The quadrants, 128 x 128 around (360, 640).
    EXPECT_TRUE(near(at(image, 330, 670), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 390, 670), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 330, 610), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(image, 390, 610), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 360, 710), {40, 40, 40, 255})) << "above the picture";
    EXPECT_TRUE(near(at(image, 100, 1000), {255, 255, 255, 255})) << "the dot where it starts";
    EXPECT_TRUE(near(image.at(0, 0), {40, 40, 40, 255}));
    EXPECT_EQ(image.at(0, 0).a, 255) << "the picture is opaque";
}

TEST_F(ScreenshotTest, TheVirtualClockRunsForTheTimeAsked) {
    const Image image = shoot(fixtureScene, 60);
    EXPECT_TRUE(near(at(image, 400, 1000), {255, 255, 255, 255})) << "the dot has moved 300 points";
    EXPECT_TRUE(near(at(image, 100, 1000), {40, 40, 40, 255})) << "and left its start";
    const Image halfway = shoot(fixtureScene, 30);
    EXPECT_TRUE(near(at(halfway, 250, 1000), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(halfway, 400, 1000), {40, 40, 40, 255}));
}

TEST_F(ScreenshotTest, AFailedLaunchOrAnUnwritableFileIsAnError) {
    LogCapture capture;
    DesktopOptions options;
    options.screenshot = dir.path() + "no/such/folder/shot.png";
    DesktopHost host(std::make_unique<SceneApp>(fixtureScene, nullptr), options);
    EXPECT_EQ(host.run(), 1);
    EXPECT_TRUE(capture.contains("no/such/folder/shot.png"));

    struct Failing : Application {
        bool onLaunched() override { return false; }
    };
    DesktopOptions again;
    again.screenshot = dir.path() + "shot.png";
    DesktopHost failing(std::make_unique<Failing>(), again);
    EXPECT_EQ(failing.run(), 1);
    EXPECT_TRUE(capture.contains("did not launch"));
}

TEST_F(ScreenshotTest, TheWindowShowsWhatTheOffscreenShotShows) {
    // The window path (a window of SDL's offscreen video driver, drawn by the
    // software renderer and read back) against the offscreen screenshot.
    const Image offscreen = shoot(fixtureScene, 45);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DesktopOptions options;
    options.windowShot = dir.path() + "window.png";
    options.after = 0.75;
    options.windowSize = {720, 1280};
    options.software = true;
    DesktopHost host(std::make_unique<SceneApp>(fixtureScene, nullptr), options);
    ASSERT_EQ(host.run(), 0);
    Image window;
    ASSERT_TRUE(loadImage(options.windowShot, window));
    ASSERT_EQ(window.width, 720);
    ASSERT_EQ(window.height, 1280);
    long differing = 0;
    for (std::size_t i = 0; i < window.pixels.size(); ++i) {
        const Color4 a = window.pixels[i], b = offscreen.pixels[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
    }
    EXPECT_EQ(differing, 0);
}

// Halfway through a transition of one second from a red scene to a blue one:
// the transition starts in frame 1, so 31 frames in its progress is 0.5.
namespace {

std::function<void()> redToBlue(const test::Factory& create) {
    return [create] {
        Scene* red = Scene::create();
        red->addChild(ColorLayer::create({255, 0, 0, 255}));
        Director::instance().runWithScene(red);
        Scene* blue = Scene::create();
        blue->addChild(ColorLayer::create({0, 0, 255, 255}));
        Director::instance().replaceScene(create(1.0, blue));
    };
}

constexpr Color4 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(ScreenshotTest, TransitionsHalfwayShowBothScenesWhereTheyShould) {
    struct Probe {
        Vec2 point;
        Color4 colour;
    };
    struct Case {
        test::Factory create;
        const char* name;
        std::vector<Probe> probes;
        int frames = 31;
    };
    const Case cases[] = {
        {test::effect("cross-fade"), "cross-fade", {{{360, 640}, {127, 0, 128, 255}}}},
        {test::effect("fade-through-black"), "fade-through-black", {{{360, 640}, kBlack}}},
        {test::effect("wipe-horizontal"), "wipe-horizontal", {{{100, 640}, kBlue}, {{620, 640}, kRed}}},
        {test::effect("wipe-vertical"), "wipe-vertical", {{{360, 100}, kBlue}, {{360, 1200}, kRed}}},
        {test::effect("wipe-inside-out"), "wipe-inside-out", {{{360, 640}, kBlue}, {{20, 20}, kRed}}},
        {test::effect("radial-wipe-clockwise"),
         "radial-wipe-clockwise",
         {{{600, 300}, kBlue}, {{100, 300}, kRed}}},
        {test::effect("radial-wipe-counter-clockwise"),
         "radial-wipe-counter-clockwise",
         {{{600, 300}, kRed}, {{100, 300}, kBlue}}},
        // The fold is in the middle: the back of the red page (shaded) covers
        // the left half; the blue page beneath shows on the right.
        {test::effect("page-turn-forward"),
         "page-turn-forward",
         {{{100, 640}, {184, 0, 0, 255}}, {{650, 640}, kBlue}}},
        {test::effect("split-rows"), "split-rows", {{{650, 1200}, kBlue}, {{100, 1200}, kRed}}},
        {test::effect("slide-in-left"), "slide-in-left", {{{100, 640}, kBlue}, {{700, 640}, kRed}}},
        // Halfway through a flip the scene is edge on: nothing but black.
        {test::effect("flip-vertical-left"), "flip-vertical-left", {{{100, 640}, kBlack}}},
        // A quarter turn: the unswept three quarters are drawn as large
        // triangles, which the software renderer must not get wrong.
        {test::effect("radial-wipe-clockwise"),
         "radial-wipe-clockwise, a quarter",
         {{{600, 1000}, kBlue}, {{360, 100}, kRed}, {{100, 1000}, kRed}, {{600, 300}, kRed}},
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = shoot(redToBlue(c.create), c.frames);
        for (const Probe& probe : c.probes) {
            EXPECT_TRUE(near(at(image, probe.point.x, probe.point.y), probe.colour, 3))
                << "at " << probe.point.x << ", " << probe.point.y;
        }
    }
}

TEST_F(ScreenshotTest, APictureDrawnInProcessIsTheHostsScreenshot) {
    const Image shot = shoot(redToBlue(test::effects().front().create), 21);
    const Image drawn = drawInProcess(redToBlue(test::effects().front().create), 21);
    ASSERT_EQ(drawn.width, shot.width);
    ASSERT_EQ(drawn.height, shot.height);
    EXPECT_TRUE(drawn.pixels == shot.pixels);
}

TEST_F(ScreenshotTest, EveryTransitionDrawsBothScenesOverItsCourse) {
    // A third and two thirds of the way: every effect shows something of the
    // red scene and of the blue one (faded, shaded or mixed, but with one colour
    // clearly ahead of the others).
    for (const test::Effect& e : test::effects()) {
        SCOPED_TRACE(e.name);
        long red = 0, blue = 0;
        for (int frames : {21, 41}) {
            const Image image = drawInProcess(redToBlue(e.create), frames);
            for (int y = 0; y < image.height; y += 8) {
                for (int x = 0; x < image.width; x += 8) {
                    const Color4 c = image.at(x, y);
                    if (c.r > c.b + 50 && c.r > c.g + 50) ++red;
                    if (c.b > c.r + 50 && c.b > c.g + 50) ++blue;
                }
            }
        }
        EXPECT_GT(red, 100);
        EXPECT_GT(blue, 100);
    }
}
