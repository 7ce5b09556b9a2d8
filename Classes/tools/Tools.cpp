#include "tools/Tools.h"

#include <algorithm>
#include <cmath>

namespace {

uint64_t generatorState = 0;

}  // namespace

void Tools::seedRandom(uint64_t seed) {
    generatorState = seed;
}

uint64_t Tools::randomState() {
    return generatorState;
}

int32_t Tools::nextRandom31() {
    generatorState = generatorState * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int32_t>(generatorState >> 33);
}

int Tools::getRandomInt(int n) {
    if (n == 0) return 0;
    // r = x / 2^31 with x cut to its top 24 bits first: every such r is exact
    // in single precision and below 1. Rounding the full 31-bit value instead
    // turns the top draws into exactly 1.0 and the answer into n itself.
    const float r = static_cast<float>(nextRandom31() >> 7) * (1.0f / 16777216.0f);
    const float product = r * static_cast<float>(n);
    int result = static_cast<int>(product);
    // The product is rounded to a float; for very large n it can reach n.
    if (n > 0 && result >= n) result = n - 1;
    if (n < 0 && result <= n) result = n + 1;
    return result;
}

bool Tools::isHappened(int p) {
    return isHappened(p, 100);
}

bool Tools::isHappened(int p, int base) {
    if (p <= 0) return false;
    if (p >= base) return true;
    return getRandomInt(base) <= p;
}

float Tools::getRad(float fromX, float fromY, float toX, float toY) {
    const double dx = static_cast<double>(toX) - fromX;
    const double dy = static_cast<double>(toY) - fromY;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double cosine = std::clamp(dx / d, -1.0, 1.0);
    const float a = static_cast<float>(std::acos(cosine));
    return toY < fromY ? -a : a;
}
