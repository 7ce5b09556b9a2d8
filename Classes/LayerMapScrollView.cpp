#include "LayerMapScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ADs.h"
#include "HollinSDK.h"
#include "ScreenFlow.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"
#include "tools/uiLives.h"
#include "tools/uiRms.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {

constexpr const char* kLayout = "Scene_Map_ScrollView.csb";
constexpr const char* kMarkerLayout = "Node_Level_Item_Effect.csb";
constexpr const char* kBackMarkerLayout = "Node_Level_Item_Effect_D.csb";
// Laid over the opening level while the marker moves onto it: its padlock
// shakes, then breaks on the frame the level opens; gone after a second.
constexpr const char* kOpeningLayout = "Node_Level_Open.csb";
constexpr double kOpeningSeconds = 1.0;

// The scroll memory: an item at panel height y sits at y + 3200 in the scroll
// view's inner container (17920 high, the view 1280); the offset that shows
// it in the middle of the screen is 640 minus that, and the lowest offset the
// map stores, 640 - 17280, shows the top of the map.
constexpr float kPanelInInner = 3200.0f;
constexpr int kHighestStoredY = 17280;
constexpr int kHalfScreen = 640;
// The refill's heart gives its life.
constexpr const char* kLifeGivenSound = "soundpop/addhp.ogg";

// These are positions in menuButtons, which init fills in the order "Button_0", "Button_1".
// Changing that order changes what menuItemsCallback opens.
constexpr int kSettingsButton = 0;
constexpr int kLivesButton = 1;

// The layout counts levels from 1 while the code counts from 0: index 0 is "ProjectNode_Lv_1" and
// index 199 is "ProjectNode_Lv_200".
std::string levelItemName(int levelIndex) {
    return "ProjectNode_Lv_" + std::to_string(levelIndex + 1);
}

}  // namespace

bool LayerMapScrollView::showFirtAd = true;

LayerMapScrollView* LayerMapScrollView::create() {
    return createObject<LayerMapScrollView>();
}

