#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"

class LayerBase;

/// Every change of screen, in one place. The whole screens (logo, main menu,
/// loading, map, level) replace the running scene, each way into them with its
/// own transition (`Arrival`); the screens over the map and over a level are
/// added to the screen they cover, at their z-order. Screens ask the flow to go
/// somewhere instead of including each other, and what the next screen is asked
/// to do when it arrives (the map opening the level entry again) travels with
/// the flow, not in a flag on that screen's class.
///
/// The flow builds the screens through their factories below, each defined in
/// its screen's own source: no screen includes another, nor does the flow.
class ScreenFlow {
public:
    /// The ways into a whole screen; the table in ScreenFlow.cpp gives each its
    /// next screen and transition.
    enum class Arrival {
        MainMenu,              // the logo's first frame: the menu, fading in through black
        Map,                   // the menu's play: the map, through the loading screen
        Level,                 // the level entry's Play: the level, through the loading screen
        MapAfterLevel,         // a level left, or its end screen closed: the map, through the
                               // loading screen cross-fading in
        LevelEntryAfterLevel,  // try again, or the next level: as MapAfterLevel, and the map
                               // then opens the level entry of `uiData::curMapID`
        MapLoaded,             // the loading screen's end: the map
        LevelLoaded,           // the loading screen's end: the level
    };

    /// The loading screen's targets.
    static constexpr int LOAD_LEVEL = 1;
    static constexpr int LOAD_MAP = 2;

    /// The first scene of the run, the logo.
    static void start();
    static void go(Arrival arrival);

    /// Whether an arrival asked the map to open the level entry once it has
    /// settled. The request waits (through maps without lives) until taken.
    static bool levelEntryPending();
    /// True once for each request: the map takes it.
    static bool takeLevelEntry();
    static void setLevelEntryPending(bool pending);

    // Over a level (above all of its nodes).
    static void showGoalIntro(engine::Node* level, int levelIndex);
    static void showLesson(engine::Node* level, int levelIndex);
    static void showPause(engine::Node* level);
    static void showLeaveConfirmation(engine::Node* level);
    static void showWin(engine::Node* level, int stars, int score);
    static void showFail(engine::Node* level);
    static void showBoosterGift(engine::Node* level, int boosterId, int count);

    // Over the map.
    static void showLevelEntry(engine::Node* map, int levelIndex);
    /// On top of everything; `heartFlight` is asked for the flight of each life it gives.
    static LayerBase* showLivesRefill(engine::Node* map, std::function<void(engine::Vec2)> heartFlight);
    static void showSettings(engine::Node* map);

    // Over any screen.
    static LayerBase* showRating(engine::Node* over);
    static void showBoosterInfo(engine::Node* over);
};

/// The screens' factories, for the flow: each is defined in its screen's own
/// source beside the screen's `create` and answers null when the screen could
/// not be built.
namespace screen {
engine::Scene* logo();
engine::Scene* mainMenu();
engine::Scene* loading(int target);
engine::Scene* map();
engine::Scene* level();
LayerBase* goalIntro(int levelIndex);
LayerBase* lesson(int levelIndex);
LayerBase* pause();
LayerBase* leaveConfirmation();
LayerBase* win(int stars, int score);
LayerBase* fail();
LayerBase* boosterGift(int boosterId, int count);
LayerBase* levelEntry(int levelIndex);
LayerBase* livesRefill(std::function<void(engine::Vec2)> heartFlight);
LayerBase* settings();
LayerBase* rating();
LayerBase* boosterInfo();
}  // namespace screen
