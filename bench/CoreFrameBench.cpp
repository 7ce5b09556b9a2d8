// One frame of the engine core: a tree of 500 nodes with 300 running actions,
// stepped on the virtual clock (no drawing).
#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Hangs 50 parents with 9 leaves each under the scene: 50 + 450 = 500 nodes, the scene itself not
// counted. The first 300 leaves get one action each, so groups 0 to 32 are fully animated (297),
// group 33 has three moving leaves and the rest stay still.
void buildTree(Scene* scene) {
    int actions = 0;
    for (int group = 0; group < 50; ++group) {
        Node* parent = Node::create();
        parent->setPosition(static_cast<float>(group * 10), 100);
        scene->addChild(parent, group % 3);
        for (int i = 0; i < 9; ++i) {
            Node* leaf = Node::create();
            leaf->setContentSize({70, 70});
            parent->addChild(leaf, i % 2);
            if (actions < 300) {
                ++actions;
                Action* a = nullptr;
                // The count is raised before the switch, so the first leaf takes case 1; over 300
                // leaves each kind is used 100 times. All repeat forever, so the load does not run
                // out however many frames are timed.
                switch (actions % 3) {
                    case 0:
                        a = Repeat::forever(
                            Sequence::create({MoveBy::create(0.5, {10, 0}), MoveBy::create(0.5, {-10, 0})}));
                        break;
                    case 1:
                        a = Repeat::forever(Eased::create(RotateTo::by(0.7, 90), Easing::SineInOut));
                        break;
                    default:
                        a = Repeat::forever(
                            Spawn::create({ScaleTo::create(0.3, 1.2f), FadeTo::create(0.3, 100)}));
                        break;
                }
                leaf->runAction(a);
            }
        }
    }
}

void BM_CoreFrame(benchmark::State& state) {
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("bench", {720, 1280}));
    NullCanvas canvas;
    // The argument decides whether frames have a canvas to draw onto, so the two runs compare with
    // and without the visit.
    director.setCanvas(state.range(0) ? &canvas : nullptr);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    buildTree(scene);
    // One frame runs untimed, keeping first-frame work out of the measurement.
    director.advanceFrames(1);
    for (auto _ : state) director.stepFrame(1.0 / 60);
    state.counters["actions"] = static_cast<double>(director.actions().size());
    director.reset();
}

}  // namespace

BENCHMARK(BM_CoreFrame)->Arg(0)->Arg(1)->ArgName("visit")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
