/*
 * Checks an audio engine that makes no sound but records its calls and keeps the state that
 * playback would have. Tests drive it through the playback methods, then compare the recorded
 * calls or query the music, volume, effects and loaded files. The record and the state are
 * separate: calls can be cleared or dropped without changing what counts as playing. Apart from
 * the engine installed as current, each test works on its own local instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Log.h"

using engine::AudioEngine;
using engine::HeadlessAudio;

TEST(AudioEngineCurrent, DefaultsToTheHeadlessEngineAndCanBeReplaced) {
    AudioEngine& fallback = AudioEngine::current();
    EXPECT_NE(dynamic_cast<HeadlessAudio*>(&fallback), nullptr);

    HeadlessAudio mine;
    AudioEngine::setCurrent(&mine);
    EXPECT_EQ(&AudioEngine::current(), &mine);
    AudioEngine::current().playMusic("/res/a.mp3", true);
    ASSERT_EQ(mine.calls().size(), 1u);

    // Null brings back the same fallback object as before. Since mine is a local, it has to be
    // withdrawn before it goes out of scope.
    AudioEngine::setCurrent(nullptr);
    EXPECT_EQ(&AudioEngine::current(), &fallback);
}

TEST(HeadlessAudio, RecordsEveryCallInOrderWithItsArguments) {
    HeadlessAudio audio;
    audio.stopMusic(true);
    audio.preloadMusic("/res/soundpop/bgbird3.mp3");
    audio.playMusic("/res/soundpop/bgbird3.mp3", true);
    audio.setMusicVolume(0.0f);
    audio.preloadEffect("/res/soundpop/click.mp3");
    // The returned id is 1 and is passed to stopEffect below, which ties the recorded result to
    // the later stop.
    const int id = audio.playEffect("/res/soundpop/click.mp3", false, 1.0f, 0.0f, 1.0f);
    audio.playEffect("/res/soundpop/hover.ogg", true, 1.5f, -0.25f, 0.5f);
    audio.stopEffect(id);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopAllEffects();
    audio.unloadEffect("/res/soundpop/click.mp3");
    audio.end();

    // Flags are written as 0 or 1, numbers without trailing zeros, and a playEffect line ends with
    // the id it returned.
    const std::vector<std::string> expected = {
        "stopMusic release=1",
        "preloadMusic \"/res/soundpop/bgbird3.mp3\"",
        "playMusic \"/res/soundpop/bgbird3.mp3\" loop=1",
        "setMusicVolume 0",
        "preloadEffect \"/res/soundpop/click.mp3\"",
        "playEffect \"/res/soundpop/click.mp3\" loop=0 pitch=1 pan=0 gain=1 -> 1",
        "playEffect \"/res/soundpop/hover.ogg\" loop=1 pitch=1.5 pan=-0.25 gain=0.5 -> 2",
        "stopEffect 1",
        "pauseMusic",
        "resumeMusic",
        "stopAllEffects",
        "unloadEffect \"/res/soundpop/click.mp3\"",
        "end",
    };
    EXPECT_EQ(audio.callLines(), expected);
    // Index 6 is the seventh call, the second playEffect, so the structured fields are checked
    // against the same entry as its text line.
    EXPECT_EQ(audio.calls()[6].method, "playEffect");
    EXPECT_EQ(audio.calls()[6].file, "/res/soundpop/hover.ogg");
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

TEST(HeadlessAudio, KeepsTheMusicStateARealEngineWouldHave) {
    HeadlessAudio audio;
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);

    audio.pauseMusic();  // nothing playing: nothing to pause
    EXPECT_FALSE(audio.isMusicPaused());

    audio.playMusic("/m/a.mp3", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_FALSE(audio.isMusicLooping());
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    // Paused music still counts as playing; only the paused flag tells the two states apart.
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.playMusic("/m/b.ogg", true);  // a new music starts unpaused
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_EQ(audio.music(), "/m/b.ogg");
    EXPECT_TRUE(audio.isMusicLooping());

    audio.stopMusic(false);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Stopping without release keeps the file name, and a later stop with release clears it even
    // though nothing is playing by then.
    EXPECT_EQ(audio.music(), "/m/b.ogg");
    audio.stopMusic(true);
    EXPECT_EQ(audio.music(), "");
}

TEST(HeadlessAudio, MusicVolumeIsClampedToZeroToOne) {
    struct Case {
        float asked, kept;
    };
    // NaN compares false with everything, so a clamp made of plain comparisons could let it
    // through; here it must become 0.
    const Case cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
    for (const Case& c : cases) {
        // A new engine starts at volume 1, so no case can pass on a value kept from the previous
        // one.
        HeadlessAudio audio;
        audio.setMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.musicVolume(), c.kept) << "asked " << c.asked;
    }
}

TEST(HeadlessAudio, EffectIdsAreDistinctAndOnlyLoopsKeepPlaying) {
    HeadlessAudio audio;
    const int a = audio.playEffect("/e/a.ogg", false, 1, 0, 1);
    // The next two plays loop the same file, yet each gets its own id, so one can be stopped while
    // the other goes on.
    const int b = audio.playEffect("/e/b.ogg", true, 1, 0, 1);
    const int c = audio.playEffect("/e/b.ogg", true, 1, 0, 1);
    const int d = audio.playEffect("/e/c.ogg", true, 1, 0, 1);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(audio.playingEffects(), (std::vector<int>{b, c, d}));
    // Playing an effect also loads its file, without a preload call, and the file stays loaded
    // although the one-shot is not listed as playing.
    EXPECT_EQ(audio.loadedEffects().count("/e/a.ogg"), 1u);

    audio.stopEffect(a);  // a one-shot that has ended: nothing else stops
    // An id that was never handed out is ignored.
    audio.stopEffect(9999);
    EXPECT_EQ(audio.playingEffects(), (std::vector<int>{b, c, d}));
    audio.stopEffect(c);
    EXPECT_EQ(audio.playingEffects(), (std::vector<int>{b, d}));
    audio.unloadEffect("/e/b.ogg");  // stops every play of that file
    EXPECT_EQ(audio.playingEffects(), (std::vector<int>{d}));
    EXPECT_EQ(audio.loadedEffects().count("/e/b.ogg"), 0u);
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
}

TEST(HeadlessAudio, AMissingFileIsLoggedAndPlaysNothing) {
    engine::LogCapture capture;
    HeadlessAudio audio;
    EXPECT_EQ(audio.playEffect("", false, 1, 0, 1), -1);
    audio.playMusic("", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(capture.contains("playEffect without a file"));
    EXPECT_TRUE(capture.contains("playMusic without a file"));
    // The refused call is still recorded, with the file left out and -1 as its result.
    EXPECT_EQ(audio.callLines()[0], "playEffect loop=0 pitch=1 pan=0 gain=1 -> -1");
}

TEST(HeadlessAudio, EndStopsAndFreesEverythingAndMayBeRepeated) {
    HeadlessAudio audio;
    audio.playMusic("/m/a.mp3", true);
    audio.setMusicVolume(0.25f);
    audio.playEffect("/e/a.ogg", true, 1, 0, 1);
    audio.end();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.music(), "");
    EXPECT_TRUE(audio.loadedEffects().empty());
    EXPECT_TRUE(audio.playingEffects().empty());
    // Ending also resets the volume, from 0.25 to the initial 1.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    audio.end();
    EXPECT_EQ(audio.callLines().back(), "end");
    // Still usable afterwards.
    EXPECT_GT(audio.playEffect("/e/a.ogg", false, 1, 0, 1), 0);
}

TEST(HeadlessAudio, ACallLimitKeepsTheNewestCallsAndCountsTheRest) {
    HeadlessAudio audio;
    audio.playMusic("/m/a.mp3", true);
    audio.playMusic("/m/b.mp3", true);
    // Two calls are under the limit of 3, so nothing is dropped yet.
    audio.setCallLimit(3);  // applies to what is there already
    EXPECT_EQ(audio.calls().size(), 2u);
    for (int i = 0; i < 10; ++i) audio.stopEffect(i);
    ASSERT_EQ(audio.calls().size(), 3u);
    // Two music calls and ten stops make 12; three are kept, so 9 are dropped and the survivors
    // are the stops for 7, 8 and 9.
    EXPECT_EQ(audio.droppedCalls(), 9u);
    EXPECT_EQ(audio.callLines().front(), "stopEffect 7");
    EXPECT_EQ(audio.callLines().back(), "stopEffect 9");
    EXPECT_EQ(audio.music(), "/m/b.mp3");  // the state is kept whatever is dropped
    audio.clearCalls();
    // Clearing the record resets the dropped count as well.
    EXPECT_EQ(audio.droppedCalls(), 0u);
}
