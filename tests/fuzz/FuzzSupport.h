#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"

namespace fuzz {

/// What every fuzz target needs once: no log output (millions of lines would
/// be written), a fixed wall clock in UTC, and a director running an empty
/// 720 x 1280 scene to put built nodes in.
struct Stage {
    Stage() {
        engine::setLogSink([](const std::string&) {});
        engine::WallClock::setFixedUtcOffset(0);
        engine::WallClock::setMicrosSource([] { return int64_t{1780000000} * 1000000; });
        engine::Director& director = engine::Director::instance();
        director.reset();
        director.setView(new engine::View("fuzz", {720, 1280}));
        scene = engine::Scene::create();
        director.runWithScene(scene);
        frames(1);
    }
    /// Runs `n` frames (the autorelease pool is drained at the end of each).
    void frames(int n) {
        engine::Director& director = engine::Director::instance();
        for (int i = 0; i < n; ++i) director.stepFrameTicks(director.frameTicks());
    }
    engine::Scene* scene = nullptr;
};

inline Stage& stage() {
    static Stage s;
    return s;
}

/// A temporary folder searched first for resources, for targets whose input
/// must be a file.
class ResourceFolder {
public:
    ResourceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zoppel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern + "/";
        engine::Files::instance().addSearchPathFront(path_);
    }
    ~ResourceFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ + name, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::string path_;
};

}  // namespace fuzz
