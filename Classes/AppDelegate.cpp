#include "AppDelegate.h"

#include <thread>

#include "ADs.h"
#include "ScreenFlow.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Timeline.h"
#include "tools/MusicHelper.h"
#include "tools/uiLives.h"
#include "tools/uiRms.h"

using namespace engine;

AppDelegate::~AppDelegate() {
    // A save that failed during the session gets its last chance as the game ends.
    uiRms::writePending();
    AudioEngine::current().end();
    MusicHelper::purgeShared();
}

SurfaceAttributes AppDelegate::surfaceAttributes() const {
    SurfaceAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool AppDelegate::onLaunched() {
    Director& director = Director::instance();
    // A recreated activity finds the view it made before.
    if (!director.view()) director.setView(director.createView("My Game"));
    director.setDesignResolution({720, 1280}, ResolutionPolicy::ExactFit);
    // The frame-counted waits of the screens rest on this rate.
    director.setAnimationInterval(1.0 / 60);
    CreateTimeThread();
    Files::instance().addSearchPath("res");
    // Sounds keyed in layout timelines obey the effects switch like every other effect.
    Timeline::setSoundPlayer(
        [](const std::string& file) { MusicHelper::shared()->playEffect(file.c_str(), false); });
    ScreenFlow::start();
    return true;
}

void AppDelegate::onBackground() {
    // The ads facade compares wall-clock times taken at exactly these moments,
    // so the order is fixed. Nothing is saved here.
    Director& director = Director::instance();
    director.stopAnimation();
    director.pause();
    AudioEngine::current().pauseMusic();
    ADs::getInstance()->enterBackground();
}

void AppDelegate::onForeground() {
    ADs::getInstance()->enterForeground();
    Director& director = Director::instance();
    director.startAnimation();
    director.resume();
    AudioEngine::current().resumeMusic();
}

void AppDelegate::onLeaving() {
    // Before the save files were read there is nothing of the player's to keep,
    // and a save would put fresh values over their progress.
    if (uiRms::mainFileState() == uiRms::FileState::NotRead) return;
    // As the back key on the map does: the moment of leaving with the lives,
    // so that the next start counts the time the game was closed.
    uiLives::recordExitTime();
    uiRms::writePending();
}

void AppDelegate::CreateTimeThread() {
    std::thread(&AppDelegate::TimeThread).detach();
}

void AppDelegate::TimeThread() {
    for (;;) {
        WallClock::sleepMicros(1000000);
        uiLives::countDownOneSecond();
    }
}
