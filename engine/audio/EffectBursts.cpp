#include "engine/audio/EffectBursts.h"

#include <utility>

#include "engine/core/Director.h"

namespace engine {

EffectBursts::EffectBursts(std::function<uint64_t()> frameClock) : clock_(std::move(frameClock)) {
    if (!clock_) clock_ = [] { return Director::instance().frameCount(); };
    frame_ = clock_();
}

float EffectBursts::admit(const std::string& path, float gain, bool loop) {
    if (loop) {
        ++sounded_;
        return gain;
    }
    const uint64_t now = clock_();
    if (now != frame_) {
        // Only this frame's bursts matter: the table never holds more than the
        // effects of one frame.
        startsThisFrame_.clear();
        frame_ = now;
    }
    int& starts = startsThisFrame_[path];
    const int voice = starts++;
    if (voice >= kVoices) {
        ++folded_;
        return 0.0f;
    }
    ++sounded_;
    return gain * kVoiceShare[voice];
}

}  // namespace engine
