#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextLabel.h"
#include "UiTestSupport.h"

using namespace engine;

namespace {

class TextTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Cleared before the font is fetched and again after the test, so that neither a loaded
        // font nor the memory of a missing one passes from one test to the next. The test that
        // counts log lines for a missing font depends on this.
        Font::clearCache();
        font = Font::named(Font::DEFAULT);
        ASSERT_NE(font, nullptr) << "the engine's font is in res/fonts";
    }
    void TearDown() override {
        Font::clearCache();
        UiTest::TearDown();
    }
    /// Alpha of pixel (x, y) of a bitmap (y from the top).
    static int alphaAt(const Bitmap& b, int x, int y) {
        // Pixels lie row by row with alpha in the top eight bits: 0xffff0000 is opaque red and
        // gives 255. The index is computed in size_t, so a large bitmap does not overflow int.
        return int(b.pixels()[std::size_t(y) * std::size_t(b.width()) + std::size_t(x)] >> 24);
    }
    /// The first column, from the left, with ink in rows [y0, y1).
    static int firstInkColumn(const Bitmap& b, int y0, int y1) {
        // Columns are the outer loop, so the first hit is the leftmost one in the whole band of
        // rows. Alpha must be above 128, which passes over the faint edge of a smoothed letter. A
        // band without ink gives -1.
        for (int x = 0; x < b.width(); ++x) {
            for (int y = y0; y < y1; ++y) {
                if (alphaAt(b, x, y) > 128) return x;
            }
        }
        return -1;
    }
    Font* font = nullptr;
};

}  // namespace

TEST_F(TextTest, ALabelIsAsLargeAsItsTextAndBreaksItsLines) {
    TextLabel* shortLabel = TextLabel::create("Tap", 30);
    TextLabel* longLabel = TextLabel::create("Tap a group", 30);
    EXPECT_GT(shortLabel->contentSize().width, 30);
    EXPECT_GT(longLabel->contentSize().width, shortLabel->contentSize().width * 2);
    EXPECT_NEAR(shortLabel->contentSize().height, longLabel->contentSize().height, 0.5);

    TextLabel* twoLines = TextLabel::create("Tap\nTap", 30);
    // The 2 taken off is one pixel of border above and one below; what remains must be two line
    // heights, give or take a pixel.
    EXPECT_NEAR(twoLines->contentSize().height - 2, 2 * font->lineHeight(30), 1.0) << "two lines and a pixel around";
    // The widest line sets the width, so a repeated "Tap" is exactly as wide as a single one.
    EXPECT_EQ(twoLines->contentSize().width, shortLabel->contentSize().width);

    longLabel->setText("Tap a group of two or more to clear it");
    longLabel->setWrapWidth(200);
    const auto lines = longLabel->lines();
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_LE(font->lineWidth(line, 30), 200) << line;
        EXPECT_FALSE(line.empty());
        // The space at which a line was broken belongs to neither line; left at the end, it would
        // count in the width and shift centred or right-aligned text.
        EXPECT_NE(line.back(), ' ');
    }
    // The wrap width limits the text itself. The label may be a little wider, as its size includes
    // the border around the letters.
    EXPECT_LE(longLabel->contentSize().width, 200 + 4);
    // A word longer than the width stays whole on its own line.
    longLabel->setText("Supercalifragilistic");
    longLabel->setWrapWidth(50);
    EXPECT_EQ(longLabel->lines().size(), 1u);

    TextLabel* empty = TextLabel::create("", 30);
    // Empty text has no size at all, not even the border, and so leaves nothing to draw.
    EXPECT_EQ(empty->contentSize(), Size());
    uitest::RecordingCanvas canvas;
    canvas.draw(empty);
    EXPECT_TRUE(canvas.calls.empty());
    canvas.draw(shortLabel);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].what, "bitmap");
    EXPECT_EQ(canvas.calls[0].size, shortLabel->contentSize());
}

