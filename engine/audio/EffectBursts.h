#pragma once

#include <cstdint>
#include <functional>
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

    /// The gain a start of `path` at `gain` sounds at now: 0 when it adds
    /// nothing to the burst of its frame (the engine plays nothing then).
    float admit(const std::string& path, float gain, bool loop);
    /// Starts that sounded and starts that were folded away, since construction.
    uint64_t sounded() const { return sounded_; }
    uint64_t folded() const { return folded_; }

private:
    std::function<uint64_t()> clock_;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, int> startsThisFrame_;  // by path, cleared when the frame changes
    uint64_t sounded_ = 0;
    uint64_t folded_ = 0;
};

}  // namespace engine
