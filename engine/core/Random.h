#pragma once

#include <cstdint>

namespace engine {

/// A source of random numbers for the engine's visual effects. Effects take one
/// by injection, so tests and replays can hand in a seeded generator and get
/// the same result every run. (The game's rules draw from their own generator.)
class RandomGenerator {
public:
    virtual ~RandomGenerator() = default;

    /// The next 32 random bits.
    virtual uint32_t nextBits() = 0;

    /// Uniform in [0, 1): the top 24 bits of `nextBits()` over 2^24.
    float uniform() { return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [-1, 1).
    float symmetric() { return uniform() * 2.0f - 1.0f; }
};

/// A small seedable generator (SplitMix64): the state advances by a fixed odd
/// constant and each output is a mix of the new state. The same seed gives the
/// same sequence on every platform.
class SeededRandom final : public RandomGenerator {
public:
    /// A generator started at `seed`.
    explicit SeededRandom(uint64_t seed = 0) : state_(seed) {}
    /// Restarts the sequence at `seed`.
    void reseed(uint64_t seed) { state_ = seed; }
    /// The next 64 random bits.
    uint64_t next64() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// The top 32 bits of `next64()`.
    uint32_t nextBits() override { return static_cast<uint32_t>(next64() >> 32); }

private:
    uint64_t state_;
};

/// The engine's shared generator: effects created without a generator of their
/// own take their seed from it. It starts at seed 0; reseed it for a
/// reproducible run.
SeededRandom& sharedRandom();

}  // namespace engine
