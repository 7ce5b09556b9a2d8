#include "engine/core/Random.h"

namespace engine {

SeededRandom& sharedRandom() {
    static SeededRandom generator(0);
    return generator;
}

}  // namespace engine
