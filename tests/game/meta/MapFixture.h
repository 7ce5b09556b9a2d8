#pragma once

// The level map and the screens opened from it, on the game's resources with
// player data on a fresh save folder (see OverlayTest); the run-wide state
// (the map's first ad, the flow's level entry request) starts as at
// process start.

#include <gtest/gtest.h>

#include <string>

#include "LayerMapScrollView.h"
#include "ScreenFlow.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/overlays/OverlayFixture.h"
#include "tools/uiData.h"

namespace test {

class MapTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        LayerMapScrollView::showFirtAd = true;
        uiData::getInstance();
    }
    void TearDown() override {
        LayerMapScrollView::showFirtAd = true;
        OverlayTest::TearDown();
    }

    /// A new map scene, running from the end of the next frame: the map's time
    /// starts there.
    LayerMapScrollView* openMap() {
        engine::Scene* mapScene = LayerMapScrollView::createScene();
        auto* map = dynamic_cast<LayerMapScrollView*>(mapScene->children().front().get());
        director().replaceScene(mapScene);
        frames(1);
        return map;
    }

    static engine::Button* levelButton(LayerMapScrollView* map, int levelIndex) {
        engine::Node* item = map->levelItem(levelIndex);
        return item ? dynamic_cast<engine::Button*>(engine::Layout::findChild(item, "Button_0")) : nullptr;
    }
    /// What a player sees of an item: a bright, enabled button.
    static bool looksOpen(LayerMapScrollView* map, int levelIndex) {
        engine::Button* button = levelButton(map, levelIndex);
        return button && button->isBright() && button->isEnabled();
    }
    /// The overlay of class `Kind` on the map, or null.
    template <class Kind>
    static Kind* overlay(LayerMapScrollView* map) {
        for (const auto& child : map->children()) {
            if (auto* found = dynamic_cast<Kind*>(child.get())) return found;
        }
        return nullptr;
    }
    /// Whether `node` is in the running scene (the map's, once it runs).
    bool inRunningScene(engine::Node* node) const {
        for (engine::Node* n = node; n; n = n->parent()) {
            if (n == engine::Director::instance().runningScene()) return true;
        }
        return false;
    }
    /// Opens levels 0 .. `newest` with their open animation shown.
    static void openLevelsUpTo(int newest) {
        for (int i = 0; i <= newest; ++i) {
            uiData::mapV2Info[i] = 1;
            uiData::mapV2OpenAni[i] = 1;
        }
    }
};

}  // namespace test
