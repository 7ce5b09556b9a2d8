#pragma once

#include <array>
#include <optional>
#include <string>

namespace engine {

/// Where live particles are kept when their system moves.
enum class ParticlePositionType {
    /// Particles stay where they were emitted (in the scene) when the system moves.
    Free,
    /// Particles move, turn and scale with the system.
    Relative,
};

/// Everything a particle system is made of, as read from a particle file (an
/// XML property list, keys in docs/PARTICLES.md). A value with a variance gives
/// each particle value + variance * u, u uniform in [-1, 1]. Lengths are in
/// points of the system's own space (so the node's scale scales the whole
/// effect), times in seconds, angles in degrees, colours 0..1.
struct ParticleConfig {
    /// Seconds of emission; negative: endless.
    float duration = -1;
    /// Particles per second; particle k is born k / emissionRate seconds after the start.
    float emissionRate = 10;
    /// Most particles alive at once; births beyond it are skipped.
    int maxParticles = 100;
    float life = 1, lifeVariance = 0;
    /// Start speed in points per second.
    float speed = 0, speedVariance = 0;
    /// Direction of the start speed, counterclockwise from +x (90 is up).
    float angle = 90, angleVariance = 0;
    /// Constant acceleration in points per second squared.
    float gravityX = 0, gravityY = 0;
    /// Acceleration away from the emission point (negative pulls inward).
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    /// Acceleration at right angles to the radial one, counterclockwise.
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    /// Width of a particle in points (the picture keeps its aspect ratio).
    float startSize = 16, startSizeVariance = 0;
    /// Width at the end of life; absent: each particle keeps its start size.
    std::optional<float> endSize;
    float endSizeVariance = 0;
    /// Red, green, blue, alpha.
    std::array<float, 4> startColor{1, 1, 1, 1};
    std::array<float, 4> startColorVariance{0, 0, 0, 0};
    /// Colour at the end of life; an absent channel keeps its start value.
    std::array<std::optional<float>, 4> endColor;
    std::array<float, 4> endColorVariance{0, 0, 0, 0};
    /// Rotation of the picture, degrees clockwise (as node rotation).
    float startRotation = 0, startRotationVariance = 0;
    /// Rotation at the end of life; absent: each particle keeps its start rotation.
    std::optional<float> endRotation;
    float endRotationVariance = 0;
    /// Half-width and half-height of the box around the emission point where particles are born.
    float sourcePositionVarianceX = 0, sourcePositionVarianceY = 0;
    /// Picture file of one particle, found through the search paths; empty: none.
    std::string texture;
    ParticlePositionType positionType = ParticlePositionType::Free;
    /// Remove the system from its parent once it has finished.
    bool autoRemoveOnFinish = false;
    /// Particles add their light to what lies below (BlendMode::Add) instead of covering it.
    bool additive = false;

    /// True when the system emits for ever.
    bool endless() const { return duration < 0; }
};

/// Reads a particle file found through the search paths. Nothing, with one log
/// line naming the file and the fault, when it is missing or malformed. Files
/// are parsed once and kept while their text stays the same.
std::optional<ParticleConfig> loadParticleFile(const std::string& file);

/// Parses the text of a particle file; `name` names it in log lines.
std::optional<ParticleConfig> parseParticleFile(const std::string& text, const std::string& name);

}  // namespace engine
