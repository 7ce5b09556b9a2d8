// The cost of drawing one frame of a level-sized scene in software at 720 x
// 1280: a background, the 9 x 9 board of ~70-pixel element sprites, 30 effect
// sprites (turned, scaled, half transparent) and a HUD of 20 sprites. Drawn by
// the own rasteriser (drawer 0, what screenshots and software windows use) and,
// for comparison, by SDL's software renderer through the renderer canvas
// (drawer 1). Pictures come from res/; any that is missing is replaced by a
// test fixture picture drawn at the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

using namespace engine;

namespace {

int missing = 0;

/// A sprite of `file` shown `width` x `height` points at (x, y).
Sprite* picture(const std::string& file, float x, float y, float width, float height) {
    Sprite* sprite = nullptr;
    if (Files::instance().exists(file)) sprite = Sprite::create(file);
    if (!sprite) {
        ++missing;
        sprite = Sprite::create("quadrants.png");
    }
    const Size own = sprite->contentSize();
    sprite->setScale(width / own.width, height / own.height);
    sprite->setPosition(x, y);
    return sprite;
}

enum Part { kBackground = 1, kBoard = 2, kEffects = 4, kHud = 8, kAll = 15 };

Scene* levelScene(int parts) {
    Scene* scene = Scene::create();
    if (parts & kBackground) scene->addChild(picture("pictures/bg/level_bg_1.png", 360, 640, 720, 1280));
    if (parts & kBoard) {
        // The board: 9 x 9 elements, 76 points apart, drawn at their own 72 pixels.
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                char file[64];
                std::snprintf(file, sizeof file, "elements2/element_ID_%d.png", 1 + (row * 9 + column) % 6);
                scene->addChild(picture(file, 56 + 76 * float(column), 300 + 76 * float(row), 72, 72), 1);
            }
        }
    }
    if (parts & kEffects) {
        static const char* const effects[] = {
            "pictures/fx/burst_ring.png", "pictures/fx/burst_flash.png",      "pictures/fx/particle_star.png",
            "pictures/fx/light_beam.png", "pictures/fx/particle_sparkle.png", "pictures/fx/shard_1.png"};
        for (int i = 0; i < 30; ++i) {
            const float size = 32 + float(i % 5) * 24;
            Sprite* fx =
                picture(effects[i % 6], 80 + float(i * 53 % 600), 320 + float(i * 97 % 640), size, size);
            fx->setRotation(float(i * 37 % 360));
            fx->setOpacity(static_cast<uint8_t>(120 + i * 4));
            scene->addChild(fx, 2);
        }
    }
    if (parts & kHud) {
        // The board frame, the top plate and 18 icons, buttons and digits.
        scene->addChild(picture("pictures/board/board_frame.png", 360, 604, 712, 712), 0);
        scene->addChild(picture("pictures/ui/plate_hud.png", 360, 1165, 720, 230), 3);
        static const char* const icons[] = {"enginemain/tools_0.png",     "enginemain/tools_1.png",
                                            "enginemain/tools_2.png",     "enginemain/btsoundopen.png",
                                            "elements2/element_ID_1.png", "pictures/fx/particle_star.png"};
        for (int i = 0; i < 18; ++i) {
            const float size = i < 6 ? 100 : 40;
            scene->addChild(picture(icons[i % 6], 60 + float(i % 9) * 75, i < 9 ? 1200 : 120, size, size), 4);
        }
    }
    return scene;
}

void drawLevelScene(benchmark::State& state) {
    Director::instance().reset();
    Files& files = Files::instance();
    files.setAssetRoot(ZOPPEL_ASSET_ROOT);
    files.addSearchPath("res");
    files.addSearchPath("tests/fixtures/desktop");
    missing = 0;
    RefPtr<Scene> scene = levelScene(static_cast<int>(state.range(0)));
    SoftwareFrame frame(
        720, 1280, state.range(1) == 0 ? SoftwareFrame::Drawer::Pixels : SoftwareFrame::Drawer::SdlRenderer);
    if (!frame.valid()) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        frame.canvas().beginFrame({720, 1280});
        scene->visit(frame.canvas(), Transform{}, 255, Color3{});
        frame.finish();
    }
    state.counters["drawCalls"] = double(frame.canvas().drawCalls());
    state.counters["missingPictures"] = missing;
    scene.reset();
    Director::instance().reset();
}

}  // namespace

// parts 15: everything; 1 background, 2 board, 4 effects, 8 HUD alone.
BENCHMARK(drawLevelScene)
    ->ArgNames({"parts", "drawer"})
    ->Args({kAll, 0})
    ->Args({kBackground, 0})
    ->Args({kBoard, 0})
    ->Args({kEffects, 0})
    ->Args({kHud, 0})
    ->Args({kAll, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
