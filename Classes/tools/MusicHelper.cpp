/*
 * Plays sounds through the engine's AudioEngine on behalf of one object that is created on first
 * use. Effects, music and preloading all turn a resource name into a path the same way before
 * calling the engine. The effect switch keeps a sound from starting, while the music switch only
 * decides the starting volume. Destroying the object ends the audio engine.
 */
#include "tools/MusicHelper.h"

#include "Booster.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Files.h"

using engine::AudioEngine;
using engine::Files;

namespace {

MusicHelper* sharedHelper = nullptr;

// The full path of a sound; a sound that is not there keeps its name, so the
// audio engine's complaint names it.
std::string soundPath(const std::string& name) {
    std::string full = Files::instance().fullPath(name);
    return full.empty() ? name : full;
}

}  // namespace

MusicHelper* MusicHelper::shared() {
    if (!sharedHelper) sharedHelper = new MusicHelper();
    return sharedHelper;
}

void MusicHelper::purgeShared() {
    // Deleting null does nothing, so a purge before the first shared() or a second purge is
    // harmless. Pointers kept from earlier shared() calls are invalid afterwards.
    delete sharedHelper;
    sharedHelper = nullptr;
}

MusicHelper::MusicHelper()
    : commonEffects{
          "soundpop/click.mp3",         "soundpop/hover.ogg",         "soundpop/land2.ogg",
          "soundpop/zop_pel.mp3",       "soundpop/win_happy.ogg",     "soundpop/hwin.ogg",
          "soundpop/error.ogg",         "soundpop/ready.mp3",         "soundpop/score.ogg",
          "soundpop/swap.wrapwrap.mp3", "soundpop/swap.wrapline.mp3", "soundpop/swap.colorcolor.cleanAll.mp3",
          "soundpop/swap.lineline.mp3", "soundpop/tool_exp3.ogg",     "soundpop/tool_light.ogg",
          "soundpop/achieveOneAch.mp3", "soundpop/wait_hint.mp3",     "soundpop/tool_create.mp3"} {
    for (const Booster& b : BOOSTERS) commonEffects.emplace_back(b.sound);
}

MusicHelper::~MusicHelper() {
    // Releasing the sound singleton ends the audio engine once more.
    AudioEngine::current().end();
}

int MusicHelper::playEffect(const char* path, bool loop) {
    // The switch is read only when an effect starts, so turning it off does not stop one already
    // playing.
    if (!m_bPlayEffect) return -1;
    return AudioEngine::current().playEffect(soundPath(path), loop, 1.0f, 0.0f, 1.0f);
}

void MusicHelper::playMusic(const char* path, bool loop) {
    AudioEngine& audio = AudioEngine::current();
    audio.stopMusic(true);
    const std::string full = soundPath(path);
    audio.preloadMusic(full);
    audio.playMusic(full, loop);
    // Music that is switched off still starts, at volume 0, so that resumeMusic() can make it
    // audible by volume alone.
    audio.setMusicVolume(m_bPlayMusic ? 1.0f : 0.0f);
}

void MusicHelper::pauseMusic() {
    AudioEngine::current().setMusicVolume(0.0f);
}

void MusicHelper::resumeMusic() {
    AudioEngine::current().setMusicVolume(1.0f);
}

void MusicHelper::loadCOMMONEffect() {
    for (const auto& name : commonEffects) AudioEngine::current().preloadEffect(soundPath(name));
}
