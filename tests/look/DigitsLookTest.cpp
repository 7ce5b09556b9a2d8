// The signs the game writes with its digit atlases: the lives countdown
// ("04/52" in white digits) shows a colon, counts ("/3" in gold digits) a
// times sign, both drawn in the atlas cell of "/" that the game's texts use.
// Each sign is drawn alone, at one pixel a point, and told apart by the runs
// of ink along its middle lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/AtlasLabel.h"

using namespace engine;

namespace {

/// One character of an atlas drawn alone: which pixels hold its bright fill
/// (the stroke inside the dark outline).
struct Glyph {
    int width = 0, height = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const { return ink[static_cast<size_t>(y * width + x)]; }
    /// Separate runs of ink along row y / column x.
    int rowRuns(int y) const {
        int runs = 0;
        for (int x = 0; x < width; ++x) runs += at(x, y) && (x == 0 || !at(x - 1, y));
        return runs;
    }
    int columnRuns(int x) const {
        int runs = 0;
        for (int y = 0; y < height; ++y) runs += at(x, y) && (y == 0 || !at(x, y - 1));
        return runs;
    }
    /// First and last rows with ink.
    std::pair<int, int> rows() const {
        int top = height, bottom = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return {top, bottom};
    }
};

struct Atlas {
    const char* picture;
    int cellWidth, cellHeight;
};
constexpr Atlas kWhite{"pictures/digits/digits_white.png", 34, 46};
constexpr Atlas kGold{"pictures/digits/digits_gold.png", 44, 60};

Glyph draw(const Atlas& atlas, const std::string& text) {
    Glyph g;
    AtlasLabel* label = AtlasLabel::create(text, atlas.picture, static_cast<float>(atlas.cellWidth),
                                           static_cast<float>(atlas.cellHeight), '/');
    EXPECT_NE(label, nullptr) << atlas.picture;
    if (!label) return g;
    const RefPtr<Node> keep(label);
    g.width = atlas.cellWidth * static_cast<int>(text.size());
    g.height = atlas.cellHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(g.width * g.height));
    PixelCanvas canvas;
    canvas.setTarget(pixels.data(), g.width, g.height, g.width * 4);
    canvas.beginFrame({static_cast<float>(g.width), static_cast<float>(g.height)}, {0, 0, 0, 0});
    label->setPosition(static_cast<float>(g.width) / 2, static_cast<float>(g.height) / 2);
    label->visit(canvas, Transform{}, 255, Color3{});
    canvas.endFrame();
    for (uint32_t p : pixels) {
        const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, b = p & 0xFF;
        g.ink.push_back(a > 200 && r + gr + b > 3 * 170);
    }
    return g;
}

class DigitsLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([](const std::string&) {});
        Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
        Files::instance().addSearchPath("res");
    }
    void TearDown() override {
        Files::instance().clearSearchPaths();
        setLogSink({});
    }
};

TEST_F(DigitsLookTest, TheCountdownShowsAColonBetweenMinutesAndSeconds) {
    const Glyph colon = draw(kWhite, "/");
    ASSERT_EQ(colon.width, 34);
    const auto [top, bottom] = colon.rows();
    ASSERT_LT(top, bottom) << "the cell draws something";
    const int middle = (top + bottom) / 2;
    EXPECT_EQ(colon.columnRuns(colon.width / 2), 2) << "two dots one above the other";
    EXPECT_EQ(colon.rowRuns(middle), 0) << "nothing between them (a slash or a digit crosses here)";
    EXPECT_EQ(colon.rowRuns(top + 1), 1);
    // Dots, not strokes: each is about as wide as it is tall, and narrower than a digit.
    const Glyph zero = draw(kWhite, "0");
    int widest = 0;
    for (int y = top; y <= bottom; ++y) {
        int n = 0;
        for (int x = 0; x < colon.width; ++x) n += colon.at(x, y);
        widest = std::max(widest, n);
    }
    int zeroWidest = 0;
    for (int x = 0; x < zero.width; ++x) {
        bool any = false;
        for (int y = 0; y < zero.height; ++y) any = any || zero.at(x, y);
        zeroWidest += any;
    }
    EXPECT_LT(widest, zeroWidest * 3 / 4);
    // In the countdown's text it stands between the two pairs of digits.
    const Glyph time = draw(kWhite, "04/52");
    const int cell = kWhite.cellWidth;
    EXPECT_EQ(time.columnRuns(2 * cell + cell / 2), 2);
    EXPECT_EQ(time.rowRuns(middle) - draw(kWhite, "0452").rowRuns(middle), 0)
        << "the colon adds no ink at mid height";
}

TEST_F(DigitsLookTest, CountsShowATimesSignSmallerThanADigit) {
    const Glyph times = draw(kGold, "/");
    ASSERT_EQ(times.width, 44);
    const auto [top, bottom] = times.rows();
    ASSERT_LT(top, bottom) << "the cell draws something";
    const int middle = (top + bottom) / 2;
    const int quarter = top + (bottom - top) / 5;
    EXPECT_EQ(times.rowRuns(middle), 1) << "the two strokes cross in the middle";
    EXPECT_EQ(times.rowRuns(quarter), 2) << "and part above it (a slash has one stroke there)";
    EXPECT_EQ(times.rowRuns(bottom - (bottom - top) / 5), 2) << "and below it";
    EXPECT_EQ(times.columnRuns(times.width / 2), 1);
    // Smaller than a digit, and centred on the digits' middle.
    const auto [digitTop, digitBottom] = draw(kGold, "3").rows();
    EXPECT_LT(bottom - top, (digitBottom - digitTop) * 3 / 4);
    EXPECT_NEAR((top + bottom) / 2.0, (digitTop + digitBottom) / 2.0, 3.0);
}

TEST_F(DigitsLookTest, NoGlyphTouchesTheEdgeOfItsCell) {
    // A window scales the atlases and filters them: the texels at a cell's
    // edge blend with the next cell's, so a glyph reaching its cell's edge
    // shows as a thin line beside the character drawn next to it.
    const struct {
        const char* picture;
        int cellWidth;
    } atlases[] = {{"digits_white", 34}, {"digits_gold", 44}, {"digits_small", 22}, {"digits_dark", 34}};
    for (const auto& atlas : atlases) {
        SCOPED_TRACE(atlas.picture);
        Image image;
        ASSERT_TRUE(loadImage(Files::instance().fullPath(std::string("pictures/digits/") + atlas.picture + ".png"),
                              image));
        ASSERT_EQ(image.width % atlas.cellWidth, 0);
        for (int cell = 0; cell < image.width / atlas.cellWidth; ++cell) {
            for (const int x : {cell * atlas.cellWidth, (cell + 1) * atlas.cellWidth - 1}) {
                int touching = 0;
                for (int y = 0; y < image.height; ++y) touching += image.at(x, y).a > 8;
                EXPECT_EQ(touching, 0) << "cell " << cell << ", column " << x;
            }
        }
    }
}

}  // namespace
