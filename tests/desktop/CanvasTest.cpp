#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Bitmap.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

const std::string kFixtures = std::string(ZOPPEL_TEST_DIR) + "/fixtures/desktop/";
// quadrants.png: 64 x 64, red top left, green top right, blue bottom left, yellow bottom right.
const std::string kQuadrants = kFixtures + "quadrants.png";
// dot.png: 16 x 16, a white disc on transparent.
const std::string kDot = kFixtures + "dot.png";

constexpr Color4 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};
constexpr Color4 kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

::testing::AssertionResult near(Color4 actual, Color4 expected, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "pixel (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
               << int(actual.a) << "), expected (" << int(expected.r) << "," << int(expected.g) << ","
               << int(expected.b) << "," << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

using Drawer = SoftwareFrame::Drawer;

/// A 720 x 1280 frame in memory showing the design area 1:1, drawn by the own
/// rasteriser or by SDL's software renderer through the renderer canvas: both
/// canvases must draw the same.
class CanvasTest : public ::testing::TestWithParam<Drawer> {
protected:
    void SetUp() override {
        ASSERT_TRUE(owned.valid());
        frame.canvas().beginFrame({720, 1280});
    }
    /// The pixel under design point (x, y).
    Color4 at(float x, float y) { return frame.pixel(int(x), int(1280 - y)); }
    FrameCanvas& canvas() { return frame.canvas(); }
    SoftwareFrame owned{720, 1280, GetParam()};
    SoftwareFrame& frame = owned;
};

std::string drawerName(const ::testing::TestParamInfo<Drawer>& info) {
    return info.param == Drawer::Pixels ? "PixelCanvas" : "RendererCanvas";
}

}  // namespace

TEST_P(CanvasTest, FillsRectanglesWithYUpAndClearsToTheBackground) {
    EXPECT_TRUE(near(at(360, 640), kBlack));
    canvas().fillRect({100, 50}, Transform::translation(10, 20), kGreen);
    EXPECT_TRUE(near(at(15, 25), kGreen));
    EXPECT_TRUE(near(at(105, 65), kGreen));
    EXPECT_TRUE(near(at(115, 25), kBlack)) << "right of it";
    EXPECT_TRUE(near(at(15, 75), kBlack)) << "above it";
    // Half-transparent over green.
    canvas().fillRect({20, 20}, Transform::translation(10, 20), {255, 0, 0, 128});
    EXPECT_TRUE(near(at(15, 25), {128, 127, 0, 255}, 3));

    frame.canvas().beginFrame({720, 1280}, {10, 20, 30, 255});
    EXPECT_TRUE(near(at(15, 25), {10, 20, 30, 255}));
}

