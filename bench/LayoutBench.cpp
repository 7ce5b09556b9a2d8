// Loading a layout the size of the level map: a scroll view holding 200 level
// items (each an embedded layout of a button, an atlas label and six star
// sprites) over a background of eight tall sprites, plus the map's own
// timeline. The layout files are written to a temporary folder at start; the
// pictures are the test fixtures'.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"

using namespace engine;

namespace {

// The layout embedded once per level, in JSON. The lookups in loadMap depend on the names Button_0
// and AtlasLabel_Lv, so renaming either here lowers the item count. Its own timeline swells the
// star row from scale 1 to 1.1 at frame 15 and back to 1 at frame 30.
const char* const kItem = R"({
  "root": {"name": "Node_Level_Item", "size": [120, 140], "children": [
    {"type": "Button", "name": "Button_0", "normal": "pictures/btn_normal.png",
     "disabled": "pictures/btn_disabled.png", "position": [60, 70]},
    {"type": "AtlasLabel", "name": "AtlasLabel_Lv", "atlas": "pictures/digits.png", "cellWidth": 20,
     "cellHeight": 30, "firstChar": "/", "text": "1", "position": [60, 60]},
    {"type": "Node", "name": "Node_layer_stars", "position": [60, 120], "children": [
      {"type": "Sprite", "name": "Sprite_StarOff_0", "picture": "pictures/star_off.png", "position": [-40, 0]},
      {"type": "Sprite", "name": "Sprite_StarOff_1", "picture": "pictures/star_off.png", "position": [0, 6]},
      {"type": "Sprite", "name": "Sprite_StarOff_2", "picture": "pictures/star_off.png", "position": [40, 0]},
      {"type": "Sprite", "name": "Sprite_StarOn_0", "picture": "pictures/star.png", "position": [-40, 0]},
      {"type": "Sprite", "name": "Sprite_StarOn_1", "picture": "pictures/star.png", "position": [0, 6]},
      {"type": "Sprite", "name": "Sprite_StarOn_2", "picture": "pictures/star.png", "position": [40, 0]}
    ]}
  ]},
  "timeline": {"animations": [{"name": "animation0", "start": 0, "end": 30}], "tracks": [
    {"node": "Node_layer_stars", "property": "scale", "keys": [{"frame": 0, "value": 1, "ease": "sineInOut"},
      {"frame": 15, "value": 1.1, "ease": "sineInOut"}, {"frame": 30, "value": 1}]}]}
})";

// Builds the map's JSON by joining text: the children of Panel_bg_map are collected first, then
// set between a fixed head and tail. Nothing is escaped, so the pieces must stay valid JSON when
// joined, commas included.
std::string mapLayout() {
    std::string panel;
    // Eight backgrounds of height 2320, stacked from y 0: the last starts at 7 * 2320 = 16240 and
    // ends at 18560. That is the inner height written into the scroll view and the panel below, so
    // change all of these together.
    for (int i = 0; i < 8; ++i) {
        panel +=
            R"({"type": "Sprite", "name": "Sprite_bg_)" + std::to_string(i) +
            R"(", "picture": "pictures/panel_bg.png", "anchor": [0, 0], "size": [720, 2320], "position": [0, )" +
            std::to_string(i * 2320) + "]},\n";
    }
    // Two more copies of the item, without a position. Their names carry no level number, so the
    // lookups in loadMap pass over them: 202 layouts are embedded but at most 200 are counted.
    panel += R"({"type": "Layout", "name": "ProjectNode_Lv_Effect", "file": "bench_item.csb"},
      {"type": "Layout", "name": "ProjectNode_Lv_Effect_d", "file": "bench_item.csb"},)";
    for (int level = 1; level <= 200; ++level) {
        // The remainder keeps x between 120 and 599 while scattering neighbours: level 1 lands at
        // 257, level 4 at 120 + 548 % 480 = 188.
        const int x = 120 + (level * 137) % 480;
        // Rises from 285 for level 1 to 17200 for level 200, within the panel's height of 18560.
        const int y = 200 + level * 85;
        panel += R"({"type": "Layout", "name": "ProjectNode_Lv_)" + std::to_string(level) +
                 R"(", "file": "bench_item.csb", "position": [)" + std::to_string(x) + ", " +
                 std::to_string(y) + "]}";
        // JSON allows no comma after the last element, so level 200 ends without one.
        panel += level < 200 ? ",\n" : "\n";
    }
    return R"({"root": {"name": "Scene", "size": [720, 1280], "children": [
    {"type": "Button", "name": "Button_0", "normal": "pictures/btn_normal.png", "position": [80, 1220]},
    {"type": "Button", "name": "Button_1", "normal": "pictures/btn_normal.png", "position": [640, 1220]},
    {"type": "AtlasLabel", "name": "AtlasLabel_hp", "atlas": "pictures/digits.png", "cellWidth": 20,
     "cellHeight": 30, "firstChar": "/", "text": "5", "position": [200, 1220]},
    {"type": "AtlasLabel", "name": "AtlasLabel_time", "atlas": "pictures/digits.png", "cellWidth": 20,
     "cellHeight": 30, "firstChar": "/", "text": "05/00", "position": [300, 1220]},
    {"type": "Sprite", "name": "Sprite_full", "picture": "pictures/star.png", "position": [300, 1220]},
    {"type": "ScrollView", "name": "ScrollView_map", "size": [720, 1280], "innerSize": [720, 18560],
     "z": -1, "children": [
      {"type": "Panel", "name": "Panel_bg_map", "size": [720, 18560], "position": [0, 0], "children": [
)" + panel +
           R"(]}]}]},
  "timeline": {"animations": [{"name": "animation0", "start": 0, "end": 60}], "tracks": [
    {"node": "Sprite_full", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 30, "value": 120},
      {"frame": 60, "value": 255}]}]}
})";
}

