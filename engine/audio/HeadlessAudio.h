#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

/// One call made to an audio engine: the method's name, the file it named
/// (empty when none) and its other arguments, as text.
struct AudioCall {
    std::string method;
    std::string file;
    std::vector<std::string> arguments;

    /// One line: `method "file" arg arg`, e.g. `playEffect "a.mp3" loop=0 pitch=1 pan=0 gain=1 -> 3`.
    std::string text() const;
};

/// The audio engine without sound: it plays nothing, keeps the state a real
/// engine would have (what music plays, volume, loaded effects) and records
/// every call in order, for tests and for dumps of headless runs.
class HeadlessAudio : public AudioEngine {
public:
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return volume_; }

    void preloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void end() override;

    /// Every call since construction (or the last clearCalls), in order; with a
    /// limit set, only the newest `limit` of them. A deque, so that dropping
    /// the oldest call costs the same however many are kept.
    const std::deque<AudioCall>& calls() const { return calls_; }
    /// The calls as lines of `AudioCall::text`.
    std::vector<std::string> callLines() const;
    void clearCalls() {
        calls_.clear();
        dropped_ = 0;
    }
    /// Keeps at most `limit` calls, dropping the oldest (0: keep all, the default).
    /// A long run then records in bounded memory.
    void setCallLimit(size_t limit);
    /// Calls dropped by the limit since the last clearCalls.
    size_t droppedCalls() const { return dropped_; }

    /// The music file last played (empty when none or after a release).
    const std::string& music() const { return music_; }
    bool isMusicPaused() const { return musicPaused_; }
    bool isMusicLooping() const { return musicLoop_; }
    /// Effects loaded (by preload or play) and not unloaded.
    const std::set<std::string>& loadedEffects() const { return loaded_; }
    /// Ids of looping effects still playing (one-shot effects end at once).
    std::vector<int> playingEffects() const;

private:
    void record(const char* method, const std::string& file, std::vector<std::string> arguments = {});
    void trim();

    std::deque<AudioCall> calls_;
    size_t limit_ = 0;
    size_t dropped_ = 0;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool musicLoop_ = false;
    float volume_ = 1.0f;
    std::set<std::string> loaded_;
    std::map<int, std::string> looping_;
    int nextId_ = 1;
};

}  // namespace engine