TEST_P(CanvasTest, DrawsPicturesUprightScaledRotatedAndStretched) {
    struct Case {
        const char* what;
        Transform world;
        // Design points and the quadrant colour expected there.
        Vec2 points[4];
        Color4 colours[4];
    };
    const Case cases[] = {
        // 64 x 64 with its bottom-left corner at (100, 100).
        {"upright",
         Transform::translation(100, 100),
         {{116, 148}, {148, 148}, {116, 116}, {148, 116}},
         {kRed, kGreen, kBlue, kYellow}},
        // Scaled 2 x 3 about the origin at (300, 100): 128 x 192.
        {"scaled",
         Transform::translation(300, 100) * Transform::scaling(2, 3),
         {{330, 250}, {400, 250}, {330, 150}, {400, 150}},
         {kRed, kGreen, kBlue, kYellow}},
        // Turned 90 degrees clockwise about its centre at (200, 400): the top
        // left (red) goes to the top right.
        {"rotated",
         Transform::translation(200, 400) * Transform::rotationClockwise(90) *
             Transform::translation(-32, -32),
         {{216, 416}, {216, 384}, {184, 416}, {184, 384}},
         {kRed, kGreen, kBlue, kYellow}},
        // Stretched 3 x 1 then turned 90 degrees clockwise about (500, 600):
        // 64 wide and 192 tall on screen.
        {"stretched and rotated",
         Transform::translation(500, 600) * Transform::rotationClockwise(90) * Transform::scaling(3, 1) *
             Transform::translation(-32, -32),
         {{516, 650}, {516, 550}, {484, 650}, {484, 550}},
         {kRed, kGreen, kBlue, kYellow}},
        // Mirrored left to right at (100, 700).
        {"mirrored",
         Transform::translation(100, 700) * Transform{-1, 0, 0, 1, 64, 0},
         {{116, 748}, {148, 748}, {116, 716}, {148, 716}},
         {kGreen, kRed, kYellow, kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.canvas().beginFrame({720, 1280});
        canvas().drawPicture(kQuadrants, {}, {64, 64}, c.world, kWhite);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(near(at(c.points[i].x, c.points[i].y), c.colours[i])) << "point " << i;
        }
    }
    // The stretched one reaches 96 points above and below its centre, not further.
    frame.canvas().beginFrame({720, 1280});
    canvas().drawPicture(kQuadrants, {}, {64, 64}, cases[3].world, kWhite);
    EXPECT_TRUE(near(at(510, 690), kRed));
    EXPECT_TRUE(near(at(500, 700), kBlack));
    EXPECT_TRUE(near(at(540, 600), kBlack));
}

TEST_P(CanvasTest, SourceRectangleTintAndAlpha) {
    // Only the green quadrant (pixels 32..63 x 0..31), drawn 32 x 32.
    canvas().drawPicture(kQuadrants, Rect(32, 0, 32, 32), {32, 32}, Transform::translation(10, 10), kWhite);
    EXPECT_TRUE(near(at(12, 12), kGreen));
    EXPECT_TRUE(near(at(40, 40), kGreen));
    EXPECT_TRUE(near(at(45, 45), kBlack));
    // Tinted: yellow times (128, 255, 0) is (128, 255, 0); half alpha over black.
    canvas().drawPicture(kQuadrants, Rect(32, 32, 32, 32), {32, 32}, Transform::translation(100, 10),
                         {128, 255, 0, 255});
    EXPECT_TRUE(near(at(110, 20), {128, 255, 0, 255}));
    canvas().drawPicture(kQuadrants, Rect(0, 0, 32, 32), {32, 32}, Transform::translation(200, 10),
                         {255, 255, 255, 128});
    EXPECT_TRUE(near(at(210, 20), {128, 0, 0, 255}, 3));
    // Transparent pixels of a picture leave what is beneath.
    canvas().fillRect({16, 16}, Transform::translation(300, 10), kBlue);
    canvas().drawPicture(kDot, {}, {16, 16}, Transform::translation(300, 10), kWhite);
    EXPECT_TRUE(near(at(308, 18), kWhite)) << "the disc";
    EXPECT_TRUE(near(at(301, 11), kBlue)) << "the corner outside the disc";
    // Rotated and half transparent: the triangle path blends as well.
    canvas().fillRect({100, 100}, Transform::translation(400, 400), kBlue);
    canvas().drawPicture(kQuadrants, {}, {64, 64},
                         Transform::translation(450, 450) * Transform::rotationClockwise(30) *
                             Transform::translation(-32, -32),
                         {255, 255, 255, 128});
    EXPECT_TRUE(near(at(444, 472), {128, 0, 127, 255}, 3)) << "the red quadrant, turned, over blue";
}

TEST_P(CanvasTest, ClipsNestByIntersectionAndAnEmptyClipDrawsNothing) {
    canvas().pushClip({200, 200}, Transform::translation(100, 100));
    canvas().pushClip({200, 200}, Transform::translation(200, 200));  // leaves 200..300 x 200..300
    canvas().fillRect({720, 1280}, Transform{}, kGreen);
    EXPECT_TRUE(near(at(250, 250), kGreen));
    EXPECT_TRUE(near(at(150, 150), kBlack));
    EXPECT_TRUE(near(at(350, 350), kBlack));
    canvas().popClip();
    canvas().fillRect({720, 1280}, Transform{}, kRed);
    EXPECT_TRUE(near(at(150, 150), kRed));
    EXPECT_TRUE(near(at(50, 50), kBlack));
    canvas().pushClip({0, 0}, Transform::translation(10, 10));
    canvas().fillRect({720, 1280}, Transform{}, kBlue);
    canvas().drawPicture(kQuadrants, {}, {64, 64}, Transform::translation(100, 100), kWhite);
    EXPECT_TRUE(near(at(150, 150), kRed)) << "nothing drawn through an empty clip";
    canvas().popClip();
    canvas().popClip();
    // A rotated clip clips to its bounding box.
    canvas().pushClip({100, 100}, Transform::translation(500, 500) * Transform::rotationClockwise(45));
    canvas().fillRect({720, 1280}, Transform{}, kYellow);
    canvas().popClip();
    EXPECT_TRUE(near(at(510, 440), kYellow)) << "inside the box, outside the square";
    EXPECT_TRUE(near(at(490, 440), kBlack));
    LogCapture capture;
    canvas().popClip();
    EXPECT_TRUE(capture.contains("popClip without a clip"));
}

TEST_P(CanvasTest, OffscreenPicturesHoldADrawingAndShowIt) {
    ASSERT_TRUE(canvas().beginOffscreen("@test/picture", {720, 1280}));
    canvas().fillRect({360, 1280}, Transform{}, kRed);  // left half red, the rest stays black
    canvas().endOffscreen();
    EXPECT_TRUE(near(at(100, 100), kBlack)) << "not drawn on screen";
    // Its right half (points 360..720), shown at half size at the bottom left.
    canvas().fillRect({720, 1280}, Transform{}, kBlue);
    canvas().drawPicture("@test/picture", Rect(180, 0, 360, 1280), {360, 1280},
                         Transform::scaling(0.5f, 0.5f), kWhite);
    EXPECT_TRUE(near(at(40, 300), kRed)) << "points 180..360 of the picture are red";
    EXPECT_TRUE(near(at(140, 300), kBlack)) << "points 360..540 are black";
    EXPECT_TRUE(near(at(300, 300), kBlue)) << "beyond the quarter-size piece";
    // Triangles of it: the lower-left half of the area.
    const TexturedVertex tri[3] = {{{0, 0}, {0, 1280}}, {{720, 0}, {720, 1280}}, {{0, 1280}, {0, 0}}};
    canvas().fillRect({720, 1280}, Transform{}, kBlue);
    canvas().drawTriangles("@test/picture", tri, 3, kWhite);
    EXPECT_TRUE(near(at(100, 100), kRed));
    EXPECT_TRUE(near(at(500, 100), kBlack));
    EXPECT_TRUE(near(at(600, 1200), kBlue)) << "outside the triangle";
}

TEST_P(CanvasTest, TheDesignAreaIsStretchedToTheOutput) {
    SoftwareFrame output(360, 320, GetParam());  // half as wide, a quarter as tall
    ASSERT_TRUE(output.valid());
    output.canvas().beginFrame({720, 1280});
    output.canvas().fillRect({360, 640}, Transform{}, kGreen);  // the bottom-left quarter of the design area
    EXPECT_TRUE(near(output.pixel(10, 310), kGreen));
    EXPECT_TRUE(near(output.pixel(170, 170), kGreen));
    EXPECT_TRUE(near(output.pixel(190, 170), kBlack));
    EXPECT_TRUE(near(output.pixel(170, 150), kBlack));
}

TEST_P(CanvasTest, AMissingPictureIsLoggedOnceAndDrawsNothing) {
    SoftwareFrame output(72, 128, GetParam());
    output.canvas().beginFrame({720, 1280});
    LogCapture capture;
    for (int i = 0; i < 3; ++i) output.canvas().drawPicture("/no/such/picture.png", {}, {64, 64}, {}, kWhite);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("/no/such/picture.png"));
    EXPECT_FALSE(frame.canvas().preload("/no/such/picture.png"));
    EXPECT_TRUE(frame.canvas().preload(kQuadrants));
    EXPECT_EQ(frame.canvas().drawCalls(), 0);
}

