#pragma once

#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

/// The audio engine that plays nothing and records nothing: for long headless
/// runs (benchmarks, the automatic player) that must not keep a call list.
class SilentAudio : public AudioEngine {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic(bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}
    float musicVolume() const override { return 1.0f; }
    void preloadEffect(const std::string&) override {}
    int playEffect(const std::string&, bool, float, float, float) override { return -1; }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void unloadEffect(const std::string&) override {}
    void end() override {}
};

}  // namespace engine
