// The engine core on a tree of 500 nodes with 300 running actions (a third
// of them turn leaves, a third scale them, a third move them):
//
// - BM_CoreFrame: one frame stepped on the virtual clock, with `visit:1` also
//   the drawing visit onto a null canvas.
// - BM_FrameVisit: the drawing visit of each frame alone, timed after the
//   frame's update passes (which are not).
// - BM_TransformLimit: the limit loop of that visit: each frame's world
//   transforms of the same nodes worked out from a flat array of their
//   geometry, parents before children, each local matrix written out (a sine
//   and cosine only for a turned node) and laid under its parent's; only the
//   loop is timed. No tree, no virtual call, no colours: what the visit costs
//   above it is the walk and the drawing calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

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

/// The director running the tree's scene, frames stepped without drawing.
Scene* startTree() {
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("bench", {720, 1280}));
    director.setCanvas(nullptr);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    buildTree(scene);
    director.advanceFrames(1);
    return scene;
}

/// Runs `part` after a frame's update passes, timing it alone.
template <class Part>
void afterEachFrame(benchmark::State& state, Part part) {
    for (auto _ : state) {
        Director::instance().stepFrame(1.0 / 60);
        const auto begin = std::chrono::steady_clock::now();
        part();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}

void BM_FrameVisit(benchmark::State& state) {
    NullCanvas canvas;
    Scene* scene = startTree();
    afterEachFrame(state, [&] { scene->visit(canvas, Transform{}, 255, Color3{}); });
    Director::instance().reset();
}

/// A node's geometry, as the limit loop reads it.
struct FlatNode {
    int parent;  // index of the parent, -1 for the root
    float x, y, anchorX, anchorY, scaleX, scaleY, rotation;
};

void flatten(const Node* node, int parent, std::vector<FlatNode>& out) {
    const Vec2 p = node->position(), a = node->anchorPoint();
    const Size size = node->contentSize();
    out.push_back({parent, p.x, p.y, a.x * size.width, a.y * size.height, node->scaleX(), node->scaleY(),
                   node->rotation()});
    const int self = static_cast<int>(out.size()) - 1;
    for (const auto& child : node->children()) flatten(child.get(), self, out);
}

void BM_TransformLimit(benchmark::State& state) {
    Scene* scene = startTree();
    std::vector<FlatNode> nodes;
    std::vector<Transform> world;
    int turned = 0;
    for (auto _ : state) {
        Director::instance().stepFrame(1.0 / 60);
        nodes.clear();
        flatten(scene, -1, nodes);
        world.resize(nodes.size());
        const auto begin = std::chrono::steady_clock::now();
        for (size_t i = 0; i < nodes.size(); ++i) {
            const FlatNode& n = nodes[i];
            Transform local{n.scaleX, 0, 0, n.scaleY, n.scaleX * -n.anchorX + n.x, n.scaleY * -n.anchorY + n.y};
            if (n.rotation != 0) {
                const Transform turn = Transform::rotationClockwise(n.rotation);
                const float a = turn.a * n.scaleX, b = turn.b * n.scaleX, c = turn.c * n.scaleY,
                            d = turn.d * n.scaleY;
                local = {a, b, c, d, a * -n.anchorX + c * -n.anchorY + n.x, b * -n.anchorX + d * -n.anchorY + n.y};
            }
            world[i] = n.parent < 0 ? local : world[static_cast<size_t>(n.parent)] * local;
        }
        benchmark::DoNotOptimize(world.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    for (const FlatNode& n : nodes) turned += n.rotation != 0;
    state.counters["nodes"] = static_cast<double>(nodes.size());
    state.counters["turned"] = turned;
    Director::instance().reset();
}

}  // namespace

BENCHMARK(BM_CoreFrame)->Arg(0)->Arg(1)->ArgName("visit")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameVisit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformLimit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