TEST_P(CanvasTest, APictureWhollyOutsideTheViewOrTheClipIsNotEvenLoaded) {
    canvas().releasePictures();
    canvas().drawPicture(kQuadrants, {}, {64, 64}, Transform::translation(720, 500), kWhite);  // 720..784
    canvas().drawPicture(kQuadrants, {}, {64, 64}, Transform::translation(100, -64), kWhite);  // -64..0
    canvas().drawPicture(kQuadrants, {}, {64, 64}, Transform::translation(300, 1400), kWhite);
    EXPECT_EQ(canvas().cachedPictures(), 0u);
    EXPECT_EQ(canvas().drawCalls(), 0);
    canvas().pushClip({100, 100}, Transform::translation(0, 0));
    canvas().drawPicture(kDot, {}, {16, 16}, Transform::translation(200, 200), kWhite);
    EXPECT_EQ(canvas().cachedPictures(), 0u) << "outside the clip";
    canvas().popClip();
    // Partly inside is drawn, and the part inside shows.
    canvas().drawPicture(kQuadrants, {}, {64, 64}, Transform::translation(690, 500), kWhite);
    EXPECT_EQ(canvas().cachedPictures(), 1u);
    EXPECT_TRUE(near(at(700, 510), kBlue));
}

TEST_P(CanvasTest, AdditiveDrawingAddsLightAndNeverDarkens) {
    // Half-bright red added to dark blue: both stay, nothing is covered.
    canvas().fillRect({100, 100}, Transform::translation(10, 10), {0, 0, 100, 255});
    canvas().setBlendMode(BlendMode::Add);
    canvas().fillRect({50, 100}, Transform::translation(10, 10), {255, 0, 0, 128});
    EXPECT_TRUE(near(at(20, 50), {128, 0, 100, 255}, 3));
    // A picture: the disc's white light saturates, its transparent corners add nothing.
    canvas().drawPicture(kDot, {}, {16, 16}, Transform::translation(60, 60), {255, 255, 255, 255});
    EXPECT_TRUE(near(at(68, 68), kWhite)) << "the disc";
    EXPECT_TRUE(near(at(61, 61), {0, 0, 100, 255})) << "the corner outside the disc";
    // Tinted, turned (the triangle path) and over a bright colour: channels saturate.
    canvas().fillRect({100, 100}, Transform::translation(400, 400), {200, 200, 0, 255});
    canvas().drawPicture(kQuadrants, {}, {64, 64},
                         Transform::translation(450, 450) * Transform::rotationClockwise(30) *
                             Transform::translation(-32, -32),
                         {255, 255, 255, 128});
    EXPECT_TRUE(near(at(444, 472), {255, 200, 0, 255}, 3)) << "red added over yellow";
    canvas().setBlendMode(BlendMode::Normal);
    canvas().fillRect({20, 20}, Transform::translation(10, 10), {0, 255, 0, 128});
    EXPECT_TRUE(near(at(15, 15), {64, 128, 50, 255}, 3)) << "back to laying over";
}

