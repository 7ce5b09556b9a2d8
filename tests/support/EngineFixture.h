#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace test {

/// Gives each test a fresh director with a running empty scene of 720 x 1280.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& director = engine::Director::instance();
        director.reset();
        director.setView(new engine::View("test", {720, 1280}));
        scene = engine::Scene::create();
        director.runWithScene(scene);
    }
    void TearDown() override { engine::Director::instance().reset(); }

    engine::Director& director() { return engine::Director::instance(); }
    /// Runs `n` frames of 1/60 s.
    void frames(int64_t n) { director().advanceFrames(n); }

    engine::Scene* scene = nullptr;
};

}  // namespace test
