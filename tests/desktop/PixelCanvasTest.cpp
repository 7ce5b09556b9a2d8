#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Bitmap.h"

using namespace engine;

namespace {

const std::string kTests = std::string(ZOPPEL_TEST_DIR) + "/fixtures/";

uint8_t premultiply(uint8_t channel, uint8_t alpha) {
    const unsigned t = unsigned(channel) * alpha + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace

TEST(PixelCanvasPictures, EveryKindOfPngReadsAsSdlImageReadsIt) {
    // The own canvas decodes PNG files itself; each layout of pixels a PNG file
    // can have must come out as SDL_image (libpng) reads it.
    const std::string files[] = {
        kTests + "desktop/quadrants.png",                                    // 8-bit RGBA
        kTests + "desktop/dot.png",                                          // a disc on transparent
        kTests + "desktop/grey_alpha.png",                                   // 8-bit grey with alpha
        kTests + "layouts/pictures/btn_disabled.png",                        // 8-bit grey
        kTests + "layouts/pictures/panel_bg.png",                            // 4-bit grey
        kTests + "layouts/pictures/star_off.png",                            // 2-bit grey
        kTests + "layouts/pictures/star.png",                                // 1-bit colour map
        std::string(ZOPPEL_ASSET_ROOT) + "/res/pictures/bg/level_bg_3.png",  // 8-bit RGB
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Image expected;
        ASSERT_TRUE(loadImage(file, expected));
        SoftwareFrame frame(expected.width, expected.height);
        ASSERT_TRUE(frame.valid());
        const Size size(float(expected.width), float(expected.height));
        frame.canvas().beginFrame(size, {0, 0, 0, 0});
        frame.canvas().drawPicture(file, {}, size, Transform{}, {255, 255, 255, 255});
        // Drawn over nothing, a pixel keeps its premultiplied colour.
        const Image drawn = frame.image();
        int different = 0;
        for (size_t i = 0; i < expected.pixels.size(); ++i) {
            const Color4 e = expected.pixels[i], d = drawn.pixels[i];
            different += d.r != premultiply(e.r, e.a) || d.g != premultiply(e.g, e.a) ||
                         d.b != premultiply(e.b, e.a) || d.a != e.a;
        }
        EXPECT_EQ(different, 0);
    }
}

TEST(PixelCanvasOrder, BytesInEitherOrderHoldTheSameFrame) {
    // The browser's canvas takes bytes red, green, blue, alpha; the desktop's
    // surfaces take ARGB words. Every kind of drawing must leave the same
    // picture in both.
    constexpr int kWidth = 160, kHeight = 120;
    const std::string quadrants = kTests + "desktop/quadrants.png", dot = kTests + "desktop/dot.png";
    RefPtr<Bitmap> bitmap = Bitmap::make(2, 2);
    bitmap->editPixels() = {0x80ff0000u, 0xff00ff00u, 0x400000ffu, 0xffffff00u};
    auto draw = [&](PixelCanvas& canvas) {
        canvas.beginFrame({kWidth, kHeight}, {20, 40, 60, 255});
        canvas.fillRect({30, 30}, Transform::translation(0, 0), {255, 0, 0, 255});
        canvas.fillRect({40, 20}, Transform::translation(20, 20), {0, 128, 255, 140});
        canvas.drawPicture(quadrants, {}, {64, 64},
                           Transform::translation(90, 60) * Transform::rotationClockwise(25) *
                               Transform::translation(-32, -32),
                           {255, 200, 100, 200});
        canvas.drawBitmap(*bitmap, {20, 20}, Transform::translation(120, 10), {255, 255, 255, 255});
        canvas.setBlendMode(BlendMode::Add);
        canvas.drawPicture(dot, {}, {16, 16}, Transform::translation(5, 90), {100, 255, 50, 255});
        canvas.setBlendMode(BlendMode::Normal);
        ASSERT_TRUE(canvas.beginOffscreen("picture", {kWidth, kHeight}));
        canvas.fillRect({50, 50}, Transform::translation(10, 10), {250, 10, 120, 255});
        canvas.endOffscreen();
        const TexturedVertex triangle[3] = {{{100, 100}, {0, kHeight - 60.0f}},
                                            {{150, 100}, {50, kHeight - 60.0f}},
                                            {{100, 118}, {0, kHeight - 10.0f}}};
        canvas.drawTriangles("picture", triangle, 3, {255, 255, 255, 180});
    };
    std::vector<uint32_t> words(kWidth * kHeight);
    std::vector<uint8_t> bytes(kWidth * kHeight * 4);
    PixelCanvas argb(PixelOrder::ArgbWords), rgba(PixelOrder::RgbaBytes);
    argb.setTarget(words.data(), kWidth, kHeight, kWidth * 4);
    rgba.setTarget(bytes.data(), kWidth, kHeight, kWidth * 4);
    draw(argb);
    draw(rgba);

    // The red square at the bottom left is red in the byte order too.
    const size_t bottomLeft = size_t(kHeight - 5) * kWidth + 5;
    EXPECT_EQ(
        std::vector<uint8_t>(bytes.begin() + long(bottomLeft * 4), bytes.begin() + long(bottomLeft * 4 + 4)),
        (std::vector<uint8_t>{255, 0, 0, 255}));
    int different = 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t w = words[i];
        const uint8_t* b = &bytes[i * 4];
        different += b[0] != ((w >> 16) & 0xff) || b[1] != ((w >> 8) & 0xff) || b[2] != (w & 0xff) ||
                     b[3] != (w >> 24);
        colours.insert(w);
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(colours.size(), 20u) << "the frame holds many colours, not a few flat ones";
}
