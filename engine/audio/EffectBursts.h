#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

/// Folds the starts of one effect that come in the same frame into one burst,
/// which every audio engine plays the same way: the first start sounds at its
/// gain, the next two add quieter voices (a half and a quarter of the first),
/// and any more in that frame add nothing. A big move that starts one sound
/// forty times in a frame is then one sound a little louder, not forty copies
/// summed past full scale. Loops are never folded: each is stopped by its own id.
class EffectBursts {
public:
    /// Voices one burst may add, and the share of the first start's gain each has.
    static constexpr int kVoices = 3;
    static constexpr float kVoiceShare[kVoices] = {1.0f, 0.5f, 0.25f};

    /// Frames as `frameClock` counts them; without one, the director's frames.
    explicit EffectBursts(std::function<uint64_t()> frameClock = {});

    /// The gain a start of `path` at `gain` sounds at now; nothing when it adds
    /// nothing to the burst of its frame (the engine plays nothing then, and
    /// answers burstId).
    std::optional<float> admit(const std::string& path, float gain, bool loop);
    /// Tells the id the engine gave the voice admit let through.
    void played(const std::string& path, int id);
    /// The id of the newest voice of this frame's burst of `path`, -1 when none.
    int burstId(const std::string& path) const;
    /// Starts that sounded and starts that were folded away, since construction.
    uint64_t sounded() const { return sounded_; }
    uint64_t folded() const { return folded_; }

private:
    struct Burst {
        int starts = 0;
        int id = -1;
    };
    void turnFrame();

    std::function<uint64_t()> clock_;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Burst> bursts_;  // this frame's, by path
    uint64_t sounded_ = 0;
    uint64_t folded_ = 0;
};

}  // namespace engine
