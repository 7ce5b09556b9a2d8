#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/EffectBursts.h"

using engine::EffectBursts;

namespace {

/// Bursts counted on a frame number the test moves itself.
struct Fixture {
    uint64_t frame = 100;
    EffectBursts bursts{[this] { return frame; }};
};

}  // namespace

TEST(EffectBursts, ManyStartsOfOneEffectInAFrameAreOneBurstOfAtMostThreeQuieterVoices) {
    Fixture f;
    std::vector<std::optional<float>> gains;
    for (int i = 0; i < 43; ++i) gains.push_back(f.bursts.admit("land2.ogg", 0.8f, false));
    ASSERT_TRUE(gains[0] && gains[1] && gains[2]);
    EXPECT_FLOAT_EQ(*gains[0], 0.8f);
    EXPECT_FLOAT_EQ(*gains[1], 0.4f);
    EXPECT_FLOAT_EQ(*gains[2], 0.2f);
    for (size_t i = 3; i < gains.size(); ++i) EXPECT_FALSE(gains[i]) << "start " << i;
    float sum = 0;
    for (const auto& g : gains) sum += g.value_or(0.0f);
    EXPECT_LT(sum, 2 * 0.8f) << "the burst stays under two of the effect summed";
    EXPECT_EQ(f.bursts.sounded(), 3u);
    EXPECT_EQ(f.bursts.folded(), 40u);
}

TEST(EffectBursts, EachEffectAndEachFrameHasItsOwnBurstAndLoopsAreNeverFolded) {
    Fixture f;
    for (int i = 0; i < 5; ++i) f.bursts.admit("gettask.ogg", 1.0f, false);
    // Another effect in the same frame starts a burst of its own.
    EXPECT_EQ(f.bursts.admit("zop_pel.mp3", 1.0f, false), std::optional<float>(1.0f));
    // Loops sound at their gain however many start.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.bursts.admit("gettask.ogg", 0.5f, true), std::optional<float>(0.5f));
    // The next frame, the same effect sounds in full again.
    f.frame += 1;
    EXPECT_EQ(f.bursts.admit("gettask.ogg", 1.0f, false), std::optional<float>(1.0f));
    EXPECT_EQ(f.bursts.admit("gettask.ogg", 1.0f, false), std::optional<float>(0.5f));
}

TEST(EffectBursts, AFoldedStartAnswersTheIdOfItsBurstsNewestVoice) {
    Fixture f;
    EXPECT_EQ(f.bursts.burstId("a.ogg"), -1);
    for (int id = 7; id < 10; ++id) {
        ASSERT_TRUE(f.bursts.admit("a.ogg", 1.0f, false));
        f.bursts.played("a.ogg", id);
    }
    EXPECT_FALSE(f.bursts.admit("a.ogg", 1.0f, false));
    EXPECT_EQ(f.bursts.burstId("a.ogg"), 9);
    EXPECT_EQ(f.bursts.burstId("b.ogg"), -1);
    // A voice the engine could not play (-1) leaves the burst's id as it was.
    f.frame += 1;
    ASSERT_TRUE(f.bursts.admit("a.ogg", 1.0f, false));
    f.bursts.played("a.ogg", -1);
    EXPECT_EQ(f.bursts.burstId("a.ogg"), -1) << "a new frame's burst knows no voice of the last";
}
