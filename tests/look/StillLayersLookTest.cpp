// The level drawn with its still parts (the background, the tray and its
// tiles, the HUD's plates) copied from pictures made once is the level drawn as usual, pixel for
// pixel, in frames of every kind: at rest, through a clear with the HUD's
// counts changing, with a booster armed and used, and with the board moved
// and marked changed.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runner.h"
#include "Script.h"
#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StillLayers.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr int kWidth = 720, kHeight = 1280;

Node* findNode(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->name() == name) return node;
    for (const auto& child : node->children()) {
        if (Node* found = findNode(child.get(), name)) return found;
    }
    return nullptr;
}

class StillLayersLookTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
        setLogSink([](const std::string&) {});
        sim::Options options;
        options.resDir = std::string(ZOPPEL_TEST_DIR) + "/scenarios/levels/hud";
        options.dataDir = data.path();
        options.seed = 3;
        options.startMicros = int64_t{1767225600} * 1000000;  // 2026-01-01 00:00:00
        runner = std::make_unique<sim::Runner>(options);
        runner->start();
        canvas.setDrawThreads(GetParam());
        canvas.setTarget(pixels.data(), kWidth, kHeight, kWidth * 4);
    }
    void TearDown() override {
        runner.reset();
        setLogSink({});
        Files::instance().clearSearchPaths();
    }

    void run(const std::string& line) {
        sim::Command command;
        std::istringstream words(line);
        for (std::string w; words >> w;) command.words.push_back(w);
        std::ostringstream out;
        std::string error;
        ASSERT_TRUE(runner->execute(command, out, error)) << line << ": " << error;
    }
    static Scene* scene() { return Director::instance().runningScene(); }

    /// The running scene drawn as usual on a canvas of its own.
    std::vector<uint32_t> drawnAsUsual() const {
        std::vector<uint32_t> usual(kWidth * kHeight);
        PixelCanvas plain;
        plain.setDrawThreads(GetParam());
        plain.setTarget(usual.data(), kWidth, kHeight, kWidth * 4);
        plain.beginFrame(Director::instance().designSize());
        scene()->visit(plain, Transform{}, 255, Color3{});
        plain.endFrame();
        return usual;
    }
    /// `frames` frames run, each drawn with the still pictures kept from the
    /// frames before and checked against the scene drawn as usual.
    void framesChecked(int frames, const std::string& moment) {
        for (int i = 0; i < frames; ++i) {
            run("frames 1");
            canvas.beginFrame(Director::instance().designSize());
            layers.draw(canvas, *scene(), Director::instance().designSize());
            canvas.endFrame();
            EXPECT_GE(layers.layersShown(), 2u)
                << moment << ", frame " << i << ": the background and the tray";
            ASSERT_TRUE(pixels == drawnAsUsual()) << moment << ", frame " << i << ": a pixel differs";
        }
    }

    test::TempDir data;
    std::unique_ptr<sim::Runner> runner;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight);
    PixelCanvas canvas;
    StillLayers layers;
};

TEST_P(StillLayersLookTest, TheLevelFromItsStillPicturesIsTheLevelDrawnAsUsual) {
    run("frames 1");
    run("level 0");
    run("ready");
    framesChecked(3, "at rest");
    EXPECT_EQ(layers.layersShown(), 10u) << "the background, the tray and the HUD's eight plates";
    const long atRest = layers.picturesMade();
    framesChecked(3, "still at rest");
    EXPECT_EQ(layers.picturesMade(), atRest) << "nothing made again at rest";

    run("tapcell 0 0");
    framesChecked(60, "a clear, its pieces flying to the goals and the steps counting down");
    run("settle");

    // A drill armed from the HUD's second booster slot shows its glow round
    // the tray (in the background's picture), and then drills a cell.
    run("booster 1 0 1");
    framesChecked(1, "the booster given");
    Node* button = findNode(scene(), "Button_2");
    ASSERT_NE(button, nullptr);
    const Vec2 middle = button->toWorld({button->contentSize().width / 2, button->contentSize().height / 2});
    const long beforeArming = layers.picturesMade();
    run("tap " + std::to_string(middle.x) + " " + std::to_string(middle.y));
    framesChecked(4, "a booster armed");
    EXPECT_GT(layers.picturesMade(), beforeArming) << "the glow made the background again";
    run("tapcell 4 4");
    framesChecked(40, "the booster used");
    run("settle");

    // The board shaken a little and its tray marked changed: the tray's
    // picture is made again over the background's, which stays, and the HUD
    // plates' over the tray's.
    Node* tray = findNode(scene(), "Node_board_tray");
    ASSERT_NE(tray, nullptr);
    for (const Vec2 offset : {Vec2{3, -2}, Vec2{-2.5f, 1}, Vec2{0, 0}}) {
        const long before = layers.picturesMade();
        tray->setPosition(offset);
        framesChecked(1, "the board moved");
        EXPECT_EQ(layers.picturesMade() - before, 2) << "the tray's picture and the plates' above it";
    }
    const long before = layers.picturesMade();
    tray->markStillChanged();
    framesChecked(2, "the tray marked changed");
    EXPECT_EQ(layers.picturesMade() - before, 2);
}

INSTANTIATE_TEST_SUITE_P(Threads, StillLayersLookTest, ::testing::Values(1, 4));

}  // namespace
