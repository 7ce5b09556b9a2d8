// The engine core on a tree of 500 nodes with 300 running actions (a third
// of them turn leaves, a third scale them, a third move them):
//
// - BM_CoreFrame: one frame stepped on the virtual clock, with `visit:1` also
//   the drawing visit onto a null canvas.
// - BM_CoreVisit: the drawing visit alone, the actions a third of a second in
//   (the turning leaves turned, the scaling ones scaled).
// - BM_TransformLimit: the limit loop of that visit: the same nodes' world
//   transforms worked out from a flat array of their geometry, parents before
//   children, each local matrix written out (a sine and cosine only for a turned
//   node) and laid under its parent's. No tree, no virtual call, no colours:
//   what the visit costs above it is the walk and the drawing calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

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
    director.setCanvas(state.range(0) ? &canvas : nullptr);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    buildTree(scene);
    director.advanceFrames(1);
    for (auto _ : state) director.stepFrame(1.0 / 60);
    state.counters["actions"] = static_cast<double>(director.actions().size());
    director.reset();
}

/// A scene with the tree, its actions run for a third of a second.
Scene* sceneMidway(NullCanvas& canvas) {
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("bench", {720, 1280}));
    director.setCanvas(&canvas);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    buildTree(scene);
    director.advanceFrames(20);
    return scene;
}

void BM_CoreVisit(benchmark::State& state) {
    NullCanvas canvas;
    Scene* scene = sceneMidway(canvas);
    for (auto _ : state) scene->visit(canvas, Transform{}, 255, Color3{});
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
    NullCanvas canvas;
    std::vector<FlatNode> nodes;
    flatten(sceneMidway(canvas), -1, nodes);
    Director::instance().reset();
    std::vector<Transform> world(nodes.size());
    int turned = 0;
    for (const FlatNode& n : nodes) turned += n.rotation != 0;
    for (auto _ : state) {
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
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
    state.counters["turned"] = turned;
}

}  // namespace

BENCHMARK(BM_CoreFrame)->Arg(0)->Arg(1)->ArgName("visit")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreVisit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
