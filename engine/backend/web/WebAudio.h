#pragma once

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/EffectBursts.h"

namespace engine {

/// The browser's audio engine on Web Audio. The browser decodes the files
/// itself (mp3 and ogg), in the background: a sound asked for before its
/// file is decoded plays once it is, unless it has gone stale by then (an
/// effect more than half a second late is dropped; music starts late).
/// Browsers start sound only after the player's first tap or key, so the
/// audio context is resumed then; effects asked for before it are dropped,
/// the music waits. A file that cannot be decoded is logged once and stays
/// silent; without Web Audio every call is silent (one log line). Starts of
/// one effect in one frame are folded (EffectBursts).
class WebAudio : public AudioEngine {
public:
    WebAudio() = default;
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override;

    void preloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void end() override;

private:
    float volume_ = 1.0f;
    EffectBursts bursts_;
};

}  // namespace engine