TEST_P(CanvasTest, BitmapsAreDrawnLikePicturesAndFollowTheirChanges) {
    RefPtr<Bitmap> bitmap = Bitmap::make(4, 2);
    // Straight alpha: a red pixel at half alpha, then opaque green.
    bitmap->editPixels() = {0x80ff0000u, 0xff00ff00u, 0xff00ff00u, 0xff00ff00u,
                            0xff0000ffu, 0xff0000ffu, 0u,          0u};
    canvas().fillRect({100, 100}, Transform::translation(0, 0), kBlue);
    // Stretched 10 times: each bitmap pixel is a 10 x 10 square.
    canvas().drawBitmap(*bitmap, {40, 20}, Transform::translation(10, 10), kWhite);
    EXPECT_TRUE(near(at(15, 25), {128, 0, 127, 255}, 3)) << "half red over blue, top left";
    EXPECT_TRUE(near(at(25, 25), kGreen));
    EXPECT_TRUE(near(at(15, 15), kBlue)) << "opaque blue, bottom left";
    EXPECT_TRUE(near(at(45, 15), kBlue)) << "transparent: the fill shows";
    // New pixels are drawn, not the ones shown before.
    std::fill(bitmap->editPixels().begin(), bitmap->editPixels().end(), 0xffffff00u);
    canvas().drawBitmap(*bitmap, {40, 20}, Transform::translation(10, 10), kWhite);
    EXPECT_TRUE(near(at(45, 15), kYellow));
}

