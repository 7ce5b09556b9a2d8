/*
 * Forwards music and effect calls to the page's zoppel_audio functions, keeping only the music
 * volume and the effect bursts on this side. Effects pass through bursts_ before the page is asked
 * to play them; music goes straight there.
 */
#include "engine/backend/web/WebAudio.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/backend/web/WebPage.h"

namespace engine {
namespace {

// NaN counts as low, so a NaN gain becomes 0 and a NaN pan -1.
float clamped(float value, float low, float high) {
    if (std::isnan(value)) return low;
    return std::min(high, std::max(low, value));
}

}  // namespace

WebAudio::~WebAudio() {
    end();
}

void WebAudio::preloadMusic(const std::string& path) {
    zoppel_audio_load(path.c_str());
}

void WebAudio::playMusic(const std::string& path, bool loop) {
    zoppel_audio_music_play(path.c_str(), loop ? 1 : 0, volume_);
}

void WebAudio::stopMusic(bool release) {
    zoppel_audio_music_stop(release ? 1 : 0);
}

void WebAudio::pauseMusic() {
    zoppel_audio_music_pause(1);
}

void WebAudio::resumeMusic() {
    zoppel_audio_music_pause(0);
}

bool WebAudio::isMusicPlaying() const {
    return zoppel_audio_music_playing() != 0;
}

void WebAudio::setMusicVolume(float volume) {
    // The negated test also sends NaN to 0; 1.5 becomes 1.
    volume_ = !(volume > 0.0f) ? 0.0f : std::min(volume, 1.0f);
    zoppel_audio_music_volume(volume_);
}

float WebAudio::musicVolume() const {
    return volume_;
}

void WebAudio::preloadEffect(const std::string& path) {
    zoppel_audio_load(path.c_str());
}

int WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // A pitch of 0 or less would stop the sound; the browser takes 1/16 to 16.
    const float rate = pitch > 0.0f ? clamped(pitch, 0.0625f, 16.0f) : 1.0f;
    const std::optional<float> voiceGain = bursts_.admit(path, clamped(gain, 0, 1), loop);
    // Without a gain from admit no new voice starts, and the caller gets the burst's id instead.
    if (!voiceGain) return bursts_.burstId(path);
    const int id = zoppel_audio_effect_play(path.c_str(), loop ? 1 : 0, rate, clamped(pan, -1, 1), *voiceGain);
    bursts_.played(path, id);
    return id;
}

void WebAudio::stopEffect(int id) {
    // An id of 0 must not get through: stopAllEffects passes 0 to stop everything.
    if (id > 0) zoppel_audio_effect_stop(id);
}

void WebAudio::stopAllEffects() {
    zoppel_audio_effect_stop(0);
}

void WebAudio::unloadEffect(const std::string& path) {
    zoppel_audio_unload(path.c_str());
}

// Can run twice, from WebHost::shutdown and then the destructor.
void WebAudio::end() {
    zoppel_audio_end();
    volume_ = 1.0f;
}

}  // namespace engine
