// Fuzz target: a particle file (".plist" XML), read and then run as a particle
// system for a few steps. The file is read on a thread with a small stack, so
// that a reader descending past the nesting bound crashes on a short input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "support/SmallStack.h"

namespace {
constexpr size_t kReaderStack = 256 * 1024;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Stage& stage = fuzz::stage();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::ParticleConfig> config;
    if (!test::runOnSmallStack([&] { config = engine::parseParticleFile(text, "fuzz.plist"); }, kReaderStack))
        std::abort();
    if (!config) return 0;
    engine::RefPtr<engine::ParticleSystem> system(engine::ParticleSystem::create(*config));
    if (system) {
        stage.scene->addChild(system.get());
        for (int i = 0; i < 5; ++i) system->update(0.1f);
        system->removeFromParent();
    }
    stage.frames(1);
    return 0;
}