TEST_F(TextTest, AParagraphDoesNotEndOnALonelyWord) {
    // Greedy wrapping of the first lesson's caption at its width leaves
    // "them." alone on the last line: the word before it goes down with it.
    const std::string caption = "Tap two or more touching pieces of one colour to clear them.";
    TextStyle style;
    style.size = 30;
    style.wrapWidth = 470;
    const std::vector<std::string> lines = font->lines(caption, style);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines.back().find(' '), std::string::npos) << "last line: " << lines.back();
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(font->lineWidth(line, 30), 470) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, caption) << "no word lost or doubled";
    // Each paragraph on its own; a word that cannot move (a line of one word
    // before it, or no room) stays where greedy wrapping put it.
    const struct {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Tap two or more touching pieces of one colour to clear them.\nGo", 470, {}},
        {"Supercalifragilistic expialidocious", 50, {"Supercalifragilistic", "expialidocious"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        style.wrapWidth = c.width;
        const std::vector<std::string> got = font->lines(c.text, style);
        if (!c.lines.empty()) {
            EXPECT_EQ(got, c.lines);
        } else {
            ASSERT_EQ(got.size(), lines.size() + 1);
            EXPECT_EQ(got[lines.size() - 1], lines.back());
            EXPECT_EQ(got.back(), "Go") << "a paragraph of one word is not an orphan";
        }
    }
}

TEST_F(TextTest, LettersAreRasterisedWithTheirColourOutlineAndAlignment) {
    TextStyle style;
    style.size = 40;
    style.fill = {255, 0, 0};
    style.outline = 3;
    style.outlineColor = {0, 0, 255};
    RefPtr<Bitmap> b = font->render("I", style);
    ASSERT_TRUE(b);
    const Size size = font->measure("I", style);
    EXPECT_EQ(b->width(), int(size.width));
    EXPECT_EQ(b->height(), int(size.height));
    // The stem of the I in the middle is red; a little to the side lies the blue
    // outline; the corner is clear.
    const int cx = b->width() / 2, cy = b->height() / 2;
    // Compared as a whole, alpha included: the stem must be opaque and free of any outline colour.
    EXPECT_EQ(b->pixels()[std::size_t(cy) * std::size_t(b->width()) + std::size_t(cx)], 0xffff0000u);
    int x = cx;
    // Walks right along the middle row until the blue byte reaches 200. Red has no blue, so the
    // stem and the blended pixels at its edge are passed over. The bound on x keeps the walk from
    // running on into the next row.
    while (x < b->width() &&
           (b->pixels()[std::size_t(cy) * std::size_t(b->width()) + std::size_t(x)] & 0xff) < 200)
        ++x;
    ASSERT_LT(x, b->width()) << "an outline to the right of the stem";
    // Alpha is masked off here: the colour must be pure blue, however strongly the outline covers
    // this pixel.
    EXPECT_EQ(b->pixels()[std::size_t(cy) * std::size_t(b->width()) + std::size_t(x)] & 0xffffffu, 0x0000ffu);
    EXPECT_EQ(alphaAt(*b, 0, 0), 0);
    EXPECT_FALSE(font->render("", style));

    // Two lines of different length: the short one starts at the left edge,
    // in the middle, or at the right.
    TextStyle plain;
    plain.size = 30;
    const std::string text = "W\nWWWW";
    // Row 0 is the border, so the first line fills rows 1 to lineRows and the second line begins
    // right after them. The two bands can then be searched separately.
    const int lineRows = int(font->lineHeight(30));
    int starts[3];
    const TextAlign aligns[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    for (int i = 0; i < 3; ++i) {
        plain.align = aligns[i];
        RefPtr<Bitmap> two = font->render(text, plain);
        starts[i] = firstInkColumn(*two, 1, 1 + lineRows);
        EXPECT_LE(firstInkColumn(*two, 1 + lineRows, two->height()), 3) << "the long line fills the width";
    }
    EXPECT_LE(starts[0], 3);
    EXPECT_GT(starts[1], starts[0] + 10);
    EXPECT_GT(starts[2], starts[1] + 10);
}

TEST_F(TextTest, ABrokenTextOrAMissingFontNeverFails) {
    // Bytes that are not UTF-8 stand for a replacement letter.
    TextLabel* odd = TextLabel::create(std::string("ok\xff\xc3"), 30);
    EXPECT_GT(odd->contentSize().width, TextLabel::create("ok", 30)->contentSize().width);
    uitest::RecordingCanvas canvas;
    canvas.draw(odd);
    EXPECT_EQ(canvas.calls.size(), 1u);

    LogCapture logs;
    TextLabel* a = TextLabel::create("Hello", 30);
    a->setFont("fonts/none.ttf");
    TextLabel* b = TextLabel::create("Hello", 30);
    b->setFont("fonts/none.ttf");
    // Drawn in the engine's font.
    EXPECT_EQ(a->contentSize(), TextLabel::create("Hello", 30)->contentSize());
    canvas.calls.clear();
    canvas.draw(a);
    EXPECT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(logs.lines().size(), 1u) << "one line for the font, however many labels use it";
    EXPECT_TRUE(logs.contains("fonts/none.ttf"));
}

TEST_F(TextTest, LayoutsGiveTextLabelsTheirStyleAndNodesTheirBlendMode) {
    // Capturing starts before the load, because the complaints about bad values are logged while
    // the layout is read.
    LogCapture logs;
    LayoutNode* root = Layout::load("text_and_blend.csb");
    ASSERT_NE(root, nullptr);
    auto* caption = dynamic_cast<TextLabel*>(root->childByName("Text_caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->alignment(), TextAlign::Left);
    EXPECT_EQ(caption->wrapWidth(), 200);
    EXPECT_EQ(caption->outlineWidth(), 3);
    EXPECT_EQ(caption->textColor(), (Color3{255, 200, 0}));
    EXPECT_GE(caption->lines().size(), 2u);
    EXPECT_EQ(caption->position(), Vec2(360, 640));
    auto* plain = dynamic_cast<TextLabel*>(root->childByName("Text_plain"));
    EXPECT_EQ(plain->alignment(), TextAlign::Center);
    EXPECT_EQ(plain->fontSize(), 20);
    EXPECT_EQ(plain->font(), Font::DEFAULT);

    auto* bad = dynamic_cast<TextLabel*>(root->childByName("Text_bad"));
    // Each unusable value falls back to the default that "Text_plain" shows, and the log names the
    // key at fault. The label itself is still created.
    EXPECT_EQ(bad->fontSize(), 20);
    EXPECT_EQ(bad->font(), Font::DEFAULT);
    EXPECT_TRUE(logs.contains("\"align\""));
    EXPECT_TRUE(logs.contains("\"fontSize\""));
    EXPECT_TRUE(logs.contains("fonts/none.ttf"));

    EXPECT_EQ(root->childByName("Sprite_glow")->blendMode(), BlendMode::Add);
    EXPECT_EQ(root->childByName("Sprite_odd")->blendMode(), BlendMode::Normal);
    EXPECT_TRUE(logs.contains("\"blend\""));

    // An additive node draws additively, and only itself: its siblings and the
    // text after it draw normally.
    uitest::RecordingCanvas canvas;
    canvas.draw(root);
    std::vector<std::string> order;
    for (const auto& call : canvas.calls) order.push_back(call.what + (call.additive ? "+add" : ""));
    // Labels are recorded as "bitmap" and sprites as "picture". There are three bitmaps, so the
    // label with the bad values is drawn too, in the default font.
    EXPECT_EQ(order, (std::vector<std::string>{"bitmap", "bitmap", "bitmap", "picture+add", "picture"}));
    EXPECT_EQ(canvas.blendMode(), BlendMode::Normal);
}
