// What the player hears on the loudest move there is: two touching colour
// tools that clear the whole board. The effects the game starts are recorded
// frame by frame, folded as every audio engine folds them (EffectBursts), and
// mixed from the samples the desktop mixer decodes, as it mixes them: the mix
// must stay under full scale. Without the folding, the same move sums dozens
// of one sound started in one frame and clips.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LookRunner.h"
#include "Runner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/EffectBursts.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/backend/sdl/MixerAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

/// An effect started: the frame, the file and the gain asked for.
struct Start {
    uint64_t frame;
    std::string path;
    float gain;
    bool loop;
};

/// The runner's recording engine that also notes the frame of each start.
class StartRecorder : public HeadlessAudio {
public:
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        starts.push_back({Director::instance().frameCount(), path, gain, loop});
        return HeadlessAudio::playEffect(path, loop, pitch, pan, gain);
    }
    std::vector<Start> starts;
};

constexpr int kRate = 44100;
constexpr int kSamplesPerFrame = kRate / 60;  // stereo sample pairs in one 1/60 s frame

/// The peak of the mix of `voices` (start, gain as the mixer's volume steps
/// of 1/128), as a fraction of full scale; loops play one pass.
/// With `music`, the music is mixed under them from sample pair `musicAt` on
/// (at full volume, as the game plays it).
double mixPeak(const std::vector<std::pair<Start, float>>& voices, MixerAudio& mixer,
               const std::vector<int16_t>* music = nullptr, size_t musicAt = 0) {
    std::map<std::string, std::vector<int16_t>> samples;
    const uint64_t first = voices.empty() ? 0 : voices.front().first.frame;
    std::vector<int64_t> mix;
    for (const auto& [start, gain] : voices) {
        auto found = samples.find(start.path);
        if (found == samples.end()) found = samples.emplace(start.path, mixer.effectSamples(start.path)).first;
        const std::vector<int16_t>& s = found->second;
        EXPECT_FALSE(s.empty()) << start.path;
        const int volume = static_cast<int>(std::lround(std::min(1.0f, gain) * 128));
        const size_t at = static_cast<size_t>(start.frame - first) * kSamplesPerFrame * 2;
        if (mix.size() < at + s.size()) mix.resize(at + s.size(), 0);
        for (size_t i = 0; i < s.size(); ++i) mix[at + i] += int64_t{s[i]} * volume / 128;
    }
    if (music) {
        for (size_t i = 0; i < mix.size(); ++i) mix[i] += (*music)[(musicAt * 2 + i) % music->size()];
    }
    int64_t peak = 0;
    for (int64_t v : mix) peak = std::max(peak, v < 0 ? -v : v);
    return static_cast<double>(peak) / 32768.0;
}

double dbfs(double peak) {
    return 20 * std::log10(std::max(peak, 1e-9));
}

}  // namespace

TEST(Loudness, TheFullBoardClearMixesUnderFullScaleOnceLikeStartsAreFolded) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
    setLogSink([](const std::string&) {});
    test::TempDir data;
    auto runner =
        test::startLookRunner(std::string(ZOPPEL_TEST_DIR) + "/look/levels/clearall", data.path(), 5);
    const auto run = [&](const std::string& line) { test::runLine(*runner, line); };
    run("frames 1");
    run("level 0");
    run("ready");
    StartRecorder recorder;
    AudioEngine::setCurrent(&recorder);
    run("tapcell 4 4");
    run("settle");
    run("wait 2");  // the goal pictures still landing after the win
    AudioEngine::setCurrent(nullptr);
    runner.reset();
    setLogSink({});

    // The move starts dozens of effect sounds, several of one in a frame (the
    // goal pictures land a frame or two apart, a few at a time).
    std::map<std::pair<uint64_t, std::string>, int> perFrame;
    for (const Start& s : recorder.starts) ++perFrame[{s.frame, s.path}];
    int most = 0;
    for (const auto& [key, n] : perFrame) most = std::max(most, n);
    EXPECT_GT(recorder.starts.size(), 60u) << "the move is the loud one it is meant to be";
    EXPECT_GT(most, 2) << "and starts one sound several times in a frame";

    // Every start as asked, and the starts as the engines fold them.
    std::vector<std::pair<Start, float>> asked, folded;
    uint64_t frame = 0;
    EffectBursts bursts([&frame] { return frame; });
    for (const Start& s : recorder.starts) {
        asked.emplace_back(s, s.gain);
        frame = s.frame;
        if (const auto gain = bursts.admit(s.path, s.gain, s.loop)) folded.emplace_back(s, *gain);
    }
    MixerAudio mixer;
    ASSERT_TRUE(mixer.open());
    const double loud = mixPeak(asked, mixer), soft = mixPeak(folded, mixer);
    // Over the music, wherever in it the move falls (every half second of it).
    const std::vector<int16_t> music =
        mixer.effectSamples(Files::instance().fullPath("soundpop/bgbird3.mp3"));
    ASSERT_FALSE(music.empty());
    double withMusic = 0;
    for (size_t at = 0; at < music.size() / 2; at += kRate / 2) {
        withMusic = std::max(withMusic, mixPeak(folded, mixer, &music, at));
    }
    std::printf(
        "full-board clear: %zu effect starts, at most %d of one in a frame; peak %.1f dBFS as asked, "
        "%.1f dBFS folded to %zu voices, %.1f dBFS at most over the music\n",
        asked.size(), most, dbfs(loud), dbfs(soft), folded.size(), dbfs(withMusic));
    EXPECT_GT(loud, 1.0) << "summed as asked, the move clips";
    EXPECT_LT(dbfs(soft), -1.0) << "folded, it stays a decibel under full scale";
    EXPECT_LT(withMusic, 1.0) << "and under full scale over the music";
    Files::instance().clearSearchPaths();
}
