/*
 * Changes whole screens through one route table and lays overlays over a screen that stays in
 * place. `go` looks up the arrival, notes whether a level entry is owed, and replaces the scene
 * with the one the route makes. The map and the level each have two routes: one to the loading
 * screen and one to the screen itself. The owed level entry is a flag shared by both steps, so it
 * outlives the scenes between them.
 */
#include "ScreenFlow.h"

#include <utility>

#include "LayerBase.h"
#include "TransitionEffect.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using Make = Scene* (*)();

// The table holds plain function pointers without arguments, so the loading target is fixed in a
// small wrapper.
Scene* loadingTheMap() {
    return screen::loading(ScreenFlow::LOAD_MAP);
}
Scene* loadingTheLevel() {
    return screen::loading(ScreenFlow::LOAD_LEVEL);
}

struct Route {
    ScreenFlow::Arrival arrival;
    Make next;
    int transition;
    bool levelEntry;  // the map opens the level entry once it has settled
};

// Every way into a whole screen. The loading screen is the only way between
// the map and a level; nothing is pushed or popped.
constexpr Route kRoutes[] = {
    {ScreenFlow::Arrival::MainMenu, screen::mainMenu, TransitionEffect::FADE_BLACK, false},
    {ScreenFlow::Arrival::Map, loadingTheMap, TransitionEffect::NONE, false},
    {ScreenFlow::Arrival::Level, loadingTheLevel, TransitionEffect::NONE, false},
    {ScreenFlow::Arrival::MapAfterLevel, loadingTheMap, TransitionEffect::CROSS_FADE, false},
    {ScreenFlow::Arrival::LevelEntryAfterLevel, loadingTheMap, TransitionEffect::CROSS_FADE, true},
    {ScreenFlow::Arrival::MapLoaded, screen::map, TransitionEffect::NONE, false},
    {ScreenFlow::Arrival::LevelLoaded, screen::level, TransitionEffect::NONE, false},
};

// Process-wide, not saved: asked by the end of a level, taken by the map.
bool levelEntryOwed = false;

// The screen is made only when there is one to lay it over.
template <class Make>
LayerBase* addOver(Node* under, int z, Make make) {
    // With a null `under`, `make` is not called and the result is null, so callers that return the
    // layer can return null too. `make` runs before this function returns, which is why the
    // lambdas below may capture their arguments by reference.
    LayerBase* screen = under ? make() : nullptr;
    if (screen) under->addChild(screen, z);
    return screen;
}

}  // namespace

void ScreenFlow::start() {
    Director::instance().runWithScene(screen::logo());
}

void ScreenFlow::go(Arrival arrival) {
    for (const Route& route : kRoutes) {
        if (route.arrival != arrival) continue;
        // Set before the next scene is made. Routes with false leave the flag alone instead of
        // clearing it: `LevelEntryAfterLevel` sets it, and the later `MapLoaded` keeps it for the
        // map to take.
        if (route.levelEntry) levelEntryOwed = true;
        TransitionEffect::replaceScene(route.next(), route.transition);
        return;
    }
    // An arrival missing from the table changes neither the scene nor the flag.
    log("ScreenFlow: no route for arrival %d", static_cast<int>(arrival));
}

bool ScreenFlow::levelEntryPending() {
    return levelEntryOwed;
}

// Reads and clears in one step: after one request the first call returns true and the next false,
// so the entry opens once. `levelEntryPending` only looks.
bool ScreenFlow::takeLevelEntry() {
    return std::exchange(levelEntryOwed, false);
}

void ScreenFlow::setLevelEntryPending(bool pending) {
    levelEntryOwed = pending;
}

void ScreenFlow::showGoalIntro(Node* level, int levelIndex) {
    addOver(level, LayerBase::OVERLAY_Z, [&] { return screen::goalIntro(levelIndex); });
}

void ScreenFlow::showLesson(Node* level, int levelIndex) {
    addOver(level, LayerBase::OVERLAY_Z, [&] { return screen::lesson(levelIndex); });
}

void ScreenFlow::showPause(Node* level) {
    addOver(level, LayerBase::OVERLAY_Z, screen::pause);
}

void ScreenFlow::showLeaveConfirmation(Node* level) {
    addOver(level, LayerBase::OVERLAY_Z, screen::leaveConfirmation);
}

void ScreenFlow::showWin(Node* level, int stars, int score) {
    addOver(level, LayerBase::OVERLAY_Z, [&] { return screen::win(stars, score); });
}

void ScreenFlow::showFail(Node* level) {
    addOver(level, LayerBase::OVERLAY_Z, screen::fail);
}

void ScreenFlow::showBoosterGift(Node* level, int boosterId, int count) {
    addOver(level, LayerBase::OVERLAY_Z, [&] { return screen::boosterGift(boosterId, count); });
}

void ScreenFlow::showLevelEntry(Node* map, int levelIndex) {
    addOver(map, 0, [&] { return screen::levelEntry(levelIndex); });
}

LayerBase* ScreenFlow::showLivesRefill(Node* map, std::function<void(Vec2)> heartFlight) {
    return addOver(map, LayerBase::OVERLAY_Z, [&] { return screen::livesRefill(std::move(heartFlight)); });
}

void ScreenFlow::showSettings(Node* map) {
    addOver(map, 0, screen::settings);
}

LayerBase* ScreenFlow::showRating(Node* over) {
    return addOver(over, 0, screen::rating);
}

void ScreenFlow::showBoosterInfo(Node* over) {
    addOver(over, LayerBase::OVERLAY_Z, screen::boosterInfo);
}
