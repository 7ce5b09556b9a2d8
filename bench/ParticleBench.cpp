// One frame with 50 particle systems running: the three game effects, made
// endless so that each holds its full load of particles, spread over the
// design area. Measured with the drawing visit onto a null canvas (visit:1)
// and without drawing (visit:0).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"

using namespace engine;

namespace {

const char* const kEffects[] = {"lizi_zoppel/newToolElementIn.plist", "lizi_zoppel/taskadd.plist",
                                "lizi_zoppel/lvitem_open.plist"};

void BM_ParticleFrame(benchmark::State& state) {
    Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
    Files::instance().clearSearchPaths();
    Files::instance().addSearchPath("res");
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("bench", {720, 1280}));
    NullCanvas canvas;
    director.setCanvas(state.range(0) ? &canvas : nullptr);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < 50; ++i) {
        auto config = loadParticleFile(kEffects[i % 3]);
        if (!config) {
            state.SkipWithError("particle file missing");
            return;
        }
        config->duration = -1;
        ParticleSystem* ps = ParticleSystem::create(*config);
        ps->setSeed(static_cast<uint64_t>(i) + 1);
        ps->setPositionType(i % 2 ? ParticlePositionType::Free : ParticlePositionType::Relative);
        ps->setScale(0.6f);
        ps->setPosition(static_cast<float>(60 + (i % 10) * 66), static_cast<float>(200 + (i / 10) * 200));
        scene->addChild(ps, 1100);
    }
    director.advanceFrames(60);  // every system at its steady load
    for (auto _ : state) director.stepFrame(1.0 / 60);
    long particles = 0;
    for (const auto& child : scene->children()) {
        particles += static_cast<long>(static_cast<ParticleSystem*>(child.get())->particleCount());
    }
    state.counters["particles"] = static_cast<double>(particles);
    director.setCanvas(nullptr);
    director.reset();
}

}  // namespace

BENCHMARK(BM_ParticleFrame)->Arg(0)->Arg(1)->ArgName("visit")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