Scene* LayerMapScrollView::createScene() {
    Scene* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Scene* screen::map() {
    return LayerMapScrollView::createScene();
}

bool LayerMapScrollView::init() {
    if (!LayerBase::init()) return false;
    KeyListener* keys = KeyListener::create();
    keys->onReleased = [this](int code) { onKeyReleased(code); };
    Director::instance().events().addKeyListener(keys, this);

    rootNode = Layout::load(kLayout);
    if (!rootNode) return false;
    uiTools::playTimeLineAni(rootNode, kLayout, true);
    addChild(rootNode);

    for (int k = 0; k < 2; ++k) {
        Button* button = bindButton(rootNode, "Button_" + std::to_string(k),
                                    [this](Node* s, int t) { menuItemsCallback(s, t); });
        // Stored even when null, so that a button's position stays equal to the number in its
        // name.
        menuButtons.emplace_back(button);
    }
    hpLabel = Layout::child<AtlasLabel>(rootNode, "AtlasLabel_hp");
    timeLabel = Layout::child<AtlasLabel>(rootNode, "AtlasLabel_time");
    fullSprite = Layout::child(rootNode, "Sprite_full");
    mapScrollView = Layout::child<ScrollView>(rootNode, "ScrollView_map");
    if (mapScrollView) {
        mapInner = mapScrollView->innerContainer();
        // Kept within the scroll bounds: a stored offset from a damaged save
        // file must not leave the map scrolled off into nothing.
        mapScrollView->jumpTo({static_cast<float>(uiData::innerPosX), static_cast<float>(uiData::innerPosY)});
        mapPanel = Layout::child(mapScrollView, "Panel_bg_map");
    }
    if (mapPanel) {
        levelEffect = Layout::child(mapPanel, "ProjectNode_Lv_Effect");
        levelEffectBack = Layout::child(mapPanel, "ProjectNode_Lv_Effect_d");
        uiTools::playTimeLineAni(levelEffect, kMarkerLayout, true);
        uiTools::playTimeLineAni(levelEffectBack, kBackMarkerLayout, true);
    }

    // The marker sits on the newest open level; when that level's open
    // animation is still owed it starts one level lower and moves up.
    int marker = uiData::getLastOpenMapID();
    // With newest level index 12 and its animation owed, the marker is built on 11 and item 12 is
    // shown locked; moveLevelEffect later moves the marker to 12. Index 0 has no lower item to
    // start from, so it is never animated.
    bool animationOwed = false;
    if (uiData::checkMapV2AniLock(marker) && marker > 0) {
        marker -= 1;
        animationOwed = true;
    }
    buildLevelItems(marker, animationOwed);

    // Run once by hand so that the labels and the lives button are right before the first
    // scheduled update.
    updateShowData();
    scheduleUpdate();
    // Exactly one chain is started. The animation calls ShowAds at its own end, so starting both
    // would make the decision twice.
    if (animationOwed) {
        ShowDelayOpenAni(0.5f);
    } else {
        ShowDelayAds(0.5f);
    }
    return true;
}

// Goes through all MAP_LEVELS indexes whatever the layout holds, so levelButtons ends up with one
// entry per level and can be indexed by level. Stars and lock state come from uiData, and the
// locks are applied last so that they hide what the earlier steps filled in.
void LayerMapScrollView::buildLevelItems(int markerLevel, bool openAnimationOwed) {
    levelButtons.clear();
    for (int i = 0; i < MAP_LEVELS; ++i) {
        Node* item = mapPanel ? Layout::child(mapPanel, levelItemName(i)) : nullptr;
        if (!item) {
            levelButtons.emplace_back(nullptr);  // keeps position = level index
            continue;
        }
        if (i == markerLevel) {
            placeMarkers(item);
            if (openAnimationOwed) addLvItemPlist(item);
        }
        Button* button = bindButton(item, "Button_0", [this](Node* s, int t) { menuLevelsCallback(s, t); });
        // All level buttons share one callback; the tag is how menuLevelsCallback learns which
        // level was tapped.
        if (button) button->setTag(i);
        levelButtons.emplace_back(button);
        if (auto* number = Layout::child<AtlasLabel>(item, "AtlasLabel_Lv"))
            number->setText(std::to_string(i + 1));
        showStars(item, i);
        if (!uiData::checkMap(i)) lockItem(item);
        // The level about to open shows locked until its animation opens it.
        if (openAnimationOwed && i == markerLevel + 1) lockItem(item);
    }
}

// The back marker becomes a child of the item, while the front marker only takes over its
// position. That is why markerLevel can find the level by comparing positions, and why
// moveLevelEffect can glide the front marker from item to item.
void LayerMapScrollView::placeMarkers(Node* item) {
    // Moved without clean-up, so that its looping timeline keeps running.
    uiTools::moveNodeToNodeChild(levelEffectBack, item, -1);
    uiTools::movePositionTo(levelEffect, item);
}

void LayerMapScrollView::showStars(Node* item, int levelIndex) {
    Node* stars = Layout::child(item, "Node_layer_stars");
    if (!stars) return;
    const int count = uiData::getMapStar(levelIndex);
    // A count of 2 shows stars 0 and 1 and hides star 2; a count of 0 hides all three.
    for (int k = 0; k < 3; ++k) {
        if (Node* star = Layout::child(stars, "Sprite_StarOn_" + std::to_string(k)))
            star->setVisible(k < count);
    }
}

// Dims the button and also disables it, since the look and the touch handling are set separately.
// The star group is hidden as a whole, which leaves the visibility of the single stars as
// showStars set it.
void LayerMapScrollView::lockItem(Node* item) {
    if (auto* button = Layout::child<Button>(item, "Button_0")) {
        button->setBright(false);
        button->setEnabled(false);
    }
    if (Node* stars = Layout::child(item, "Node_layer_stars")) stars->setVisible(false);
    if (Node* number = Layout::child(item, "AtlasLabel_Lv")) number->setVisible(false);
}

// Undoes lockItem piece by piece, after reading the star count afresh. Whatever lockItem hides or
// disables has to be restored here too, or a newly opened level stays partly locked.
void LayerMapScrollView::unlockItem(Node* item, int levelIndex) {
    showStars(item, levelIndex);
    if (auto* button = Layout::child<Button>(item, "Button_0")) {
        button->setBright(true);
        button->setEnabled(true);
    }
    if (Node* stars = Layout::child(item, "Node_layer_stars")) stars->setVisible(true);
    if (Node* number = Layout::child(item, "AtlasLabel_Lv")) number->setVisible(true);
}

// Gives null for an index outside 0 to 199 or when the panel is missing, so callers have to check
// the result.
Node* LayerMapScrollView::levelItem(int levelIndex) const {
    if (!mapPanel || levelIndex < 0 || levelIndex >= MAP_LEVELS) return nullptr;
    return Layout::findChild(mapPanel, levelItemName(levelIndex));
}

int LayerMapScrollView::markerLevel() const {
    if (!levelEffect) return -1;
    const Vec2 at = levelEffect->position();
    for (int i = 0; i < MAP_LEVELS; ++i) {
        const Node* item = levelItem(i);
        // Positions are floats, so a match allows just under half a unit of difference on each
        // axis instead of asking for equality.
        if (item && std::fabs(item->position().x - at.x) < 0.5f &&
            std::fabs(item->position().y - at.y) < 0.5f) {
            return i;
        }
    }
    return -1;
}

// ---- every frame ----

void LayerMapScrollView::update(float) {
    updateShowData();
}

void LayerMapScrollView::updateShowData() {
    if (hpLabel) hpLabel->setText(std::to_string(uiData::HpNum));
    // Loaded once, so the minutes and the seconds come from the same value even if the counter
    // changes in between.
    const int seconds = uiData::onLineSecond.load();
    char text[32];
    // 125 seconds read as "02/05".
    std::snprintf(text, sizeof text, "%02d/%02d", seconds / 60, seconds % 60);
    if (timeLabel) timeLabel->setText(text);
    // A life gained in this tick already counts for the full check below, while the labels set
    // above pick it up on the next frame.
    uiLives::lifeTick();

    // From 5 lives on, the full picture replaces the countdown and the lives button is disabled;
    // at 4 the countdown and the button are back.
    const bool full = uiData::HpNum > 4;
    if (fullSprite) fullSprite->setVisible(full);
    if (timeLabel) timeLabel->setVisible(!full);
    if (menuButtons.size() > kLivesButton && menuButtons[kLivesButton]) {
        Button* lives = menuButtons[kLivesButton].get();
        lives->setBright(!full);
        lives->setEnabled(!full);
    }
}

// ---- buttons ----

bool LayerMapScrollView::onTouchBegan(const Touch&) {
    return true;
}

void LayerMapScrollView::menuCloseCallback(Node*, int touchEventType) {
    buttonActs(touchEventType);
}

void LayerMapScrollView::menuItemsCallback(Node* sender, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    // The sender is recognised by its pointer, and its position in menuButtons selects the action.
    // A node that is not in the list is ignored.
    const auto found = std::find_if(menuButtons.begin(), menuButtons.end(),
                                    [sender](const RefPtr<Button>& b) { return b.get() == sender; });
    if (found == menuButtons.end()) return;
    switch (found - menuButtons.begin()) {
        case kSettingsButton:
            showLayerPause();
            break;
        case kLivesButton:
            showAddHpBag();
            break;
        default:
            break;
    }
}

void LayerMapScrollView::menuLevelsCallback(Node* sender, int touchEventType) {
    if (!buttonActs(touchEventType) || !sender) return;
    showLayerLevelReques(sender->tag());
}

void LayerMapScrollView::onKeyReleased(int keyCode) {
    if (keyCode != KeyCode::Back) return;
    uiLives::recordExitTime();
    HollinSDK::onQuit();
}

// ---- overlays ----

void LayerMapScrollView::showLayerLevelReques(int levelIndex) {
    const bool known = levelIndex >= 0 && levelIndex < static_cast<int>(levelButtons.size()) &&
                       levelButtons[static_cast<size_t>(levelIndex)] &&
                       levelButtons[static_cast<size_t>(levelIndex)]->parent();
    if (known) {
        const float y = levelButtons[static_cast<size_t>(levelIndex)]->parent()->position().y;
        int d = static_cast<int>(y + kPanelInInner);
        if (d > kHighestStoredY) d = kHighestStoredY;
        uiData::innerPosY = d > kHalfScreen ? kHalfScreen - d : 0;
        uiLives::saveMainFile();
    } else {
        log("map: no level item for level index %d in %s; the scroll position is not remembered", levelIndex,
            kLayout);
    }
    ScreenFlow::showLevelEntry(this, levelIndex);
}

void LayerMapScrollView::showLayerPause() {
    ScreenFlow::showSettings(this);
}

void LayerMapScrollView::showAddHpBag() {
    // One refill at a time: a tap on the lives button before the map's own
    // opening (or the other way round) would stack a second, and each gives a life.
    if (livesRefill && livesRefill->parent() == this) return;
    livesRefill = ScreenFlow::showLivesRefill(this, [this](Vec2 start) { addHpAction(start); });
}

// ---- lives ----

void LayerMapScrollView::addHpAction(Vec2 start) {
    Sprite* heart = Sprite::create("hongsuodai/hongxinda.png");
    if (!heart) return;
    heart->setScale(1.1f);
    heart->setPosition(start);
    addChild(heart, OVERLAY_Z);
    // Without a lives label the curve ends where it began, and the rest of the sequence still
    // runs.
    const Vec2 end = hpLabel ? hpLabel->position() : start;
    // The life is added after 0.2 + 0.5 + 0.1 = 0.8 s, when the heart has landed. The two curve
    // points are offsets from the start: a start of (300, 500) gives (270, 390) and (200, 400).
    // RemoveSelf has to stay last because it takes away the node that carries this sequence.
    heart->runAction(Sequence::create({
        ScaleTo::create(0.2, 1.2f),
        BezierMove::to(0.5, start + Vec2(-30, -110), start + Vec2(-100, -100), end),
        ScaleTo::create(0.1, 1.0f),
        CallFunction::create([this] { EndActionaddHpNum(); }),
        RemoveSelf::create(true),
    }));
}

void LayerMapScrollView::EndActionaddHpNum() {
    if (uiLives::gainLife()) MusicHelper::shared()->playEffect(kLifeGivenSound, false);
}

// ---- the open animation of the newest level ----

void LayerMapScrollView::addLvItemPlist(Node* item) {
    if (!item) return;
    ParticleSystem* sparkle = ParticleSystem::create("lizi_zoppel/lvitem_open.plist");
    if (!sparkle) return;
    sparkle->setPositionType(ParticlePositionType::Relative);
    sparkle->setAnchorPoint({0.5f, 0.5f});
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setScale(0.6f);
    sparkle->setPosition(0, 70);
    item->addChild(sparkle, OVERLAY_Z);
}

void LayerMapScrollView::ShowDelayOpenAni(float) {
    // A fixed wait: the marker starts moving 0.8 s after the map was built.
    runAction(Sequence::create({Delay::create(0.8), CallFunction::create([this] { moveLevelEffect(); })}));
}

void LayerMapScrollView::moveLevelEffect() {
    Node* item = levelItem(uiData::getLastOpenMapID());
    if (!item || !levelEffect) return;
    uiTools::moveNodeToNodeChild(levelEffectBack, item, -1);
    breakLock(item);
    levelEffect->runAction(Sequence::create({
        MoveTo::create(0.5, item->position()),
        CallFunction::create([this] { openLevelItem(); }),
        Delay::create(0.5),
        CallFunction::create([this] { ShowAds(); }),
    }));
}

void LayerMapScrollView::openLevelItem() {
    const int newest = uiData::getLastOpenMapID();
    uiData::unLockMapV2Ani(newest);
    // The mark lives in the second save file: the animation is shown once.
    uiRms::writeVersion2RMS();
    if (Node* item = levelItem(newest)) {
        unlockItem(item, newest);
        popItem(item);
    }
}

void LayerMapScrollView::breakLock(Node* item) {
    Node* opening = Layout::load(kOpeningLayout);
    if (!opening) return;  // the level still opens, without the show
    // The opening draws the locked look itself, shaking, until the level opens.
    if (auto* button = Layout::child<Button>(item, "Button_0")) button->setOpacity(0);
    item->addChild(opening, OVERLAY_Z);
    uiTools::playTimeLineAni(opening, kOpeningLayout, false);
    opening->runAction(Sequence::create({Delay::create(kOpeningSeconds), RemoveSelf::create(true)}));
}

void LayerMapScrollView::popItem(Node* item) {
    if (auto* button = Layout::child<Button>(item, "Button_0")) button->setOpacity(255);
    item->setScale(0.6f);
    item->runAction(Sequence::create({Eased::create(ScaleTo::create(0.12, 1.18f), Easing::SineOut),
                                      Eased::create(ScaleTo::create(0.22, 1.0f), Easing::BackOut)}));
}

// ---- once the map has settled ----

void LayerMapScrollView::ShowDelayAds(float delay) {
    runAction(Sequence::create({Delay::create(delay), CallFunction::create([this] { ShowAds(); })}));
}

void LayerMapScrollView::ShowAds() {
    if (uiData::HpNum <= 0) {
        // Neither request is cleared: the level entry waits for a map with lives.
        showAddHpBag();
    } else if (ScreenFlow::takeLevelEntry()) {
        showLayerLevelReques(uiData::curMapID);
    } else if (showFirtAd) {
        showFirtAd = false;
        ADs::getInstance()->showFullAd("custom");
    }
}
