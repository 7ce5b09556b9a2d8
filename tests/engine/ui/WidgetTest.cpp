/*
 * Checks three widgets by what they send to a canvas: which part of a picture they take, where it
 * lands and in what order the calls come. Each test creates a widget, adds it to the scene,
 * changes its properties and draws it again on the same recording canvas, whose record starts
 * afresh with each draw. Positions are compared through the widget's own world transform, so the
 * checks don't depend on where the widget sits in the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"

using namespace engine;

class WidgetTest : public uitest::UiTest {};

TEST_F(WidgetTest, AnAtlasLabelDrawsEachCharacterFromItsCellIncludingTheSlash) {
    // digits.png is 120 x 60: six cells of 20 x 30 a row, two rows; "/" is the first cell.
    AtlasLabel* label = AtlasLabel::create("05/00", "pictures/digits.png", 20, 30, '/');
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    EXPECT_EQ(label->contentSize(), Size(100, 30));
    uitest::RecordingCanvas canvas;
    canvas.draw(label);
    const auto pictures = canvas.pictures();
    // An assertion that ends the test, because the loop below indexes the pictures by cell number.
    ASSERT_EQ(pictures.size(), 5u);
    // A cell's index is the character's code less that of '/' (47). '5' is 53, so index 6: with
    // six cells a row that is column 0 of row 1, at (0, 30).
    const std::vector<Vec2> cells = {{20, 0}, {0, 30}, {0, 0}, {20, 0}, {20, 0}};  // '0' '5' '/' '0' '0'
    const Transform world = label->worldTransform();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].picture, fixtures() + "pictures/digits.png");
        EXPECT_EQ(pictures[i].source.origin, cells[i]);
        EXPECT_EQ(pictures[i].source.size, Size(20, 30));
        EXPECT_EQ(pictures[i].size, Size(20, 30));
        // Character i sits i cells to the right of the label's left edge.
        EXPECT_EQ(pictures[i].world.apply({0, 0}), world.apply({20.0f * static_cast<float>(i), 0}));
    }

    // Characters the atlas lacks keep their place and draw nothing.
    label->setText("1A9;");
    EXPECT_EQ(label->text(), "1A9;");
    // Four characters of 20 each, counting the two that have no cell.
    EXPECT_EQ(label->contentSize(), Size(80, 30));
    const Transform shorter = label->worldTransform();  // the centre anchor moved with the size
    canvas.draw(label);
    ASSERT_EQ(canvas.pictures().size(), 2u);
    EXPECT_EQ(canvas.pictures()[0].source.origin, Vec2(40, 0));   // '1'
    EXPECT_EQ(canvas.pictures()[1].source.origin, Vec2(80, 30));  // '9', cell 10
    // '9' is the third character, so it starts at 2 x 20 = 40 even though 'A' before it drew
    // nothing.
    EXPECT_EQ(canvas.pictures()[1].world.apply({0, 0}), shorter.apply({40, 0}));
    Rect cell;
    EXPECT_FALSE(label->cellOf(';', cell));  // cell 12 is past the picture's 12 cells
    EXPECT_FALSE(label->cellOf('.', cell));  // before the first character

    label->setText("");
    // Empty text has no width but keeps the height of a cell.
    EXPECT_EQ(label->contentSize(), Size(0, 30));
    EXPECT_EQ(AtlasLabel::create("1", "pictures/none.png", 20, 30, '0'), nullptr);
}

TEST_F(WidgetTest, ALoadingBarClampsItsPercentAndDrawsThatPartOfItsPicture) {
    LoadingBar* bar = LoadingBar::create("pictures/bar.png", 50);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    struct Case {
        float set;
        float kept;
    };
    // Values outside 0 to 100 are brought to the nearer end, infinity included. NaN has no nearer
    // end and becomes 0; were it kept, the comparison with percent() would fail, as NaN equals
    // nothing.
    const std::vector<Case> cases = {{-5, 0},
                                     {0, 0},
                                     {42.5f, 42.5f},
                                     {100, 100},
                                     {150, 100},
                                     {std::numeric_limits<float>::quiet_NaN(), 0},
                                     {std::numeric_limits<float>::infinity(), 100}};
    uitest::RecordingCanvas canvas;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        bar->setPercent(c.set);
        EXPECT_EQ(bar->percent(), c.kept);
        canvas.draw(bar);
        // An empty bar sends no picture at all, rather than one of zero width.
        if (c.kept == 0) {
            EXPECT_TRUE(canvas.pictures().empty());
            continue;
        }
        ASSERT_EQ(canvas.pictures().size(), 1u);
        // Held in a named copy because pictures() returns a temporary; a reference into that would
        // dangle after the statement.
        const auto drawn = canvas.pictures();
        const auto& p = drawn[0];
        // The picture is 200 wide, so 42.5 percent takes 85 from it. Source and drawn size shrink
        // together, which crops the picture instead of squeezing it.
        EXPECT_FLOAT_EQ(p.source.size.width, 200 * c.kept / 100);
        EXPECT_EQ(p.source.origin, Vec2(0, 0));  // the left part
        EXPECT_FLOAT_EQ(p.size.width, 200 * c.kept / 100);
        EXPECT_EQ(p.size.height, 20.0f);
    }
    bar->setPercent(25);
    bar->setFillFromRight(true);
    canvas.draw(bar);
    ASSERT_EQ(canvas.pictures().size(), 1u);
    // A quarter of 200 is 50, so the right part begins at 150. The drawn place moves by the same
    // 150, which keeps the bar's right edge fixed.
    EXPECT_EQ(canvas.pictures()[0].source.origin, Vec2(150, 0));
    EXPECT_EQ(canvas.pictures()[0].world.apply({0, 0}), bar->worldTransform().apply({150, 0}));
}

TEST_F(WidgetTest, APanelFillsAndClipsOnlyWhenAsked) {
    Panel* panel = Panel::create({50, 60});
    scene->addChild(panel);
    Node* child = Node::create();
    panel->addChild(child);
    uitest::RecordingCanvas canvas;
    canvas.draw(panel);
    // Without a background colour or clipping the panel makes no calls, and the plain child adds
    // none.
    EXPECT_TRUE(canvas.calls.empty());

    panel->setBackgroundColor({10, 20, 30, 128});
    panel->setOpacity(128);
    panel->setClipping(true);
    canvas.draw(panel);
    ASSERT_EQ(canvas.calls.size(), 3u);
    // The clip opens before the fill and closes last, so the background lies inside it too.
    EXPECT_EQ(canvas.calls[0].what, "clip");
    EXPECT_EQ(canvas.calls[0].size, Size(50, 60));
    EXPECT_EQ(canvas.calls[1].what, "fill");
    // The colour's alpha is scaled by the panel's opacity: 128 x 128 / 255 is about 64.
    EXPECT_EQ(canvas.calls[1].tint, (Color4{10, 20, 30, 64}));
    EXPECT_EQ(canvas.calls[2].what, "unclip");
}