TEST(ImageFiles, ReadsAPngAndNamesAMissingOne) {
    Image image;
    ASSERT_TRUE(loadImage(kQuadrants, image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    EXPECT_TRUE(near(image.at(0, 0), kRed));
    EXPECT_TRUE(near(image.at(63, 63), kYellow));
    EXPECT_EQ(image.at(64, 0), (Color4{0, 0, 0, 0}));
    LogCapture capture;
    EXPECT_FALSE(loadImage(kFixtures + "missing.png", image));
    EXPECT_TRUE(capture.contains("missing.png"));
}

TEST(ImageFiles, ASavedFrameReadsBackPixelForPixelWithItsTransparency) {
    // Half-transparent fills over a see-through background, in steps of colour
    // and alpha: written with the fast compression, every pixel comes back.
    SoftwareFrame frame(97, 61);
    ASSERT_TRUE(frame.valid());
    frame.canvas().beginFrame({97, 61}, {0, 0, 0, 0});
    for (int i = 0; i < 12; ++i) {
        const auto v = static_cast<uint8_t>(i * 23);
        frame.canvas().fillRect({float(7 + i), float(5 + i)},
                                Transform::translation(float(i * 7), float(i * 4)),
                                {v, uint8_t(255 - v), uint8_t(v / 2 + 60), uint8_t(20 + i * 19)});
    }
    const Image drawn = frame.image();
    test::TempDir dir;
    const std::string path = dir.path() + "frame.png";
    ASSERT_TRUE(frame.savePng(path));
    Image read;
    ASSERT_TRUE(loadImage(path, read));
    ASSERT_EQ(read.width, 97);
    ASSERT_EQ(read.height, 61);
    int different = 0, seeThrough = 0;
    for (size_t i = 0; i < drawn.pixels.size(); ++i) {
        const Color4 a = drawn.pixels[i], b = read.pixels[i];
        different += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        seeThrough += a.a > 0 && a.a < 255;
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(seeThrough, 100) << "the picture holds half-transparent pixels";
    LogCapture capture;
    EXPECT_FALSE(frame.savePng(dir.path() + "no/such/folder/frame.png"));
    EXPECT_TRUE(capture.contains("no/such/folder/frame.png"));
}

INSTANTIATE_TEST_SUITE_P(Drawers, CanvasTest, ::testing::Values(Drawer::Pixels, Drawer::SdlRenderer),
                         drawerName);

TEST(PixelCanvasCoverage, ShapesSharingAnEdgeCoverEachPixelOnce) {
    // Two half-transparent triangles making a turned square, and a mesh of
    // them: a pixel drawn twice would be darker than the rest.
    SoftwareFrame frame(720, 1280);
    frame.canvas().beginFrame({720, 1280}, kWhite);
    const Vec2 a{200, 300}, b{420, 360}, c{360, 580}, d{140, 520};  // a turned quadrilateral
    auto at = [](Vec2 p) { return TexturedVertex{p, {16, 16}}; };   // one red texel everywhere
    const TexturedVertex tris[6] = {at(a), at(b), at(c), at(a), at(c), at(d)};
    frame.canvas().drawTriangles(kQuadrants, tris, 6, {255, 255, 255, 128});
    int once = 0, other = 0;
    for (int y = 0; y < 1280; ++y) {
        for (int x = 0; x < 720; ++x) {
            const Color4 p = frame.pixel(x, y);
            if (p == kWhite) continue;
            if (near(p, {255, 127, 127, 255}, 1)) {
                ++once;
            } else {
                ++other;
            }
        }
    }
    EXPECT_GT(once, 50000);
    EXPECT_EQ(other, 0) << "pixels blended twice along the shared edge";
}

TEST(PixelCanvasCoverage, APictureCoversExactlyItsPixelsAndSamplesOnlyItsSource) {
    SoftwareFrame frame(720, 1280);
    frame.canvas().beginFrame({720, 1280});
    // 64 x 64 at (100, 100): pixels 100..163 across, rows 1116..1179.
    frame.canvas().drawPicture(kQuadrants, {}, {64, 64}, Transform::translation(100, 100), kWhite);
    EXPECT_TRUE(near(frame.pixel(100, 1116), kRed));
    EXPECT_TRUE(near(frame.pixel(163, 1179), kYellow));
    EXPECT_TRUE(near(frame.pixel(99, 1150), kBlack));
    EXPECT_TRUE(near(frame.pixel(164, 1150), kBlack));
    EXPECT_TRUE(near(frame.pixel(130, 1115), kBlack));
    EXPECT_TRUE(near(frame.pixel(130, 1180), kBlack));
    // Only the green quadrant, enlarged and turned: no other quadrant's colour
    // may show at its edges.
    frame.canvas().beginFrame({720, 1280});
    frame.canvas().drawPicture(kQuadrants, Rect(32, 0, 32, 32), {32, 32},
                               Transform::translation(360, 640) * Transform::rotationClockwise(33) *
                                   Transform::scaling(7.3f, 5.1f) * Transform::translation(-16, -16),
                               kWhite);
    int green = 0;
    for (int y = 0; y < 1280; ++y) {
        for (int x = 0; x < 720; ++x) {
            const Color4 p = frame.pixel(x, y);
            if (p == kGreen) {
                ++green;
            } else {
                ASSERT_EQ(p, kBlack) << "at " << x << ", " << y;
            }
        }
    }
    EXPECT_NEAR(green, 32 * 32 * 7.3 * 5.1, 32 * 32 * 7.3 * 5.1 * 0.02);
}
