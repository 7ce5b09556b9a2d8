// The level map as the game shows it, drawn by the own rasteriser at 720 x
// 1280 (what software windows and screenshots use), for a player half-way:
// levels 1 to 100 open with stars, the map scrolled to level 100.
//
// BM_MapOpen: building the map screen (the 200-item layout, the items, the
// markers, the lives) and its first frame: one update and one drawing of the
// whole screen. cold:1 parses the layout files anew and decodes every picture
// the frame shows (a first visit); cold:0 reuses them (the map shown again).
//
// BM_MapScrollFrame: one frame of the map being dragged: the offset moves by a
// finger's step, the frame's update runs (lives, countdown, the map's moving
// pieces, the markers) and the whole screen is drawn.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "LayerMapScrollView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "tools/uiData.h"

using namespace engine;

namespace {

constexpr int kOpenLevels = 100;
// Where the map shows level 100 in the middle of the screen.
constexpr int kOffsetAtLevel100 = -8000;

struct Setup {
    Setup() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Files& files = Files::instance();
        files.setAssetRoot(ZOPPEL_ASSET_ROOT);
        files.addSearchPath("res");
        std::string pattern = (std::filesystem::temp_directory_path() / "zoppel-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) {
            folder = std::string(made) + "/";
            files.setWritablePath(folder);
        }
        AudioEngine::setCurrent(&audio);
    }
    ~Setup() {
        AudioEngine::setCurrent(nullptr);
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    HeadlessAudio audio;
    std::string folder;
};

Setup& setup() {
    static Setup once;
    return once;
}

void halfWayPlayer() {
    uiData::resetStaticData();
    for (int i = 0; i < kOpenLevels; ++i) {
        uiData::mapV2Info[i] = 1;
        uiData::mapV2OpenAni[i] = 1;
        uiData::mapV2Star[i] = 1 + i % 3;
    }
    uiData::HpNum = 3;
    uiData::innerPosY = kOffsetAtLevel100;
    LayerMapScrollView::showFirtAd = false;
}

void draw(SoftwareFrame& frame) {
    Director& director = Director::instance();
    frame.canvas().beginFrame(director.designSize());
    director.runningScene()->visit(frame.canvas(), Transform{}, 255, Color3{});
    frame.finish();
}

void BM_MapOpen(benchmark::State& state) {
    setup();
    const bool cold = state.range(0) != 0;
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("bench", {720, 1280}));
    director.runWithScene(Scene::create());
    halfWayPlayer();
    SoftwareFrame frame(720, 1280);
    if (!frame.valid()) {
        state.SkipWithError("no software frame");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The screen before goes first, outside the measure.
        director.replaceScene(Scene::create());
        director.stepFrame(1.0 / 60);
        if (cold) {
            Layout::clearCache();
            frame.canvas().releasePictures();
        }
        state.ResumeTiming();
        director.replaceScene(LayerMapScrollView::createScene());
        director.stepFrame(1.0 / 60);  // the map enters; its first update comes with its first frame
        draw(frame);
    }
    state.counters["drawCalls"] = double(frame.canvas().drawCalls());
    state.counters["pictures"] = double(frame.canvas().cachedPictures());
    director.reset();
}

void BM_MapScrollFrame(benchmark::State& state) {
    setup();
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("bench", {720, 1280}));
    halfWayPlayer();
    director.runWithScene(LayerMapScrollView::createScene());
    SoftwareFrame frame(720, 1280);
    if (!frame.valid()) {
        state.SkipWithError("no software frame");
        return;
    }
    director.stepFrame(1.0 / 60);
    auto* map = dynamic_cast<LayerMapScrollView*>(director.runningScene()->children().front().get());
    if (!map || !map->mapScrollView) {
        state.SkipWithError("the map did not build");
        return;
    }
    ScrollView* scroll = map->mapScrollView;
    // Warm up: draw the stretch the drag will cross, so its pictures are loaded.
    for (float y = kOffsetAtLevel100; y > kOffsetAtLevel100 - 2600; y -= 640) {
        scroll->jumpTo({0, y});
        draw(frame);
    }
    float offset = kOffsetAtLevel100;
    float step = -24;  // a finger moving 1440 points a second
    for (auto _ : state) {
        offset += step;
        if (offset < kOffsetAtLevel100 - 2560 || offset > kOffsetAtLevel100) step = -step;
        scroll->jumpTo({0, offset});
        director.stepFrame(1.0 / 60);
        draw(frame);
    }
    state.counters["drawCalls"] = double(frame.canvas().drawCalls());
    director.reset();
}

}  // namespace

BENCHMARK(BM_MapOpen)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapScrollFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
