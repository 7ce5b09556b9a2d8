#include "engine/audio/AudioEngine.h"

#include "engine/audio/HeadlessAudio.h"

namespace engine {
namespace {

AudioEngine*& installed() {
    static AudioEngine* engine = nullptr;
    return engine;
}

AudioEngine& fallback() {
    // Never destroyed: objects torn down at exit may still ask for the engine.
    static auto* engine = new HeadlessAudio();
    return *engine;
}

}  // namespace

AudioEngine& AudioEngine::current() {
    AudioEngine* engine = installed();
    return engine ? *engine : fallback();
}

void AudioEngine::setCurrent(AudioEngine* engine) {
    installed() = engine;
}

}  // namespace engine
