/*
 * Simulates and draws the particles of one effect node. Both ways of creating a system end in
 * setUp(), which copies the description, gives the system its own random generator and resolves
 * the picture. In a frame, update() first ages, moves and removes the living particles, then works
 * out from the elapsed time which births are due and passes them to emit(), and last checks
 * whether the system has finished. draw() changes no state: it derives size, colour and rotation
 * from start values, rates and age. Positions are kept relative to the emission point, and the
 * position type picks the transform that carries them to the scene.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

namespace engine {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Birth times are compared in particle counts; this absorbs the rounding of
// float frame lengths and float file values (a millionth of a particle).
constexpr double kCountSlack = 1e-6;
// Far more particles than any system holds; keeps counts within integer range.
constexpr double kMostBirths = 1e18;

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Adding 0.5 before the cast rounds to the nearest step: value 0.5 with tint 255 gives 128. The
// clamp keeps the result within 0..tint even when interpolation overshoots slightly.
uint8_t channel(float value, uint8_t tint) {
    return static_cast<uint8_t>(clamp01(value) * tint + 0.5f);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    return createObject<ParticleSystem>(file);
}

ParticleSystem* ParticleSystem::create(const ParticleConfig& config) {
    return createObject<ParticleSystem>(config);
}

// The name is resolved through fullPath() as in setTexture(), so the picture is loaded under the
// same path that draw() later gives the canvas. A description without a texture answers false.
bool ParticleSystem::preloadPicture(const std::string& file) {
    const auto config = loadParticleFile(file);
    if (!config || config->texture.empty()) return false;
    const std::string path = Files::instance().fullPath(config->texture);
    return !path.empty() && Director::instance().preloadPicture(path);
}

bool ParticleSystem::init(const std::string& file) {
    auto config = loadParticleFile(file);
    if (!config) return false;
    // Stored before setUp() because the log lines written there name the file through logName().
    file_ = file;
    return setUp(*config);
}

bool ParticleSystem::init(const ParticleConfig& config) {
    return setUp(config);
}

bool ParticleSystem::setUp(const ParticleConfig& config) {
    config_ = config;
    // A negative limit would turn into a huge unsigned number when update() casts it to get the
    // free room.
    config_.maxParticles = std::max(0, config_.maxParticles);
    setAnchorPoint({0.5f, 0.5f});
    setBlendMode(config_.additive ? BlendMode::Add : BlendMode::Normal);
    // The seed comes from the shared generator, so systems differ from one another until setSeed()
    // or setRandom() is called.
    random_ = std::make_shared<SeededRandom>(sharedRandom().next64());
    // The limit may be far above what the effect really uses, so at most 256 places are reserved
    // up front; the vector grows beyond that when needed.
    particles_.reserve(static_cast<std::size_t>(std::min(config_.maxParticles, 256)));
    if (config_.texture.empty()) {
        log("%s: no texture given; the system runs without drawing", logName().c_str());
    } else {
        // The result is ignored on purpose: without a picture the system still emits, ages and
        // finishes.
        setTexture(config_.texture);
    }
    return true;
}

std::string ParticleSystem::logName() const {
    return file_.empty() ? std::string("particle system (made in code)") : "particle file \"" + file_ + "\"";
}

bool ParticleSystem::setTexture(const std::string& file) {
    // Clearing the path first means that any failure below leaves the system without a picture,
    // which draw() tests. During setUp() the argument is config_.texture itself, so the assignment
    // that follows is a harmless self-assignment.
    texturePath_.clear();
    config_.texture = file;
    const std::string path = Files::instance().fullPath(file);
    Size size;
    if (path.empty()) {
        log("%s: texture \"%s\" not found; the system runs without drawing", logName().c_str(), file.c_str());
        return false;
    }
    // A width above zero is a precondition of draw(), which divides by it to get the scale.
    if (!pictureSize(path, size) || size.width <= 0 || size.height <= 0) {
        log("%s: texture \"%s\" is not a readable PNG; the system runs without drawing", logName().c_str(),
            path.c_str());
        return false;
    }
    texturePath_ = path;
    textureSize_ = size;
    return true;
}

// Relative particles carry an unused birth place, so on a switch to free they are all given the
// present one and stay where they are seen. In the other direction `born` is left alone, since
// relative drawing does not read it.
void ParticleSystem::setPositionType(ParticlePositionType type) {
    if (type == ParticlePositionType::Free && config_.positionType != ParticlePositionType::Free) {
        const Transform place = emissionPlace();
        for (Particle& p : particles_) p.born = place;
    }
    config_.positionType = type;
}

void ParticleSystem::setAutoRemoveOnFinish(bool on) {
    config_.autoRemoveOnFinish = on;
    // A finished system no longer takes frames; it needs one more to remove itself.
    if (on && isFinished()) scheduleUpdate();
}

void ParticleSystem::setRandom(std::shared_ptr<RandomGenerator> generator) {
    if (generator) random_ = std::move(generator);
}

void ParticleSystem::setSeed(uint64_t seed) {
    random_ = std::make_shared<SeededRandom>(seed);
}

void ParticleSystem::stopEmitting() {
    emitting_ = false;
}

// The random generator is not rewound, so a second run differs from the first unless setSeed() is
// called again.
void ParticleSystem::restart() {
    particles_.clear();
    elapsed_ = 0;
    birthIndex_ = 0;
    emittedCount_ = 0;
    emitting_ = true;
    scheduleUpdate();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!isFinished()) scheduleUpdate();
}

Vec2 ParticleSystem::emissionPoint() const {
    const Vec2 anchor = anchorPoint();
    const Size size = contentSize();
    return {anchor.x * size.width, anchor.y * size.height};
}

// The translation is applied first, then the node's world transform, so the result maps a position
// measured from the emission point straight into the scene.
Transform ParticleSystem::emissionPlace() const {
    const Vec2 origin = emissionPoint();
    return worldTransform() * Transform::translation(origin.x, origin.y);
}

void ParticleSystem::advance(Particle& p, float dt, Vec2 gravity) {
    Vec2 acceleration = gravity;
    if (p.radial != 0 || p.tangential != 0) {
        const float length = p.position.length();
        // At the emission point itself there is no outward direction, and dividing by the length
        // would fail; only gravity acts there. At (2, 0) the outward direction is (1, 0) and the
        // tangential one (0, 1).
        if (length > 0) {
            const Vec2 out = p.position * (1.0f / length);
            acceleration += out * p.radial + Vec2(-out.y, out.x) * p.tangential;
        }
    }
    // Velocity is updated before position, so the new velocity already counts in this step.
    // Swapping the two lines would change the paths of all particles.
    p.velocity += acceleration * dt;
    p.position += p.velocity * dt;
}

void ParticleSystem::emit(float age, const Transform& born) {
    RandomGenerator& r = *random_;
    const ParticleConfig& c = config_;
    Particle p{};
    // The draws are made in one fixed order so that a seed gives the same particles.
    p.life = std::max(0.0f, c.life + c.lifeVariance * r.symmetric());
    // Braced initialisation evaluates left to right, so x takes its random draw before y. A plain
    // function call would not promise that order.
    p.position = {c.sourcePositionVarianceX * r.symmetric(), c.sourcePositionVarianceY * r.symmetric()};
    const float angle = (c.angle + c.angleVariance * r.symmetric()) * kDegrees;
    const float speed = c.speed + c.speedVariance * r.symmetric();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radial = c.radialAcceleration + c.radialAccelerationVariance * r.symmetric();
    p.tangential = c.tangentialAcceleration + c.tangentialAccelerationVariance * r.symmetric();
    // A life of 0 gives rates of 0 instead of a division by zero; such a particle is dropped
    // further down.
    const float perSecond = p.life > 0 ? 1.0f / p.life : 0.0f;

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * r.symmetric());
    // Drawn even when there is no end size, so that adding or removing endSize does not shift the
    // draws that follow. End colours and end rotation do the same.
    const float endSizeDraw = r.symmetric();
    const float endSize = c.endSize ? std::max(0.0f, *c.endSize + c.endSizeVariance * endSizeDraw) : p.size;
    // Change per second: from 16 to 4 points over a life of 2 seconds the rate is -6.
    p.sizeRate = (endSize - p.size) * perSecond;

    for (std::size_t i = 0; i < 4; ++i) {
        p.colour[i] = clamp01(c.startColor[i] + c.startColorVariance[i] * r.symmetric());
        const float endDraw = r.symmetric();
        const float end =
            c.endColor[i] ? clamp01(*c.endColor[i] + c.endColorVariance[i] * endDraw) : p.colour[i];
        p.colourRate[i] = (end - p.colour[i]) * perSecond;
    }

    p.rotation = c.startRotation + c.startRotationVariance * r.symmetric();
    const float endRotationDraw = r.symmetric();
    const float endRotation =
        c.endRotation ? *c.endRotation + c.endRotationVariance * endRotationDraw : p.rotation;
    p.rotationRate = (endRotation - p.rotation) * perSecond;
    p.born = born;

    ++emittedCount_;
    // A particle born earlier in this frame has already lived part of it.
    if (age >= p.life) return;
    p.age = age;
    // The part of the frame already lived is made up in one step.
    if (age > 0) advance(p, age, {c.gravityX, c.gravityY});
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is turned into 0 as well as negative times.
    if (!(dt > 0)) dt = 0;
    elapsed_ += dt;
    const Vec2 gravity{config_.gravityX, config_.gravityY};
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // Swap-remove keeps the loop linear; the order stays the same for the same frames.
            p = particles_.back();
            particles_.pop_back();
            // The index stays put because the particle moved into this place has not been aged
            // yet.
            continue;
        }
        advance(p, dt, gravity);
        ++i;
    }

    if (emitting_) {
        const double rate = config_.emissionRate;
        if (rate > 0) {
            // Particle k is born at k / rate, for k / rate < duration.
            double due = std::floor(elapsed_ * rate + kCountSlack) + 1;
            if (!config_.endless())
                due = std::min(due, std::ceil(rate * config_.duration * (1 - kCountSlack)));
            const auto dueCount = static_cast<uint64_t>(std::clamp(due, 0.0, kMostBirths));
            // Existing particles were stepped above, so births added below are not advanced twice
            // in this frame.
            const auto room = static_cast<uint64_t>(config_.maxParticles);
            // After a very long frame only the youngest births can still be alive.
            if (dueCount > birthIndex_ + room) birthIndex_ = dueCount - room;
            if (birthIndex_ < dueCount) {
                const Transform born =
                    config_.positionType == ParticlePositionType::Free ? emissionPlace() : Transform{};
                for (; birthIndex_ < dueCount; ++birthIndex_) {
                    // The index still moves on, so a birth that finds no room is lost and not made
                    // up later.
                    if (particles_.size() >= room) continue;
                    const double age = elapsed_ - static_cast<double>(birthIndex_) / rate;
                    emit(static_cast<float>(std::max(0.0, age)), born);
                }
            }
        }
        // Tested outside the rate check, so a system with a rate of 0 also ends after its
        // duration.
        if (!config_.endless() && elapsed_ >= config_.duration) emitting_ = false;
    }

    if (isFinished()) {
        if (config_.autoRemoveOnFinish && parent()) {
            // No member is used after this call, so the system may be released by it.
            removeFromParent(true);
        } else {
            unscheduleUpdate();
        }
    }
}

void ParticleSystem::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    if (texturePath_.empty() || particles_.empty()) return;
    const float w = textureSize_.width, h = textureSize_.height;
    const Rect source(0, 0, w, h);
    const bool free = config_.positionType == ParticlePositionType::Free;
    const Vec2 origin = emissionPoint();
    const Transform relativeFrame = world * Transform::translation(origin.x, origin.y);
    // Free particles know their place in the scene; `correction` carries them into
    // whatever the scene is drawn through now (identity outside transitions).
    const Transform correction = free ? world * worldTransform().inverse() : Transform{};

    for (const Particle& p : particles_) {
        const float size = p.size + p.sizeRate * p.age;
        if (size <= 0) continue;
        const Color4 colour{channel(p.colour[0] + p.colourRate[0] * p.age, tint.r),
                            channel(p.colour[1] + p.colourRate[1] * p.age, tint.g),
                            channel(p.colour[2] + p.colourRate[2] * p.age, tint.b),
                            channel(p.colour[3] + p.colourRate[3] * p.age, tint.a)};
        if (colour.a == 0) continue;
        // Scaling by width alone keeps the aspect ratio: a 64 x 32 picture at size 16 gets k =
        // 0.25 and is drawn 16 x 8.
        const float k = size / w;
        const float rotation = p.rotation + p.rotationRate * p.age;
        float cs = 1, sn = 0;
        if (rotation != 0) {
            const float radians = -rotation * kDegrees;  // clockwise, as node rotation
            cs = std::cos(radians);
            sn = std::sin(radians);
        }
        // The picture centred on the particle, turned, and scaled to its size.
        Transform local{cs * k, sn * k, -sn * k, cs * k, 0, 0};
        // The turned and scaled centre of the picture is subtracted, so that the point (w/2, h/2)
        // lands on the particle's position.
        local.tx = p.position.x - 0.5f * (local.a * w + local.c * h);
        local.ty = p.position.y - 0.5f * (local.b * w + local.d * h);
        const Transform placed = free ? correction * p.born * local : relativeFrame * local;
        canvas.drawPicture(texturePath_, source, Size(w, h), placed, colour);
    }
}

}  // namespace engine
