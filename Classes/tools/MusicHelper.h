#pragma once

#include <string>
#include <vector>

/// The sound singleton: one looping background music, short sound effects, and
/// the two switches for music and effects (not saved: every start of the app
/// begins with both on).
class MusicHelper {
public:
    static MusicHelper* shared();
    /// Deletes the singleton (the next `shared()` makes a fresh one).
    static void purgeShared();

    virtual ~MusicHelper();

    virtual bool getm_bPlayMusic() const { return m_bPlayMusic; }
    virtual void setm_bPlayMusic(bool on) { m_bPlayMusic = on; }
    virtual bool getm_bPlayEffect() const { return m_bPlayEffect; }
    virtual void setm_bPlayEffect(bool on) { m_bPlayEffect = on; }

    /// Plays an effect by its resource name; -1 (and silence) while effects are off.
    int playEffect(const char* path, bool loop = false);
    /// Starts a music anew, audible only while music is on.
    void playMusic(const char* path, bool loop);
    /// Music keeps running silently / becomes audible again.
    void pauseMusic();
    void resumeMusic();
    /// Preloads every common effect in list order.
    void loadCOMMONEffect();

    bool m_bPlayMusic = true;
    bool m_bPlayEffect = true;
    std::vector<std::string> commonEffects;

private:
    MusicHelper();
};
