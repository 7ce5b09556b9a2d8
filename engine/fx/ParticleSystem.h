#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleConfig.h"

namespace engine {

/// A particle effect: emits particles at a rate for a duration, moves, sizes,
/// tints and turns each over its life, and draws each one as its picture.
/// Particles come from the emission point, the point of the node placed at its
/// position (anchor point times content size; the content size is 0 x 0 unless
/// set). It runs on the per-frame update from the moment it enters the running
/// scene, and draws its random numbers from one generator, so the same seed
/// and the same frames give the same particles.
class ParticleSystem : public Node {
public:
    /// A system from the particle file `file` (found through the search paths),
    /// or null with one log line when the file is missing or malformed. A
    /// missing picture is logged too, but the system is made: it runs without drawing.
    static ParticleSystem* create(const std::string& file);
    /// A system from a description made in code.
    static ParticleSystem* create(const ParticleConfig& config);
    /// Reads particle file `file` and its picture through the director's
    /// canvas now (`Director::preloadPicture`), so that the frame that first
    /// makes and draws such a system does neither. False when the file or its
    /// picture cannot be found (logged when a system is made, as ever).
    static bool preloadPicture(const std::string& file);
    using Node::init;
    bool init(const std::string& file);
    bool init(const ParticleConfig& config);

    /// The description the system runs.
    const ParticleConfig& config() const { return config_; }
    /// The particle file's name as given (empty when made from a description).
    const std::string& file() const { return file_; }

    /// Changes the picture; answers false (and logs) when it cannot be found,
    /// after which the system runs without drawing.
    bool setTexture(const std::string& file);
    /// True when there is a picture to draw.
    bool hasTexture() const { return !texturePath_.empty(); }
    /// The picture's full path (empty without one).
    const std::string& texturePath() const { return texturePath_; }

    /// Free particles stay in the scene where they were emitted; relative ones
    /// move with the system. Switching to free leaves the live particles where
    /// they are now.
    void setPositionType(ParticlePositionType type);
    ParticlePositionType positionType() const { return config_.positionType; }
    /// Removes the system from its parent (with clean-up) once it has finished
    /// (on the next frame when it has finished already).
    void setAutoRemoveOnFinish(bool on);
    bool autoRemoveOnFinish() const { return config_.autoRemoveOnFinish; }

    /// Draws random numbers from `generator` from now on (null: keeps the current one).
    void setRandom(std::shared_ptr<RandomGenerator> generator);
    /// Draws random numbers from a new generator started at `seed`.
    void setSeed(uint64_t seed);

    /// Ends emission now; live particles live out their lives.
    void stopEmitting();
    /// Starts again from the beginning: no particles, emission from time 0.
    void restart();
    /// True while the system still emits (within its duration, not stopped).
    bool isEmitting() const { return emitting_; }
    /// True when emission is over and the last particle died.
    bool isFinished() const { return !emitting_ && particles_.empty(); }
    /// Particles alive now.
    std::size_t particleCount() const { return particles_.size(); }
    /// Particles emitted since the start (skipped ones not counted).
    uint64_t emittedCount() const { return emittedCount_; }
    /// Seconds the system has run.
    double elapsed() const { return elapsed_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    const char* kindName() const override { return "ParticleSystem"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 position;  // from the emission point, in the system's space (free: as it was at birth)
        Vec2 velocity;
        float age, life;
        float radial, tangential;
        float size, sizeRate;
        float colour[4], colourRate[4];
        float rotation, rotationRate;
        Transform born;  // free particles: the emission point's place in the scene at birth
    };

    bool setUp(const ParticleConfig& config);
    void emit(float age, const Transform& born);
    static void advance(Particle& p, float dt, Vec2 gravity);
    Vec2 emissionPoint() const;
    std::string logName() const;
    Transform emissionPlace() const;

    ParticleConfig config_;
    std::string file_;
    std::string texturePath_;
    Size textureSize_;
    std::shared_ptr<RandomGenerator> random_;
    std::vector<Particle> particles_;
    double elapsed_ = 0;
    uint64_t birthIndex_ = 0;  // the next particle's number k (born at k / rate)
    uint64_t emittedCount_ = 0;
    bool emitting_ = true;
};

}  // namespace engine