/// Writes the layouts once and puts them and the fixture pictures on the search path.
struct BenchFiles {
    BenchFiles() {
        // mkdtemp overwrites the six trailing X characters in place, so the pattern has to be a
        // writable string that ends in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "zoppel-bench-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        folder = made ? std::string(made) + "/" : "/tmp/";
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete on disk before anything loads them. The map refers to the item file by this
        // bare name.
        std::ofstream(folder + "bench_item.csb") << kItem;
        std::ofstream(folder + "bench_map.csb") << mapLayout();
        Files& files = Files::instance();
        files.addSearchPathFront(std::string(ZOPPEL_ASSET_ROOT) + "/tests/fixtures/layouts/");
        // Needed because the layouts are loaded by file name alone; the fixtures folder above
        // serves the relative "pictures/" paths.
        files.addSearchPathFront(folder);
    }
    ~BenchFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

// Built on the first call and kept until the process exits, so both cold settings and repeated
// runs share one set of files.
BenchFiles& benchFiles() {
    static BenchFiles files;
    return files;
}

/// Loads the map, runs its timeline and finds the 200 items' buttons as the map screen does.
void loadMap(Scene* scene, bool cold, benchmark::State& state) {
    // Clearing happens while the clock runs, so its cost is part of the cold figure.
    if (cold) Layout::clearCache();
    LayoutNode* root = Layout::load("bench_map.csb");
    if (!root) {
        state.SkipWithError("bench_map.csb did not load");
        return;
    }
    scene->addChild(root);
    Timeline* timeline = Timeline::create("bench_map.csb");
    root->runAction(timeline);
    timeline->playFrom(0, true);
    Node* panel = Layout::child(root, "ScrollView_map", "Panel_bg_map");
    int found = 0;
    for (int level = 1; level <= 200; ++level) {
        // An item counts only when it and both of its children are found. A missing one lowers the
        // count instead of stopping the run, so a figure under 200 shows an incomplete map.
        Node* item = Layout::child(panel, "ProjectNode_Lv_" + std::to_string(level));
        if (item && Layout::child(item, "Button_0") && Layout::child(item, "AtlasLabel_Lv")) ++found;
    }
    benchmark::DoNotOptimize(found);
    state.counters["items"] = found;
    // Taking the tree down is left out of the time. It also empties the scene, so maps don't pile
    // up from one iteration to the next.
    state.PauseTiming();
    root->removeFromParent();
    Director::instance().stepFrame(1.0 / 60);  // releases the old tree
    state.ResumeTiming();
}

// The library may call this several times while it settles on an iteration count, so each call
// starts from a reset director and builds its own view and scene before the timed loop.
void BM_LoadLevelMap(benchmark::State& state) {
    benchFiles();
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("bench", {720, 1280}));
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    // With 0 nothing is loaded ahead of the loop: if this setting runs alone in a process, its
    // first iteration still has to parse the files.
    const bool cold = state.range(0) != 0;
    for (auto _ : state) loadMap(scene, cold, state);
    director.reset();
}

}  // namespace

// cold:1 parses the files every time; cold:0 reuses the parsed files (a map shown again).
BENCHMARK(BM_LoadLevelMap)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
