#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/MixerAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::MixerAudio;

namespace {

const std::string kFixtures = std::string(ZOPPEL_TEST_DIR) + "/fixtures/desktop/";
const std::string kMp3 = kFixtures + "beep.mp3";
const std::string kOgg = kFixtures + "beep.ogg";
// Four seconds of a quiet tone (sox -n -r 44100 -c 1 tone-4s.ogg synth 4 sine 440 vol 0.1):
// still playing when a test looks at the channels, however slow the machine.
const std::string kLong = kFixtures + "tone-4s.ogg";

/// Selects SDL's audio driver for the scope (the dummy one plays into nothing).
class AudioDriver {
public:
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    // Goes back to the dummy driver, not to the value from before the scope, so later tests stay
    // silent too.
    ~AudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

}  // namespace

TEST(MixerAudio, PlaysMp3AndOggMusicAndEffects) {
    AudioDriver dummy("dummy");
    MixerAudio audio;
    ASSERT_TRUE(audio.open());
    LogCapture capture;
    for (const std::string& file : {kMp3, kOgg}) {
        SCOPED_TRACE(file);
        // Passing true also unloads the file, so the second round starts with no music loaded.
        audio.stopMusic(true);
        audio.preloadMusic(file);
        EXPECT_EQ(audio.loadedMusic(), file);
        audio.playMusic(file, true);
        EXPECT_TRUE(audio.isMusicPlaying());
        audio.pauseMusic();
        EXPECT_TRUE(audio.isMusicPlaying()) << "paused music still counts as playing";
        audio.resumeMusic();
    }
    audio.setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
    // Values above the range are clamped: 7 is stored as 1.
    audio.setMusicVolume(7.0f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.loadedMusic(), "");

    // Loads the file on demand, with no preload. The result is a positive id for this one play, or
    // -1 on failure.
    const int left = audio.playEffect(kMp3, true, 1.0f, -0.5f, 0.8f);
    const int right = audio.playEffect(kOgg, true, 1.0f, 0.5f, 1.0f);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_NE(left, right);
    EXPECT_EQ(audio.loadedEffects(), 2u);
    EXPECT_TRUE(audio.isEffectPlaying(left));
    EXPECT_TRUE(audio.isEffectPlaying(right));
    audio.stopEffect(left);
    EXPECT_FALSE(audio.isEffectPlaying(left));
    EXPECT_TRUE(audio.isEffectPlaying(right));
    audio.stopEffect(left);    // again: nothing happens
    audio.unloadEffect(kOgg);  // stops its plays first
    EXPECT_FALSE(audio.isEffectPlaying(right));
    // The MP3 is still loaded although its play was stopped: stopping an effect does not unload
    // it.
    EXPECT_EQ(audio.loadedEffects(), 1u);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();

    audio.end();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(audio.loadedEffects(), 0u);
    audio.end();  // a second end does nothing more
    // Usable again afterwards.
    EXPECT_GT(audio.playEffect(kOgg, false, 1.0f, 0.0f, 1.0f), 0);
    // Playing an effect reopened the device without a call to open().
    EXPECT_TRUE(audio.isOpen());
}

TEST(MixerAudio, OnlyPitchOneIsPlayedAndOtherPitchesAreLoggedOnce) {
    AudioDriver dummy("dummy");
    MixerAudio audio;
    ASSERT_TRUE(audio.open());
    LogCapture capture;
    EXPECT_GT(audio.playEffect(kOgg, false, 1.5f, 0.0f, 1.0f), 0) << "played anyway, at pitch 1";
    EXPECT_GT(audio.playEffect(kOgg, false, 0.5f, 0.0f, 1.0f), 0);
    // Two different unsupported pitches give one line, which names the first.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("pitch 1.5 is not supported"));
}

TEST(MixerAudio, AMissingFileIsLoggedByNameAndPlaysNothing) {
    AudioDriver dummy("dummy");
    MixerAudio audio;
    LogCapture capture;
    EXPECT_EQ(audio.playEffect(kFixtures + "no-such.ogg", false, 1, 0, 1), -1);
    audio.playMusic(kFixtures + "no-such.mp3", true);
    // Music has no id to check, so the failure shows in the playing state.
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(capture.contains("no-such.ogg"));
    EXPECT_TRUE(capture.contains("no-such.mp3"));
}

TEST(MixerAudio, WithoutAnAudioDeviceEverythingIsSilentAfterOneLogLine) {
    AudioDriver none("no-such-driver");
    // Starts before the mixer opens, because the one expected line comes from the failed open.
    LogCapture capture;
    MixerAudio audio;
    EXPECT_FALSE(audio.open());
    audio.preloadMusic(kMp3);
    audio.playMusic(kMp3, true);
    audio.setMusicVolume(0.0f);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.preloadEffect(kOgg);
    EXPECT_EQ(audio.playEffect(kOgg, false, 1, 0, 1), -1);
    audio.stopAllEffects();
    audio.end();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f) << "the volume is kept for when sound comes back";
    // None of the calls after the failed open adds a line of its own.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("no audio device"));
}

TEST(MixerAudio, ManyStartsOfOneEffectInOneFrameTakeAtMostThreeChannels) {
    AudioDriver dummy("dummy");
    MixerAudio audio;
    ASSERT_TRUE(audio.open());
    // A big move starts one sound forty-odd times in a frame (the director's
    // frame does not move here): three voices sound, the rest answer the id of
    // the newest of them, and other effects keep the channels they need.
    std::vector<int> ids;
    for (int i = 0; i < 43; ++i) ids.push_back(audio.playEffect(kLong, false, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(audio.playingEffects(), 3);
    EXPECT_GT(ids[2], ids[1]);
    for (size_t i = 3; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[2]) << "start " << i;
    const int other = audio.playEffect(kMp3, true, 1.0f, 0.0f, 1.0f);
    EXPECT_GT(other, ids[2]);
    EXPECT_EQ(audio.playingEffects(), 4);
    // Stopping the burst's id stops its newest voice, as the caller's own would.
    audio.stopEffect(ids.back());
    EXPECT_FALSE(audio.isEffectPlaying(ids.back()));
    EXPECT_EQ(audio.playingEffects(), 3);
    // The next frame of the director's clock starts a burst of its own.
    engine::Director::instance().advanceFrames(1);
    const int next = audio.playEffect(kLong, false, 1.0f, 0.0f, 1.0f);
    EXPECT_GT(next, other);
    EXPECT_EQ(audio.playingEffects(), 4);
}
