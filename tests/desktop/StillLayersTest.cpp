// Still subtrees drawn once into pictures and copied at the start of each
// frame: every frame the same pixels as the tree drawn as usual, the pictures
// made again only where something changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/StillLayers.h"

using namespace engine;

namespace {

// Half the design size in each direction, so a design point covers half a pixel: a board moved to
// x = 103.5 lands at pixel 51.75, between whole pixels.
constexpr int kWidth = 360, kHeight = 640;
const Size kDesign{720, 1280};

/// A background, a board of tiles (one a turned picture with soft edges),
/// a moving piece over the board, and a plate drawn after the piece, all but
/// the piece still; a half-clear square between background and board, hidden.
struct Tree {
    // The one owning pointer here; the plain pointers below are for use while the tree lives.
    RefPtr<Node> root{Node::create()};
    ColorLayer* background = ColorLayer::create({40, 60, 90, 255}, kDesign);
    ColorLayer* under = ColorLayer::create({250, 0, 0, 120}, {300, 300});
    Node* board = Node::create();
    ColorLayer* tile = ColorLayer::create({230, 220, 200, 160}, {200, 200});
    Sprite* dot = Sprite::create(std::string(ZOPPEL_TEST_DIR) + "/fixtures/desktop/dot.png");
    ColorLayer* piece = ColorLayer::create({0, 200, 80, 200}, {90, 90});
    ColorLayer* plate = ColorLayer::create({255, 255, 255, 100}, {500, 120});

    Tree() {
        // Children are added in drawing order, and the expected counts depend on it: `under` comes
        // before the board, the piece between board and plate.
        root->addChild(background);
        root->addChild(under);
        root->addChild(board);
        root->addChild(piece);
        root->addChild(plate);
        background->setStill(true);
        board->setStill(true);
        plate->setStill(true);
        under->setVisible(false);
        // Covers 80 to 380 both ways and so overlaps the tile, which spans 110 to 310 by 210 to
        // 410. Once shown, it has to be drawn before the board.
        under->setPosition(80, 80);
        board->setPosition(100, 200);
        board->addChild(tile);
        tile->setPosition(10, 10);
        board->addChild(dot);
        dot->setPosition(250, 150);
        dot->setRotation(30);
        dot->setScale(3.3f);
        piece->setPosition(140, 260);
        plate->setPosition(110, 1100);
    }
};

// The canvas draws straight into `pixels` through a raw pointer, so the vector must not be
// resized, nor a Screen copied, while the canvas is in use. A row is 360 * 4 = 1440 bytes.
struct Screen {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight);
    PixelCanvas canvas;
    explicit Screen(int threads) {
        canvas.setDrawThreads(threads);
        canvas.setTarget(pixels.data(), kWidth, kHeight, kWidth * 4);
    }
};

// The reference picture: a plain visit of the whole tree on a fresh canvas, so nothing kept from
// an earlier frame can reach it.
std::vector<uint32_t> drawnAsUsual(Node& root, int threads) {
    Screen screen(threads);
    screen.canvas.beginFrame(kDesign);
    root.visit(screen.canvas, Transform{}, 255, Color3{});
    screen.canvas.endFrame();
    return screen.pixels;
}

class StillLayersTest : public ::testing::TestWithParam<int> {};

TEST_P(StillLayersTest, EveryFrameIsTheTreeDrawnAsUsualAndOnlyWhatChangedIsMadeAgain) {
    const int threads = GetParam();
    Tree tree;
    ASSERT_NE(tree.dot, nullptr);
    // Screen and layers outlive the steps, since pictures can only be reused if both carry over
    // from frame to frame.
    Screen screen(threads);
    StillLayers layers;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::size_t shown;  // still subtrees drawn from pictures
        long made;          // pictures made for this frame
    };
    // The steps build on each other, so their order matters. A changed still subtree costs its own
    // picture and those of the still subtrees after it: plate 1, board 2, background 3. A subtree
    // is not shown from a picture while something moving is drawn beneath it: the piece at (300,
    // 1120) reaches y = 1210, inside the plate's 1100 to 1220, leaving 2 shown. At y = 960 it ends
    // at 1050, clear of the plate, whose picture is then made once for the opacity set meanwhile.
    const Step steps[] = {
        {"the first frame", [] {}, 3, 3},
        {"at rest", [] {}, 3, 0},
        {"a piece moves", [&] { tree.piece->setPosition(150, 255); }, 3, 0},
        {"the plate changes", [&] { tree.plate->setOpacity(90); }, 3, 1},
        {"the board moves a little", [&] { tree.board->setPosition(103.5f, 198); }, 3, 2},
        {"a tile of the board hides", [&] { tree.tile->setVisible(false); }, 3, 2},
        {"a picture of the board is marked changed", [&] { tree.dot->markStillChanged(); }, 3, 2},
        {"the background's colour changes",
         [&] {
             tree.background->setColor({200, 180, 255});
         },
         3, 3},
        {"something drawn over where the board goes", [&] { tree.under->setVisible(true); }, 1, 0},
        {"and gone again: the pictures kept serve again", [&] { tree.under->setVisible(false); }, 3, 0},
        {"the board no longer still", [&] { tree.board->setStill(false); }, 2, 1},
        {"still again", [&] { tree.board->setStill(true); }, 3, 2},
        {"the piece over the plate", [&] { tree.piece->setPosition(300, 1120); }, 2, 0},
        {"the plate changes under it", [&] { tree.plate->setOpacity(200); }, 2, 0},
        {"the piece below it again", [&] { tree.piece->setPosition(300, 960); }, 3, 1},
        {"the canvas lets its pictures go", [&] { screen.canvas.releasePictures(); }, 3, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // picturesMade() is a running total, so the step's own count is the difference across the
        // draw.
        const long before = layers.picturesMade();
        screen.canvas.beginFrame(kDesign);
        layers.draw(screen.canvas, *tree.root, kDesign);
        screen.canvas.endFrame();
        EXPECT_EQ(layers.layersShown(), step.shown);
        EXPECT_EQ(layers.picturesMade() - before, step.made);
        EXPECT_TRUE(screen.pixels == drawnAsUsual(*tree.root, threads)) << "a pixel differs";
    }
    // Between frames the tree draws everything itself again.
    EXPECT_TRUE(drawnAsUsual(*tree.root, 1) == screen.pixels);
}

INSTANTIATE_TEST_SUITE_P(Threads, StillLayersTest, ::testing::Values(1, 4));

/// Counts what reaches it, keeping no pictures.
class CountingCanvas : public Canvas {
public:
    // Pictures and filled rectangles count alike; clips are left out because they draw nothing.
    int calls = 0;
    void drawPicture(const std::string&, const Rect&, Size, const Transform&, Color4) override { ++calls; }
    void fillRect(Size, const Transform&, Color4) override { ++calls; }
    void pushClip(Size, const Transform&) override {}
    void popClip() override {}
};

TEST(StillLayers, ACanvasThatKeepsNoPicturesGetsEveryDrawing) {
    Tree tree;
    CountingCanvas usual, still;
    tree.root->visit(usual, Transform{}, 255, Color3{});
    StillLayers layers;
    layers.draw(still, *tree.root, kDesign);
    // Equal counts show that no still subtree is skipped or drawn twice when there is no picture
    // to stand in for it.
    EXPECT_EQ(still.calls, usual.calls);
    EXPECT_EQ(layers.layersShown(), 0u);
    EXPECT_EQ(layers.picturesMade(), 0);
}

}  // namespace
