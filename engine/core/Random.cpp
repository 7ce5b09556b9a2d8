#include "engine/core/Random.h"

namespace engine {

SeededRandom& sharedRandom() {
    // Never destroyed: the director's reset at process exit still reseeds it.
    static auto* generator = new SeededRandom(0);
    return *generator;
}

}  // namespace engine
