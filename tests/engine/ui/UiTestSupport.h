/*
 * Gives UI tests a canvas that records calls in place of drawing, and a fixture that finds layouts
 * in the test folder. A test loads or creates a node, puts it in the scene, passes it to the
 * canvas's draw and then compares the recorded calls with the expected ones. The fixture changes
 * the search paths and the layout cache, which are shared by the whole process, so it restores the
 * former and empties the latter after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Events.h"
#include "engine/core/Files.h"
#include "engine/ui/Layout.h"
#include "support/EngineFixture.h"

namespace uitest {

/// Every call a canvas receives, in order.
class RecordingCanvas : public engine::Canvas {
public:
    struct Call {
        std::string what;  // "picture", "fill", "clip", "unclip", "bitmap"
        std::string picture;
        engine::Rect source;
        engine::Size size;
        engine::Transform world;
        engine::Color4 tint;
        // Set for pictures and bitmaps; fills and clips leave it false whatever the blend mode is.
        bool additive = false;  // drawn with BlendMode::Add
    };
    void drawPicture(const std::string& picture, const engine::Rect& source, engine::Size size,
                     const engine::Transform& world, engine::Color4 tint) override {
        calls.push_back(
            {"picture", picture, source, size, world, tint, blendMode() == engine::BlendMode::Add});
    }
    void fillRect(engine::Size size, const engine::Transform& world, engine::Color4 colour) override {
        // The fill colour is kept in tint, so tests read it from the same field as a picture's
        // tint.
        calls.push_back({"fill", {}, {}, size, world, colour});
    }
    void pushClip(engine::Size size, const engine::Transform& world) override {
        calls.push_back({"clip", {}, {}, size, world, {}});
    }
    void popClip() override { calls.push_back({"unclip", {}, {}, {}, {}, {}}); }
    void drawBitmap(const engine::Bitmap&, engine::Size size, const engine::Transform& world,
                    engine::Color4 tint) override {
        calls.push_back({"bitmap", {}, {}, size, world, tint, blendMode() == engine::BlendMode::Add});
    }
    bool preload(const std::string& fullPath) override {
        preloaded.push_back(fullPath);
        return true;
    }

    /// Draws `node` alone (with its subtree) from the scene's origin.
    void draw(engine::Node* node) {
        // Each draw starts a new record, so a test can draw again after a change without counting
        // old calls; the preloaded paths stay.
        calls.clear();
        // Starting from the parent's world transform puts the node where the scene would, without
        // recording what the parent itself draws. A node with no parent starts from the default
        // transform.
        node->visit(*this, node->parent() ? node->parent()->worldTransform() : engine::Transform{}, 255, {});
    }
    // Returns copies, which stay valid after the next draw clears the record.
    std::vector<Call> pictures() const {
        std::vector<Call> out;
        for (const auto& c : calls) {
            if (c.what == "picture") out.push_back(c);
        }
        return out;
    }
    std::vector<Call> calls;
    /// The full paths of `preload`, in order.
    std::vector<std::string> preloaded;
};

/// A running scene with the layout fixtures on the search path.
class UiTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& files = engine::Files::instance();
        // Saved before the two additions below, so that TearDown can put back exactly this list.
        savedPaths_ = files.searchPaths();
        // In front, so a fixture wins over a game resource of the same name.
        files.addSearchPathFront(fixtures());
        // The game's resources come last: text labels find the engine's font there.
        files.addSearchPath(std::string(ZOPPEL_ASSET_ROOT) + "/res");
        engine::Layout::clearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        auto& files = engine::Files::instance();
        files.clearSearchPaths();
        // Added back in the saved order, since the order decides which folder is searched first.
        for (const auto& p : savedPaths_) files.addSearchPath(p);
        engine::Layout::clearCache();
    }
    static std::string fixtures() { return std::string(ZOPPEL_TEST_DIR) + "/fixtures/layouts/"; }

    /// Loads a fixture layout into the scene.
    engine::LayoutNode* loadIntoScene(const std::string& file) {
        engine::LayoutNode* root = engine::Layout::load(file);
        // A failed load leaves the scene unchanged and the caller gets null.
        if (root) scene->addChild(root);
        return root;
    }

    using Phase = engine::EventDispatcher::Phase;
    void touch(Phase phase, engine::Vec2 at) { director().events().dispatchTouch(phase, at); }

private:
    std::vector<std::string> savedPaths_;
};

}  // namespace uitest
