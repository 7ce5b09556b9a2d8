/*
 * Records a won level and then shows the win screen for it. `init` does the storing first and
 * builds the dialog from the stored record, so the order of its steps matters. It ends by opening
 * either the rating screen or, on later levels, an ad. The buttons leave through `ScreenFlow`,
 * using the `nextMapID` that `init` worked out from `uiData::curMapID`.
 */
#include "LayerWin.h"

#include <string>

#include "ADs.h"
#include "ScreenFlow.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"
#include "tools/uiLives.h"
#include "tools/uiRms.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Scene_Level_Win.csb";
constexpr int kMapLevels = uiData::MAP_LEVELS;
constexpr int kLastLevel = kMapLevels - 1;
// The first win of level index 4 asks for a rating instead of showing an ad.
constexpr int kRateLevel = 4;
constexpr int kFirstAdLevel = 5;
// The rating button is there from level index 6 on.
constexpr int kFirstRateButtonLevel = 6;

std::string starAnimation(int n) {
    return "win_star_" + std::to_string(n);
}
}  // namespace

LayerWin* LayerWin::create(int stars, int score) {
    return createObject<LayerWin>(stars, score);
}

LayerBase* screen::win(int stars, int score) {
    return LayerWin::create(stars, score);
}

bool LayerWin::init(int stars, int) {
    if (!LayerBase::init()) return false;
    MusicHelper::shared()->playEffect("soundpop/hwin.ogg", false);

    // The result is stored when the screen is created, not when a button is pressed.
    const int level = uiData::curMapID;
    // A weaker replay never lowers the record: with 3 stored and 2 earned now, 3 stays.
    if (uiData::getMapStar(level) < stars) uiData::setMapStar(level, stars);
    nextMapID = level + 1;
    if (nextMapID < kMapLevels) {
        uiData::openMap(nextMapID);
    } else {
        nextMapID = kLastLevel;
    }
    // Saved before the dialog loads, so the result is kept even if the layout is missing and
    // `init` fails.
    uiLives::saveMainFile();
    uiRms::writeVersion2RMS();

    if (!loadDialog(kLayout, 6.0f, 200)) return false;

    for (int i = 0; i < 3; ++i) {
        Button* button = bindButton(rootNode, "Button_" + std::to_string(i),
                                    [this](Node* s, int t) { menuItemsCallback(s, t); });
        // A missing button is stored as null, so that each index still matches the number in the
        // button's name.
        menuButtons.emplace_back(button);
    }
    if (menuButtons[2] && level < kFirstRateButtonLevel) menuButtons[2]->setVisible(false);
    if (auto* label = Layout::child<AtlasLabel>(rootNode, "AtlasLabel_Lv"))
        label->setText(std::to_string(level + 1));
    playTapHint();
    uiTools::playTimeLineAni(Layout::child(rootNode, "ProjectNode_eff"), "Node_winwindow.csb", true);

    // The record is shown, not this play's result.
    shownStars = uiData::getMapStar(level);
    if (Node* starNode = Layout::child(rootNode, "ProjectNode_win_star")) {
        starTimeline = Timeline::createFor(starNode);
        if (starTimeline) {
            starNode->runAction(starTimeline);
            starTimeline->play(starAnimation(shownStars), false);
            starTimeline->setLastFrameCallback([this] { NextWinStar(); });
        }
    }
    uiTools::uiOpenEffect(rootNode, nullptr, 0.5f);

    // The flag is set and saved before the rating screen opens, so the request comes once. A later
    // win of index 4 takes the other branch, where 4 is below `kFirstAdLevel` and an ad shows only
    // if `isBoxOpen` is set.
    if (level == kRateLevel && !uiData::firstRate) {
        uiData::firstRate = true;
        uiLives::saveMainFile();
        showRateLayer();
    } else if (level >= kFirstAdLevel || uiData::isBoxOpen) {
        ShowAds();
    }
    return true;
}

void LayerWin::NextWinStar() {
    if (!starTimeline) return;
    // The callback is dropped first, or the end of the next animation would call this method
    // again. The second animation's number is the star count plus 4: 3 stars play `win_star_3`
    // once, then `win_star_7`.
    starTimeline->clearLastFrameCallback();
    starTimeline->play(starAnimation(shownStars + 4), true);
}

void LayerWin::menuItemsCallback(Node* sender, int touchEventType) {
    if (!buttonActs(touchEventType)) return;
    if (sender == menuButtons[0].get()) {
        gotoMapScene();
    } else if (sender == menuButtons[1].get()) {
        goToLoadingScene();
    } else if (sender == menuButtons[2].get()) {
        showRateLayer();
    }
}

void LayerWin::gotoMapScene() {
    ScreenFlow::go(ScreenFlow::Arrival::MapAfterLevel);
}

void LayerWin::goToLoadingScene() {
    // Past the last level there is no entry to open: the map only.
    const bool entry = uiData::curMapID < kLastLevel;
    uiData::curMapID = nextMapID;
    ScreenFlow::go(entry ? ScreenFlow::Arrival::LevelEntryAfterLevel : ScreenFlow::Arrival::MapAfterLevel);
}

void LayerWin::showRateLayer() {
    ScreenFlow::showRating(this);
}

void LayerWin::ShowAds() {
    ADs::getInstance()->showFullAd("passlevel");
}
