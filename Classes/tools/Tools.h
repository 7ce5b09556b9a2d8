#pragma once

#include <cstdint>

/// Random numbers and angles for the board and the screens.
///
/// Every random draw of the game comes from one generator so that a run can
/// be replayed from its seed: a 64-bit linear congruential generator
/// (state = state * 6364136223846793005 + 1442695040888963407, modulo 2^64)
/// whose top 31 bits are the drawn value. The state starts at the seed given
/// to `seedRandom` (0 until a seed is given).
class Tools {
public:
    /// Restarts the generator at `seed`: the same seed gives the same sequence.
    static void seedRandom(uint64_t seed);
    /// The generator's state: what `seedRandom` would restart it at to draw the same sequence.
    static uint64_t randomState();
    /// The next raw value of the generator, 0 to 2^31 - 1.
    static int32_t nextRandom31();

    /// 0 when n is 0; otherwise the integer part (toward zero) of r * n in single
    /// precision, r uniform in [0, 1). For n > 0 the answer is 0 to n - 1.
    static int getRandomInt(int n);
    /// `isHappened(p, 100)`.
    static bool isHappened(int p);
    /// False when p <= 0, true when p >= base, otherwise `getRandomInt(base) <= p`.
    static bool isHappened(int p, int base);

    /// Angle in radians (-pi to pi) of the vector from (fromX, fromY) to (toX, toY),
    /// measured from the positive x axis. The two points must differ.
    static float getRad(float fromX, float fromY, float toX, float toY);
    /// The same for any point type with `x` and `y` members.
    template <class Point>
    static float getRad(const Point& from, const Point& to) {
        return getRad(from.x, from.y, to.x, to.y);
    }
};
