#pragma once

#include <vector>

#include "LayerBase.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "tools/uiData.h"

namespace engine {
class AtlasLabel;
class Button;
class ScrollView;
}  // namespace engine

/// The level map, the hub between levels: 200 level items on a scrolling
/// landscape, the lives with the countdown to the next one, a settings button
/// and a lives button. Every creation rebuilds it from the player data.
///
/// It also holds three rules that live nowhere else: the life tick that turns
/// a run-down countdown into a life (every frame while the map is shown), the
/// one-time open animation of a newly opened level, and the scroll position
/// remembered from the last level tapped.
class LayerMapScrollView : public LayerBase {
public:
    static constexpr int MAP_LEVELS = uiData::MAP_LEVELS;

    /// The first appearance of the map in this run shows one full-screen ad.
    static bool showFirtAd;

    static LayerMapScrollView* create();
    static engine::Scene* createScene();

    void update(float dt) override;
    bool init() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    /// The back key: the exit time is saved, then the host is asked to quit.
    void onKeyReleased(int keyCode);
    /// Plays the click; no control of the map is wired to it.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// The settings button (first of `menuButtons`) and the lives button (second).
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;
    /// Every level button; its tag is its level index.
    void menuLevelsCallback(engine::Node* sender, int touchEventType);

    /// Lives, countdown, the life tick and the lives button; every frame.
    void updateShowData();
    /// Remembers the scroll offset that brings level `levelIndex` to the middle
    /// of the screen next time, saves, and opens its level entry.
    void showLayerLevelReques(int levelIndex);
    /// The settings panel.
    void showLayerPause();
    /// The lives refill screen, on top of everything.
    void showAddHpBag();
    /// The heart flight from `start` (map layer coordinates) to the lives label;
    /// one life is added when it lands.
    void addHpAction(engine::Vec2 start);
    void EndActionaddHpNum();
    /// The sparkle of a level about to open, on its item.
    void addLvItemPlist(engine::Node* item);
    /// The open animation: 0.8 s after it is asked for, the marker moves on.
    void ShowDelayOpenAni(float delay);
    void moveLevelEffect();
    void openLevelItem();
    // The opening level's show: its padlock shakes and breaks, then it pops.
    void breakLock(engine::Node* item);
    static void popItem(engine::Node* item);
    /// `ShowAds()` after `delay` seconds.
    void ShowDelayAds(float delay);
    /// The decision once the map has settled: lives refill, pending level entry
    /// or the first ad of the run.
    void ShowAds();

    /// The item of a level index ("ProjectNode_Lv_<index + 1>"), or null.
    engine::Node* levelItem(int levelIndex) const;
    /// The level index (0-based) the current-level marker sits on, or -1 while
    /// it moves between two items.
    int markerLevel() const;
    const char* kindName() const override { return "LayerMapScrollView"; }

    std::vector<engine::RefPtr<engine::Button>> menuButtons;   // "Button_0" settings, "Button_1" lives
    std::vector<engine::RefPtr<engine::Button>> levelButtons;  // position = level index
    engine::ScrollView* mapScrollView = nullptr;               // "ScrollView_map"
    engine::Node* mapPanel = nullptr;                          // "Panel_bg_map"
    engine::Node* mapInner = nullptr;                          // inner container; its position is the offset
    engine::Node* levelEffect = nullptr;                       // "ProjectNode_Lv_Effect", the marker
    engine::Node* levelEffectBack = nullptr;                   // "ProjectNode_Lv_Effect_d", behind the item
    engine::AtlasLabel* hpLabel = nullptr;                     // "AtlasLabel_hp"
    engine::AtlasLabel* timeLabel = nullptr;                   // "AtlasLabel_time"
    engine::Node* fullSprite = nullptr;                        // "Sprite_full"
    engine::RefPtr<LayerBase> livesRefill;                     // the refill it opened last, if any

private:
    void buildLevelItems(int markerLevel, bool openAnimationOwed);
    /// Puts the back marker inside `item` and the marker on it.
    void placeMarkers(engine::Node* item);
    static void showStars(engine::Node* item, int levelIndex);
    static void lockItem(engine::Node* item);
    static void unlockItem(engine::Node* item, int levelIndex);
};
