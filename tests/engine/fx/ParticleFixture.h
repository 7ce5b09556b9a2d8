#pragma once

#include <string>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Files.h"
#include "engine/fx/ParticleSystem.h"
#include "support/AssetLookup.h"
#include "support/EngineFixture.h"

namespace test {

/// One recorded picture: what a particle was drawn as.
struct DrawnParticle {
    std::string picture;
    engine::Rect source;
    engine::Size size;
    engine::Transform world;
    engine::Color4 tint;
    bool additive = false;  // drawn with BlendMode::Add

    /// The picture's centre in the scene.
    engine::Vec2 centre() const { return world.apply({size.width / 2, size.height / 2}); }
    /// The drawn width and height in scene points.
    float width() const { return engine::Vec2(world.a, world.b).length() * size.width; }
    float height() const { return engine::Vec2(world.c, world.d).length() * size.height; }
};

/// A canvas that keeps every picture drawn in the last frame it saw.
class ParticleCanvas : public engine::Canvas {
public:
    void drawPicture(const std::string& picture, const engine::Rect& source, engine::Size size,
                     const engine::Transform& world, engine::Color4 tint) override {
        drawn.push_back({picture, source, size, world, tint, blendMode() == engine::BlendMode::Add});
    }
    void fillRect(engine::Size, const engine::Transform&, engine::Color4) override {}
    void pushClip(engine::Size, const engine::Transform&) override {}
    void popClip() override {}

    std::vector<DrawnParticle> drawn;
};

/// A running scene, particle files found in tests/fixtures/particles and then in
/// res/, and a recording canvas; the file lookup is restored afterwards.
class ParticleTest : public EngineTest {
protected:
    void TearDown() override {
        director().setCanvas(nullptr);
        EngineTest::TearDown();
    }

    /// Takes the director down and starts a new empty running scene.
    void freshScene() { EngineTest::SetUp(); }

    /// The pictures drawn by one visit of the scene through `world`.
    std::vector<DrawnParticle> drawScene(const engine::Transform& world = {}) {
        ParticleCanvas canvas;
        scene->visit(canvas, world, 255, engine::Color3{});
        return canvas.drawn;
    }

    /// A plain description: one picture, no variance, endless, nothing moving.
    static engine::ParticleConfig plainConfig() {
        engine::ParticleConfig c;
        c.texture = "spark8x4.png";
        c.life = 10;
        c.emissionRate = 1;
        c.maxParticles = 100;
        return c;
    }

private:
    AssetLookup assets_{{std::string(ZOPPEL_TEST_DIR) + "/fixtures/particles", "res"}};
};

}  // namespace test
