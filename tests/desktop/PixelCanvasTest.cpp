#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Bitmap.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

const std::string kTests = std::string(ZOPPEL_TEST_DIR) + "/fixtures/";

/// A PNG file's bytes with `chunk` (length, name, data and check) put in after its first chunk.
std::string withChunkAfterHeader(const std::string& png, const std::string& chunk) {
    const size_t header = 8 + 12 + 13;  // the signature and the header chunk
    return png.substr(0, header) + chunk + png.substr(header);
}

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

TEST(PixelCanvasPictures, DamagedPngFilesAreDrawnOrRefusedInOneCleanLine) {
    const std::string dot = kTests + "desktop/dot.png";
    std::string bytes;
    {
        std::ifstream in(dot, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(bytes.compare(12, 4, "IHDR"), 0);
    test::TempDir dir;
    // An empty data chunk holds nothing: the picture is the one without it.
    const std::string empty = dir.write(
        "empty_chunk.png", withChunkAfterHeader(bytes, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12)));
    // A chunk the decoder must know, named by bytes that are no letters: refused,
    // and the line says so without the file's bytes.
    const std::string odd = dir.write(
        "odd_chunk.png", withChunkAfterHeader(bytes, std::string("\0\0\0\0\x01\x1b[X\0\0\0\0", 12)));
    const auto draw = [](const std::string& file) {
        SoftwareFrame frame(32, 32);
        frame.canvas().beginFrame({32, 32}, {0, 0, 0, 0});
        frame.canvas().drawPicture(file, {}, {32, 32}, Transform{}, {255, 255, 255, 255});
        return frame.image().pixels;
    };
    LogCapture log;
    EXPECT_EQ(draw(empty), draw(dot));
    EXPECT_TRUE(log.lines().empty());
    draw(odd);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "picture \"" + odd + "\" cannot be loaded: ??[X PNG chunk not known");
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

namespace {

constexpr int kSpanWidth = 200, kSpanHeight = 160;

/// A picture with wholly transparent rows and margins of every width, a ring
/// of rows with a transparent middle, soft and opaque texels, and colours that
/// differ from texel to texel (straight alpha ARGB words).
RefPtr<Bitmap> patchyBitmap() {
    constexpr int kW = 43, kH = 29;
    RefPtr<Bitmap> bitmap = Bitmap::make(kW, kH);
    std::vector<uint32_t>& p = bitmap->editPixels();
    uint32_t seed = 12345;
    for (int y = 0; y < kH; ++y) {
        const int left = y < 3 ? kW : (y * 7) % 11, right = kW - (y * 5) % 9;
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const bool hole = (y > 10 && y < 16 && x > 12 && x < 30) || x < left || x >= right;
            const uint32_t alpha = hole ? 0 : (x + y) % 3 == 0 ? 255 : (seed >> 24) | 1;
            p[size_t(y * kW + x)] = (alpha << 24) | (seed & 0xffffffu);
        }
    }
    return bitmap;
}

/// Draws `bitmap` onto a frame filled with a pattern; with `columns` one
/// pixel column at a time (each clipped to it), so that every row is a run
/// of one pixel and no pixel is drawn four at a time.
std::vector<uint32_t> drawPatchy(const Bitmap& bitmap, const Transform& world, Color4 tint, BlendMode mode,
                                 bool columns) {
    std::vector<uint32_t> frame(size_t(kSpanWidth * kSpanHeight));
    PixelCanvas canvas;
    canvas.setTarget(frame.data(), kSpanWidth, kSpanHeight, kSpanWidth * 4);
    canvas.beginFrame({kSpanWidth, kSpanHeight});
    RefPtr<Bitmap> ground = Bitmap::make(kSpanWidth, kSpanHeight);
    for (size_t i = 0; i < ground->editPixels().size(); ++i) {
        ground->editPixels()[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
    }
    canvas.drawBitmap(*ground, {kSpanWidth, kSpanHeight}, Transform{}, {255, 255, 255, 255});
    canvas.setBlendMode(mode);
    const Size size(float(bitmap.width()), float(bitmap.height()));
    if (!columns) {
        canvas.drawBitmap(bitmap, size, world, tint);
        return frame;
    }
    for (int x = 0; x < kSpanWidth; ++x) {
        canvas.pushClip({1, kSpanHeight}, Transform::translation(float(x), 0));
        canvas.drawBitmap(bitmap, size, world, tint);
        canvas.popClip();
    }
    return frame;
}

}  // namespace

TEST(PixelCanvasSpans, FourPixelsAtOnceDrawWhatOnePixelAtATimeDraws) {
    // Rows of four pixels are blended at once (and four transparent or four
    // opaque texels skip the blend); each must come out as the one-pixel path
    // draws it. Scales and turns are exact in binary, so that both paths sample
    // the same texels.
    const RefPtr<Bitmap> bitmap = patchyBitmap();
    const struct {
        const char* name;
        Transform world;
    } placements[] = {
        {"one to one", Transform::translation(17, 23)},
        {"doubled", Transform::translation(9, 11) * Transform::scaling(2, 2)},
        {"halved", Transform::translation(31, 40) * Transform::scaling(0.5f, 0.5f)},
        {"a quarter wide, stretched high", Transform::translation(60, 5) * Transform::scaling(0.25f, 4)},
        {"mirrored", Transform::translation(150, 30) * Transform::scaling(-2, 2)},
        {"a quarter turn", Transform{0, -2, 2, 0, 40, 150}},
    };
    const Color4 tints[] = {{255, 255, 255, 255}, {200, 120, 255, 180}};
    for (const auto& placement : placements) {
        for (const Color4 tint : tints) {
            for (const BlendMode mode : {BlendMode::Normal, BlendMode::Add}) {
                SCOPED_TRACE(std::string(placement.name) + (tint.a == 255 ? ", untinted" : ", tinted") +
                             (mode == BlendMode::Add ? ", added" : ", normal"));
                const std::vector<uint32_t> whole = drawPatchy(*bitmap, placement.world, tint, mode, false);
                const std::vector<uint32_t> single = drawPatchy(*bitmap, placement.world, tint, mode, true);
                int different = 0, firstDifferent = -1;
                for (size_t i = 0; i < whole.size(); ++i) {
                    if (whole[i] == single[i]) continue;
                    if (different++ == 0) firstDifferent = int(i);
                }
                EXPECT_EQ(different, 0)
                    << "first at x " << firstDifferent % kSpanWidth << ", y " << firstDifferent / kSpanWidth;
            }
        }
    }
}

TEST(PixelCanvasSpans, TransparentMarginsAreSkippedAndTheShownTexelsAllDrawn) {
    // Rows are drawn only between their first and last shown texel: an opaque
    // block inside transparent margins must still show whole, to the pixel,
    // one to one, enlarged and mirrored.
    constexpr int kW = 20, kH = 12;
    RefPtr<Bitmap> bitmap = Bitmap::make(kW, kH);
    for (int y = 2; y < kH - 1; ++y) {
        for (int x = 5; x < kW - 3; ++x) bitmap->editPixels()[size_t(y * kW + x)] = 0xffff0000u;
    }
    const struct {
        Transform world;
        int x0, y0, width, height;  // the red block's pixels, rows from the top
    } cases[] = {
        {Transform::translation(30, 40), 35, kSpanHeight - 40 - kH + 2, 12, 9},
        {Transform::translation(30, 40) * Transform::scaling(3, 2), 45, kSpanHeight - 40 - 2 * kH + 4, 36,
         18},
        {Transform::translation(130, 40) * Transform::scaling(-3, 2), 130 - 3 * 17,
         kSpanHeight - 40 - 2 * kH + 4, 36, 18},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> frame(size_t(kSpanWidth * kSpanHeight));
        PixelCanvas canvas;
        canvas.setTarget(frame.data(), kSpanWidth, kSpanHeight, kSpanWidth * 4);
        canvas.beginFrame({kSpanWidth, kSpanHeight}, {0, 0, 255, 255});
        canvas.drawBitmap(*bitmap, {kW, kH}, c.world, {255, 255, 255, 255});
        int red = 0, outside = 0;
        for (int y = 0; y < kSpanHeight; ++y) {
            for (int x = 0; x < kSpanWidth; ++x) {
                const uint32_t p = frame[size_t(y * kSpanWidth + x)];
                const bool inBlock = x >= c.x0 && x < c.x0 + c.width && y >= c.y0 && y < c.y0 + c.height;
                if (p == 0xffff0000u) {
                    red += inBlock;
                    outside += !inBlock;
                } else {
                    EXPECT_EQ(p, 0xff0000ffu) << "at " << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(red, c.width * c.height);
        EXPECT_EQ(outside, 0);
    }
}

TEST(PixelCanvasFrames, TheClearIsPutOffButAlwaysHappensUnlessAPictureCoversTheFrame) {
    // beginFrame clears when the frame's first drawing comes, or at endFrame;
    // a first drawing that replaces every pixel makes the clear needless. The
    // target starts full of a colour no frame draws, so a skipped clear shows.
    constexpr uint32_t kLeftOver = 0xff123456u, kGround = 0xff0a141eu;  // the background {10, 20, 30}
    constexpr int kW = 64, kH = 48;
    const Size all(kW, kH);
    const struct {
        const char* name;
        std::function<void(PixelCanvas&)> draw;
        uint32_t corner, centre;  // the pixels at the top left and at the centre afterwards
    } cases[] = {
        {"nothing drawn", [](PixelCanvas&) {}, kGround, kGround},
        {"a small rectangle",
         [](PixelCanvas& c) {
             c.fillRect({8, 8}, Transform::translation(28, 20), {255, 0, 0, 255});
         },
         kGround, 0xffff0000u},
        {"an opaque rectangle over everything",
         [&](PixelCanvas& c) {
             c.fillRect(all, Transform{}, {0, 255, 0, 255});
         },
         0xff00ff00u, 0xff00ff00u},
        {"a see-through rectangle over everything",
         [&](PixelCanvas& c) {
             c.fillRect(all, Transform{}, {255, 255, 255, 0x80});
         },
         0xff858a8fu, 0xff858a8fu},
        {"light added over everything",
         [&](PixelCanvas& c) {
             c.setBlendMode(BlendMode::Add);
             c.fillRect(all, Transform{}, {100, 0, 0, 255});
             c.setBlendMode(BlendMode::Normal);
         },
         0xff6e141eu, 0xff6e141eu},
        {"an opaque rectangle over everything, clipped",
         [&](PixelCanvas& c) {
             c.pushClip({32, 24}, Transform::translation(16, 12));
             c.fillRect(all, Transform{}, {0, 255, 0, 255});
             c.popClip();
         },
         kGround, 0xff00ff00u},
        {"an offscreen picture first",
         [&](PixelCanvas& c) {
             ASSERT_TRUE(c.beginOffscreen("offscreen", all));
             c.fillRect(all, Transform{}, {0, 0, 255, 255});
             c.endOffscreen();
             c.fillRect({8, 8}, Transform::translation(28, 20), {255, 0, 0, 255});
         },
         kGround, 0xffff0000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> frame(size_t(kW * kH), kLeftOver);
        PixelCanvas canvas;
        canvas.setTarget(frame.data(), kW, kH, kW * 4);
        for (int round = 0; round < 2; ++round) {  // the second frame over the first's pixels
            canvas.beginFrame(all, {10, 20, 30, 255});
            c.draw(canvas);
            canvas.endFrame();
            EXPECT_EQ(frame[0], c.corner);
            EXPECT_EQ(frame[size_t((kH / 2) * kW + kW / 2)], c.centre);
            EXPECT_EQ(std::count(frame.begin(), frame.end(), kLeftOver), 0);
            std::fill(frame.begin(), frame.end(), kLeftOver);
        }
    }
}

namespace {

/// A busy frame of every kind of drawing: a ground or the deferred clear,
/// pictures stretched, turned, mirrored, tinted and added as light, some
/// clipped, a text's bitmap, flat and see-through rectangles, textured
/// triangles, and an offscreen picture drawn twice into and onto the frame.
/// The design area is not the target's size, so every picture is stretched.
void drawBusyFrame(PixelCanvas& canvas, int frame, bool ground) {
    const std::string quadrants = kTests + "desktop/quadrants.png", dot = kTests + "desktop/dot.png";
    const Size design(200, 150);
    canvas.beginFrame(design, {20, 40, 60, 255});
    if (ground) {
        static const RefPtr<Bitmap> noise = [] {
            RefPtr<Bitmap> b = Bitmap::make(37, 23);
            for (size_t i = 0; i < b->editPixels().size(); ++i) {
                b->editPixels()[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
            }
            return b;
        }();
        canvas.drawBitmap(*noise, design, Transform{}, {255, 255, 255, 255});
    }
    for (int i = 0; i < 90; ++i) {
        const float x = float((i * 37 + frame * 11) % 220) - 10, y = float((i * 53 + frame * 7) % 170) - 10;
        const Transform at = Transform::translation(x, y) *
                             Transform::rotationClockwise(float(i * 23 % 360)) *
                             Transform::scaling(i % 5 == 0 ? -1.3f : 0.4f + float(i % 7) * 0.3f, 1.1f) *
                             Transform::translation(-8, -8);
        const Color4 tint = i % 3 == 0
                                ? Color4{255, 255, 255, 255}
                                : Color4{uint8_t(i * 40), uint8_t(255 - i), uint8_t(i * 9), uint8_t(90 + i)};
        canvas.setBlendMode(i % 4 == 1 ? BlendMode::Add : BlendMode::Normal);
        const bool clipped = i % 6 == 2;
        if (clipped) canvas.pushClip({60, 45}, Transform::translation(x - 20, y - 10));
        canvas.drawPicture(i % 2 ? dot : quadrants, i % 8 == 3 ? Rect(8, 8, 20, 12) : Rect(), {16, 16}, at,
                           tint);
        if (clipped) canvas.popClip();
    }
    canvas.setBlendMode(BlendMode::Normal);
    if (Font* font = Font::named(std::string(ZOPPEL_ASSET_ROOT) + "/res/" + Font::DEFAULT)) {
        TextStyle style;
        style.size = 18;
        style.outline = 2;
        const RefPtr<Bitmap> text = font->render("Level " + std::to_string(frame + 1), style);
        const Size size(float(text->width()), float(text->height()));
        canvas.drawBitmap(*text, size, Transform::translation(30, 60) * Transform::rotationClockwise(-12),
                          {255, 230, 120, 255});
    } else {
        ADD_FAILURE() << "the engine's font is in res/fonts";
    }
    canvas.fillRect({70, 9}, Transform::translation(5, 70), {255, 0, 0, 255});
    canvas.fillRect({40, 120}, Transform::translation(150, 10) * Transform::rotationClockwise(8),
                    {0, 128, 255, 140});
    canvas.setBlendMode(BlendMode::Add);
    canvas.fillRect({200, 11}, Transform::translation(0, 31), {60, 20, 0, 255});
    canvas.setBlendMode(BlendMode::Normal);
    const TexturedVertex fan[6] = {{{10, 100}, {0, 0}},  {{90, 120}, {32, 0}}, {{40, 148}, {0, 32}},
                                   {{120, 5}, {32, 32}}, {{190, 60}, {0, 32}}, {{140, 95}, {32, 0}}};
    canvas.drawTriangles(quadrants, fan, 6, {200, 255, 200, 220});
    for (int round = 0; round < 2; ++round) {
        // Drawn on the frame, then drawn into again and drawn again: the first
        // drawing shows the picture as it was.
        ASSERT_TRUE(canvas.beginOffscreen("busy offscreen", design));
        canvas.fillRect({80, 60}, Transform::translation(float(10 + 50 * round), 20),
                        {uint8_t(250 - 100 * round), 10, 120, 255});
        canvas.drawPicture(quadrants, {}, {40, 40}, Transform::translation(30, 30), {255, 255, 255, 255});
        canvas.endOffscreen();
        canvas.drawPicture(
            "busy offscreen", {}, {100, 75},
            Transform::translation(float(20 + 70 * round), 40) * Transform::rotationClockwise(30),
            {255, 255, 255, 200});
    }
    canvas.endFrame();
}

}  // namespace

TEST(PixelCanvasBands, AFrameDrawnInBandsOnSeveralThreadsIsTheFrameDrawnOnOne) {
    // Each band of rows takes the frame's drawings in the order they came, so
    // every pixel must come out the same, wherever the bands' edges fall: a
    // height that no thread count divides, more threads than rows, one row.
    const struct { int width, height; } targets[] = {{160, 121}, {97, 5}, {33, 1}};
    for (const auto& target : targets) {
        for (const bool ground : {false, true}) {
            const auto draw = [&](int threads) {
                std::vector<uint32_t> pixels(size_t(target.width * target.height), 0xff123456u);
                PixelCanvas canvas;
                canvas.setDrawThreads(threads);
                EXPECT_EQ(canvas.drawThreads(), threads);
                canvas.setTarget(pixels.data(), target.width, target.height, target.width * 4);
                std::vector<std::vector<uint32_t>> frames;
                std::vector<long> calls;
                for (int frame = 0; frame < 3; ++frame) {  // each over the last one's pixels
                    drawBusyFrame(canvas, frame, ground);
                    frames.push_back(pixels);
                    calls.push_back(canvas.drawCalls());
                }
                return std::make_pair(frames, calls);
            };
            const auto one = draw(1);
            std::set<uint32_t> colours(one.first.back().begin(), one.first.back().end());
            EXPECT_GT(colours.size(), size_t(std::min(20, target.height * 4))) << "a busy frame";
            for (const int threads : {2, 3, 4, 7}) {
                SCOPED_TRACE(std::to_string(target.width) + " x " + std::to_string(target.height) + ", " +
                             std::to_string(threads) + " threads" + (ground ? ", on a ground" : ""));
                const auto bands = draw(threads);
                EXPECT_EQ(bands.second, one.second) << "the same drawing calls";
                for (size_t frame = 0; frame < one.first.size(); ++frame) {
                    size_t different = 0, first = one.first[frame].size();
                    for (size_t i = 0; i < one.first[frame].size(); ++i) {
                        if (bands.first[frame][i] == one.first[frame][i]) continue;
                        ++different;
                        first = std::min(first, i);
                    }
                    EXPECT_EQ(different, 0u)
                        << "frame " << frame << ", first at row " << first / size_t(target.width)
                        << ", column " << first % size_t(target.width);
                }
            }
        }
    }
}

TEST(PixelCanvasBands, TheThreadsCanBeChangedBetweenAndDuringFrames) {
    // Changing the threads draws what was kept first; a canvas on many threads
    // is destroyed cleanly, with or without drawings kept.
    constexpr int kW = 40, kH = 30;
    std::vector<uint32_t> pixels(size_t(kW * kH)), expected(size_t(kW * kH));
    PixelCanvas reference;
    reference.setTarget(expected.data(), kW, kH, kW * 4);
    reference.beginFrame({kW, kH}, {10, 20, 30, 255});
    reference.fillRect({10, 10}, Transform::translation(5, 5), {255, 0, 0, 255});
    reference.fillRect({10, 10}, Transform::translation(10, 10), {0, 255, 0, 128});
    reference.endFrame();
    for (const int threads : {3, 1, 4, 2}) {
        PixelCanvas canvas;
        canvas.setDrawThreads(2);
        canvas.setTarget(pixels.data(), kW, kH, kW * 4);
        std::fill(pixels.begin(), pixels.end(), 0u);
        canvas.beginFrame({kW, kH}, {10, 20, 30, 255});
        canvas.fillRect({10, 10}, Transform::translation(5, 5), {255, 0, 0, 255});
        canvas.setDrawThreads(threads);
        canvas.fillRect({10, 10}, Transform::translation(10, 10), {0, 255, 0, 128});
        canvas.endFrame();
        EXPECT_EQ(pixels, expected) << threads << " threads";
        canvas.beginFrame({kW, kH});
        canvas.fillRect({10, 10}, Transform::translation(5, 5), {255, 0, 0, 255});
    }
    PixelCanvas canvas;
    canvas.setDrawThreads(0);
    EXPECT_EQ(canvas.drawThreads(), 1) << "at least one";
    EXPECT_GE(PixelCanvas::defaultDrawThreads(), 1);
    EXPECT_LE(PixelCanvas::defaultDrawThreads(), PixelCanvas::kMostDrawThreads);
}
