#pragma once

#include <cstdint>

namespace board {

/// The board's random generator: the game's 64-bit linear congruential
/// generator (state = state * 6364136223846793005 + 1442695040888963407,
/// modulo 2^64; a draw is the state's top 31 bits), kept in the model so that
/// a copy of the model draws on independently. Its state can be read and set.
class BoardRandom {
public:
    explicit BoardRandom(uint64_t state = 0) : state_(state) {}

    uint64_t state() const { return state_; }
    void setState(uint64_t state) { state_ = state; }

    /// The next raw value, 0 to 2^31 - 1.
    int32_t next31() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int32_t>(state_ >> 33);
    }

    /// 0 when n is 0; otherwise the integer part of r * n in single precision,
    /// r uniform in [0, 1) from the top 24 bits of a draw (every such r is
    /// exact in single precision and below 1).
    int below(int n) {
        if (n == 0) return 0;
        const float r = static_cast<float>(next31() >> 7) * (1.0f / 16777216.0f);
        int result = static_cast<int>(r * static_cast<float>(n));
        if (n > 0 && result >= n) result = n - 1;
        if (n < 0 && result <= n) result = n + 1;
        return result;
    }

    /// True with a chance of p in 100 (a draw of 0 to 99 at most p).
    bool happened(int p) {
        if (p <= 0) return false;
        if (p >= 100) return true;
        return below(100) <= p;
    }

private:
    uint64_t state_;
};

}  // namespace board
