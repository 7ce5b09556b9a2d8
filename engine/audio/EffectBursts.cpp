/*
 * Counts the starts of each effect path within one frame and turns the count into a gain. The
 * table is emptied lazily, when a call finds that the clock has moved on.
 */
#include "engine/audio/EffectBursts.h"

#include <utility>

#include "engine/core/Director.h"

namespace engine {

EffectBursts::EffectBursts(std::function<uint64_t()> frameClock) : clock_(std::move(frameClock)) {
    if (!clock_) clock_ = [] { return Director::instance().frameCount(); };
    frame_ = clock_();
}

void EffectBursts::turnFrame() {
    const uint64_t now = clock_();
    if (now == frame_) return;
    // Only this frame's bursts matter: the table never holds more than the
    // effects of one frame.
    bursts_.clear();
    frame_ = now;
}

std::optional<float> EffectBursts::admit(const std::string& path, float gain, bool loop) {
    if (loop) {
        ++sounded_;
        return gain;
    }
    turnFrame();
    // Folded starts are counted too: at gain 0.8, four starts in one frame answer 0.8, 0.4, 0.2
    // and nothing.
    const int voice = bursts_[path].starts++;
    if (voice >= kVoices) {
        ++folded_;
        return std::nullopt;
    }
    ++sounded_;
    return gain * kVoiceShare[voice];
}

void EffectBursts::played(const std::string& path, int id) {
    turnFrame();
    auto found = bursts_.find(path);
    if (found != bursts_.end() && id > 0) found->second.id = id;
}

int EffectBursts::burstId(const std::string& path) const {
    // A const method cannot clear the table, so bursts left from an earlier frame are refused
    // here.
    if (clock_() != frame_) return -1;
    auto found = bursts_.find(path);
    return found == bursts_.end() ? -1 : found->second.id;
}

}  // namespace engine
