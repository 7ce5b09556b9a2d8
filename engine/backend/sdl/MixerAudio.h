#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

/// The desktop audio engine on SDL2_mixer. The device opens on first use; when
/// there is none the engine stays silent (one log line) and the game runs on.
/// Effects play at their recorded speed only: another pitch is logged once and
/// played at 1.0. Starts of one effect in one frame are folded (EffectBursts).
class MixerAudio : public AudioEngine {
public:
    MixerAudio();
    /// Ends the engine.
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// Opens the audio device now; false when there is none (then every call is silent).
    bool open();
    /// True while the device is open.
    bool isOpen() const;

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

    /// Effects loaded and kept (for tests).
    std::size_t loadedEffects() const;
    /// The music file loaded (empty when none).
    std::string loadedMusic() const;
    /// True while the effect with this id plays.
    bool isEffectPlaying(int id) const;
    /// Channels playing an effect now.
    int playingEffects() const;
    /// The samples an effect is mixed from (interleaved stereo, 16 bits, 44.1 kHz),
    /// as the mixer decoded them; empty when it cannot be loaded.
    std::vector<int16_t> effectSamples(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
