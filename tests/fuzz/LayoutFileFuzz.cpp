// Fuzz target: a layout file's text, parsed and then built into nodes and run
// with its timeline for a few frames, as a screen does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFile.h"
#include "engine/ui/Timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Stage& stage = fuzz::stage();
    static fuzz::ResourceFolder folder;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!engine::layoutfile::parse(text, "fuzz.csb")) return 0;
    // It parses: build it the way screens do (the file is read through the cache).
    folder.write("fuzz.csb", text);
    engine::Layout::clearCache();
    engine::RefPtr<engine::Node> root(engine::Layout::load("fuzz.csb"));
    engine::RefPtr<engine::Timeline> timeline(engine::Timeline::create("fuzz.csb"));
    if (root) {
        stage.scene->addChild(root.get());
        if (timeline) {
            root->runAction(timeline.get());
            timeline->playFrom(0, true);
        }
        stage.frames(3);
        root->removeFromParent();
    }
    stage.frames(1);
    return 0;
}
