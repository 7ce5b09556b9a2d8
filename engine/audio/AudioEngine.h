#pragma once

#include <string>

namespace engine {

/// Plays one background music and short sound effects. Files are given as full
/// paths (see Files::fullPath); the decoder follows the file (mp3 and ogg).
/// One engine is current for the whole process: the backend installs its own,
/// and until it does the silent recording engine of the headless backend is used.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    /// The current engine (never null).
    static AudioEngine& current();
    /// Makes `engine` current (not owned; it must outlive its time as current).
    /// Null brings back the headless engine.
    static void setCurrent(AudioEngine* engine);

    // ---- background music ----
    /// Loads a music file so that playing it starts at once.
    virtual void preloadMusic(const std::string& path) = 0;
    /// Plays a music file from the start, for ever when `loop`, else once; the
    /// music playing before stops.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    /// Stops the music; with `release` its data is freed too.
    virtual void stopMusic(bool release) = 0;
    /// Holds the music where it is / goes on from there.
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// True while music plays (also while paused).
    virtual bool isMusicPlaying() const = 0;
    /// Music volume, 0 (silent) to 1 (full); values outside are clamped.
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    // ---- sound effects ----
    /// Loads an effect so that playing it starts at once.
    virtual void preloadEffect(const std::string& path) = 0;
    /// Plays an effect: `pitch` 1 is the recorded speed, `pan` -1 (left) to 1
    /// (right), `gain` 0 to 1, repeated for ever when `loop`. Answers an id for
    /// stopEffect (a positive number), or -1 when nothing can be played.
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    /// Stops one effect by the id playEffect answered (ids of ended effects are ignored).
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    /// Stops every play of an effect and frees its data.
    virtual void unloadEffect(const std::string& path) = 0;

    /// Stops everything and frees all sound data; the engine stays usable (a
    /// later call starts it again) and a second end does nothing more.
    virtual void end() = 0;
};

}  // namespace engine
