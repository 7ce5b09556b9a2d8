/*
 * Steps particle systems through virtual frames of 1/60 s and checks their births, deaths, drawn
 * pictures and removal from the scene. Most tests adjust plainConfig(), create a system, add it to
 * the scene, run frames, and then read the system's counters or the pictures that drawScene()
 * records. The frame numbers rest on two rules: a birth due exactly at the end of a frame happens
 * in that frame, and one due exactly at the end of the duration does not happen. Where variance
 * matters, a constant generator or a seed is set before the first frame, since births draw from
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ParticleFixture.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"

using namespace engine;

namespace {

using Particles = test::ParticleTest;

/// A generator that always answers the same bits.
class ConstantRandom : public RandomGenerator {
public:
    // The same bits come back on every call, so each variance drawn through this generator gets
    // the same factor, whatever the number or order of draws.
    explicit ConstantRandom(uint32_t bits) : bits_(bits) {}
    uint32_t nextBits() override { return bits_; }

private:
    uint32_t bits_;
};

// Bits for which symmetric() is exactly 0, and for which it is just below 1.
constexpr uint32_t kMiddle = 0x80000000u;
// With this value a variance adds almost its full amount: a position variance of 20 moves the
// particle by very nearly +20.
constexpr uint32_t kTop = 0xFFFFFFFFu;

// Takes the direction of the drawn picture's x axis in degrees, counterclockwise positive. Node
// and particle rotations count clockwise, so a rotation of 90 reads here as -90.
float angleOf(const test::DrawnParticle& d) {
    return std::atan2(d.world.b, d.world.a) * 180.0f / 3.14159265f;
}

// Life is 10 s and the run lasts 2 s, so no particle dies and the live count must equal the
// emitted count throughout. At frame 2 the time is 1/30 s, so particles 0 and 1 exist. At frame 59
// particle 29 (born at 0.967 s) is the latest, which makes 30. Particle 30 would be due at 1 s,
// where emission has already ended.
TEST_F(Particles, EmitsAtItsRateDuringItsDuration) {
    ParticleConfig c = plainConfig();
    c.emissionRate = 30;
    c.duration = 1;
    RefPtr<ParticleSystem> ps = ParticleSystem::create(c);
    scene->addChild(ps.get());
    // Particle k is born at k / 30 s; frames are 1/60 s; births stop at 1 s.
    const struct {
        int frame;
        std::size_t alive;
        bool emitting;
    } steps[] = {{1, 1, true},   {2, 2, true},    {3, 2, true},    {4, 3, true},
                 {59, 30, true}, {60, 30, false}, {61, 30, false}, {120, 30, false}};
    // Holds the frames already run, so each step advances only by the difference. The steps must
    // therefore stay in ascending order.
    int at = 0;
    for (const auto& step : steps) {
        frames(step.frame - at);
        at = step.frame;
        SCOPED_TRACE(step.frame);
        EXPECT_EQ(ps->particleCount(), step.alive);
        EXPECT_EQ(ps->emittedCount(), step.alive);
        EXPECT_EQ(ps->isEmitting(), step.emitting);
    }
}

// Both systems share one description except for the blend flag. The additive one is added first
// and so drawn first, which makes the normal one prove that the blend mode does not leak into what
// is drawn after it.
TEST_F(Particles, AnAdditiveSystemAddsItsLightAndOnlyItsOwn) {
    ParticleConfig c = plainConfig();
    c.emissionRate = 60;
    RefPtr<ParticleSystem> normal = ParticleSystem::create(c);
    c.additive = true;
    RefPtr<ParticleSystem> additive = ParticleSystem::create(c);
    scene->addChild(additive.get());
    scene->addChild(normal.get());
    frames(2);
    const auto drawn = drawScene();
    const std::size_t first = additive->particleCount();
    ASSERT_GT(first, 0u);
    ASSERT_EQ(drawn.size(), first + normal->particleCount());
    // The first pictures belong to the additive system and the rest to the normal one, so the flag
    // has to change exactly at index `first`.
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].additive, i < first) << i;
}

// At 60 births a second the five places are taken by the births at 0 to 4/60 s. Later births that
// come due are dropped while the system is full, and emittedCount() counts only births that took
// place, so it stays at 5.
TEST_F(Particles, MaxParticlesCapsTheLiveOnesAndSkipsBirths) {
    ParticleConfig c = plainConfig();
    c.emissionRate = 60;
    c.life = 0.5f;
    c.maxParticles = 5;
    RefPtr<ParticleSystem> ps = ParticleSystem::create(c);
    scene->addChild(ps.get());
    frames(20);
    EXPECT_EQ(ps->particleCount(), 5u);
    EXPECT_EQ(ps->emittedCount(), 5u);
    // The first five die at 0.5 s; births due after that fill the room again.
    frames(20);
    EXPECT_EQ(ps->particleCount(), 5u);
    // The first five die from frame 30 to frame 34, and their places are filled well before frame
    // 40. The new ones live until about frame 60, so exactly ten have been emitted here.
    EXPECT_EQ(ps->emittedCount(), 10u);
    // A very long frame emits no more than fits.
    director().stepFrame(100.0);
    EXPECT_EQ(ps->particleCount(), 5u);
}

// Three systems differ only in auto-remove and duration. The RefPtrs keep them readable after the
// scene has let them go, which the checks on parent() and isFinished() after removal depend on.
TEST_F(Particles, RemovesItselfJustAfterTheLastParticleDied) {
    ParticleConfig c = plainConfig();
    c.duration = 0.5f;
    c.emissionRate = 20;  // births at 0, 0.05, ... 0.45 s
    c.life = 0.26f;       // the last one dies at 0.71 s, in frame 43
    RefPtr<ParticleSystem> removed = ParticleSystem::create(c);
    removed->setAutoRemoveOnFinish(true);
    RefPtr<ParticleSystem> kept = ParticleSystem::create(c);
    // A negative duration means emission never ends, so this system must survive although it also
    // has auto-remove set.
    c.duration = -1;
    RefPtr<ParticleSystem> endless = ParticleSystem::create(c);
    endless->setAutoRemoveOnFinish(true);
    scene->addChild(removed.get());
    scene->addChild(kept.get());
    scene->addChild(endless.get());

    // Frame 42 is at 0.70 s. The particle born at 0.40 s died at 0.66 s, and only the one born at
    // 0.45 s is left, until 0.71 s. One more frame must both kill it and detach the node.
    frames(42);
    EXPECT_EQ(removed->parent(), scene);
    EXPECT_EQ(removed->particleCount(), 1u);
    EXPECT_FALSE(removed->isFinished());
    frames(1);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_TRUE(removed->isFinished());
    EXPECT_EQ(removed->emittedCount(), 10u);

    // Without auto-remove it stays, finished, and stops taking frames until restarted.
    EXPECT_EQ(kept->parent(), scene);
    EXPECT_TRUE(kept->isFinished());
    // A finished system that stays in the scene must give up its scheduled update, otherwise it
    // would keep costing time in each frame.
    EXPECT_FALSE(director().scheduler().isUpdateScheduled(kept.get()));
    // Restarting has to schedule the update again and begin at time 0. After one frame only the
    // birth at 0 has happened, because the next is due at 0.05 s, in frame 3.
    kept->restart();
    frames(1);
    EXPECT_EQ(kept->particleCount(), 1u);
    frames(60);
    ASSERT_TRUE(kept->isFinished());
    // The finished system gets no more updates of its own, so removal cannot wait for its next
    // regular step. Setting the flag late must still lead to removal within one frame.
    kept->setAutoRemoveOnFinish(true);  // asked for after it finished
    frames(1);
    EXPECT_EQ(kept->parent(), nullptr);

    // Ten seconds is far longer than one particle's 0.26 s, so live particles at the end can only
    // come from continued emission.
    frames(600);
    EXPECT_EQ(endless->parent(), scene);
    EXPECT_GT(endless->particleCount(), 0u);
}

// The last birth before the stop is at 10/60 s and lives for 15 frames, so it dies in frame 25. At
// frame 24 the system must still be attached, and in frame 25 it must be gone.
TEST_F(Particles, StopEmittingLetsTheLiveParticlesFinish) {
    ParticleConfig c = plainConfig();
    c.emissionRate = 60;
    c.life = 0.25f;
    RefPtr<ParticleSystem> ps = ParticleSystem::create(c);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps.get());
    frames(10);
    ps->stopEmitting();
    // Kept for comparison after the stop: the counter must not move while the remaining particles
    // live on.
    const auto emitted = ps->emittedCount();
    frames(14);
    EXPECT_EQ(ps->emittedCount(), emitted);
    EXPECT_EQ(ps->parent(), scene);
    frames(1);
    EXPECT_EQ(ps->parent(), nullptr);
}

// A free particle keeps its birth place in scene coordinates, while a relative one is placed
// through its system's present transform. At a rate of 1 per second the second birth is far off,
// so exactly one particle is drawn in each check.
TEST_F(Particles, FreeParticlesStayWhereTheyWereEmittedRelativeOnesFollow) {
    for (auto type : {ParticlePositionType::Free, ParticlePositionType::Relative}) {
        const bool free = type == ParticlePositionType::Free;
        SCOPED_TRACE(free ? "free" : "relative");
        // Gives each position type an empty scene, so the pictures of the previous round do not
        // add to the count.
        freshScene();
        Node* holder = Node::create();
        holder->setPosition(100, 200);
        scene->addChild(holder);
        ParticleConfig c = plainConfig();
        c.positionType = type;
        ParticleSystem* ps = ParticleSystem::create(c);
        ps->setPosition(10, 20);
        holder->addChild(ps);
        frames(1);
        auto drawn = drawScene();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].centre().x, 110, 1e-3);
        EXPECT_NEAR(drawn[0].centre().y, 220, 1e-3);

        // Moves both the system and its parent, so a free particle has to ignore changes anywhere
        // above it. The emission point goes from (110, 220) to (160, 320), and only the relative
        // particle goes along.
        ps->setPosition(60, 20);
        holder->setPosition(100, 300);
        frames(1);
        drawn = drawScene();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].centre().x, free ? 110 : 160, 1e-3);
        EXPECT_NEAR(drawn[0].centre().y, free ? 220 : 320, 1e-3);

        // Drawn through another place (a transition does that), both kinds move with the scene.
        drawn = drawScene(Transform::translation(7, -3));
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].centre().x, (free ? 110 : 160) + 7, 1e-3);
        EXPECT_NEAR(drawn[0].centre().y, (free ? 220 : 320) - 3, 1e-3);
    }
}

// The particle travels 60 points a second for 60 frames, which is 60 points in the system's space.
// Scale 0.5 makes that 30 and the clockwise quarter turn points it down, so it ends at y = 400 -
// 30. The 16 x 8 picture shrinks to 8 x 4 in the same way.
TEST_F(Particles, TheSystemsScaleAndRotationApplyToTheWholeEffect) {
    ParticleConfig c = plainConfig();
    c.speed = 60;
    c.angle = 0;        // along +x of the system
    c.duration = 0.5f;  // one particle, born at 0
    c.startSize = 16;   // the 8 x 4 picture is drawn 16 x 8
    for (auto type : {ParticlePositionType::Free, ParticlePositionType::Relative}) {
        const bool free = type == ParticlePositionType::Free;
        SCOPED_TRACE(free ? "free" : "relative");
        freshScene();
        c.positionType = type;
        ParticleSystem* ps = ParticleSystem::create(c);
        ps->setPosition(300, 400);
        ps->setScale(0.5f);
        ps->setRotation(90);  // clockwise: the system's +x points down
        scene->addChild(ps);
        frames(60);
        auto drawn = drawScene();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].centre().x, 300, 1e-2);
        EXPECT_NEAR(drawn[0].centre().y, 400 - 30, 1e-2);
        EXPECT_NEAR(drawn[0].width(), 8, 1e-3);
        EXPECT_NEAR(drawn[0].height(), 4, 1e-3);
        EXPECT_NEAR(angleOf(drawn[0]), -90, 1e-2);

        // Changes the scale without running a frame. The free particle keeps the scale it was
        // emitted with, so it stays 8 wide at y = 370. The relative one is drawn through the new
        // scale at once: 16 wide, and the full 60 points down at y = 340.
        ps->setScale(1);
        drawn = drawScene();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].width(), free ? 8 : 16, 1e-3);
        EXPECT_NEAR(drawn[0].centre().y, free ? 370 : 340, 1e-2);
    }
}

// At half of the 1 s life each interpolated value is midway: size 10 to 30 gives 20, rotation 0 to
// 90 gives 45 clockwise, and a channel going between 0 and 1 gives about 128. The height is half
// the width because the picture is 8 x 4.
TEST_F(Particles, MotionSizeColourAndRotationFollowTheDescription) {
    ParticleConfig c = plainConfig();
    c.life = 1;
    c.speed = 60;
    c.angle = 0;
    c.gravityY = -120;
    c.startSize = 10;
    c.endSize = 30;
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0.0f, std::nullopt, 1.0f, 0.0f};
    c.startRotation = 0;
    c.endRotation = 90;
    RefPtr<ParticleSystem> ps = ParticleSystem::create(c);
    ps->setPosition(200, 300);
    scene->addChild(ps.get());
    frames(30);  // the particle is half-way through its life
    auto drawn = drawScene();
    ASSERT_EQ(drawn.size(), 1u);
    const auto& d = drawn[0];
    EXPECT_EQ(d.picture, ps->texturePath());
    EXPECT_NEAR(d.centre().x, 200 + 30, 1e-2);
    // Falling for 0.5 s under 120 points/s^2: 15 points, a little more in frame steps.
    EXPECT_LT(d.centre().y, 300 - 15);
    // The exact fall is 120 * 0.5 * 0.5 / 2 = 15 points. Adding to the speed before moving, over
    // 30 frames, gives 120 / 3600 * 465 = 15.5, which lies between the two bounds.
    EXPECT_GT(d.centre().y, 300 - 16);
    EXPECT_NEAR(d.width(), 20, 1e-3);
    EXPECT_NEAR(d.height(), 10, 1e-3);
    EXPECT_NEAR(angleOf(d), -45, 1e-2);
    EXPECT_NEAR(d.tint.r, 128, 1);
    EXPECT_EQ(d.tint.g, 0);  // no end value: the channel keeps its start
    EXPECT_NEAR(d.tint.b, 128, 1);
    EXPECT_NEAR(d.tint.a, 128, 1);

    // The node's opacity and colour tint every particle.
    ps->setOpacity(128);
    ps->setColor({255, 255, 0});
    drawn = drawScene();
    ASSERT_EQ(drawn.size(), 1u);
    // Node tint multiplies the particle's own colour: alpha 128 * 128 / 255 is about 64, and a
    // blue of 0 on the node removes the particle's blue.
    EXPECT_NEAR(drawn[0].tint.a, 64, 1);
    EXPECT_EQ(drawn[0].tint.b, 0);
}

// The offset (+20, +20) is needed because both accelerations take their direction from the line
// between emission point and particle. Radial acceleration must change the distance and keep the
// direction, while tangential acceleration must turn the direction.
TEST_F(Particles, RadialAndTangentialAccelerationActAroundTheEmissionPoint) {
    ParticleConfig c = plainConfig();
    c.sourcePositionVarianceX = 20;  // the generator below puts the particle at (+20, +20)
    c.sourcePositionVarianceY = 20;
    struct Case {
        float radial, tangential;
    };
    for (const Case& k : {Case{-200, 0}, Case{0, 200}}) {
        freshScene();
        c.radialAcceleration = k.radial;
        c.tangentialAcceleration = k.tangential;
        ParticleSystem* ps = ParticleSystem::create(c);
        // Set before the first frame, since the start offset is drawn when the particle is born.
        ps->setRandom(std::make_shared<ConstantRandom>(kTop));
        ps->setPosition(100, 100);
        scene->addChild(ps);
        frames(1);
        const Vec2 first = drawScene()[0].centre() - Vec2(100, 100);
        // In a third of a second an acceleration of 200 covers about 11 points of the 28 between
        // particle and centre. The particle is thus clearly nearer but has not passed through the
        // centre, which would reverse the direction compared below.
        frames(20);
        const Vec2 later = drawScene()[0].centre() - Vec2(100, 100);
        // One frame of acceleration moves the particle only about 200 / 3600 = 0.06 points, so the
        // tolerance of 0.1 still shows the start offset.
        EXPECT_NEAR(first.x, 20, 0.1);
        EXPECT_NEAR(first.y, 20, 0.1);
        if (k.radial < 0) {
            EXPECT_LT(later.length(), first.length() - 2);  // pulled in
            EXPECT_NEAR(std::atan2(later.y, later.x), std::atan2(first.y, first.x), 1e-3);
        } else {
            EXPECT_GT(std::atan2(later.y, later.x),
                      std::atan2(first.y, first.x) + 0.05);  // turned counterclockwise
        }
    }
}

/// Everything drawn over `count` frames of a free system of all_keys.plist made endless.
std::vector<test::DrawnParticle> run(Scene* scene, const std::function<void(ParticleSystem*)>& prepare,
                                     int count) {
    auto config = loadParticleFile("all_keys.plist");
    config->duration = -1;
    config->emissionRate = 40;
    config->positionType = ParticlePositionType::Free;
    ParticleSystem* ps = ParticleSystem::create(*config);
    // Runs before the system joins the scene, so a seed set here is in place before the first
    // birth.
    prepare(ps);
    scene->addChild(ps);
    std::vector<test::DrawnParticle> all;
    // This canvas appends and never clears, so attached to the director it gathers the pictures of
    // all frames of the run in drawing order.
    test::ParticleCanvas canvas;
    Director::instance().setCanvas(&canvas);
    for (int i = 0; i < count; ++i) {
        ps->setPosition(static_cast<float>(i), 0);  // moving, so free particles spread out
        Director::instance().advanceFrames(1);
    }
    // The canvas is a local object, so the director must let go of it before this function
    // returns.
    Director::instance().setCanvas(nullptr);
    return canvas.drawn;
}

// Compares tints and transforms in drawing order with exact float equality, because a repeated run
// must give identical numbers and not merely close ones. Picture, source and size are left out of
// the comparison.
bool same(const std::vector<test::DrawnParticle>& a, const std::vector<test::DrawnParticle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto &x = a[i].world, &y = b[i].world;
        if (!(a[i].tint == b[i].tint) || x.a != y.a || x.b != y.b || x.c != y.c || x.d != y.d ||
            x.tx != y.tx || x.ty != y.ty)
            return false;
    }
    return true;
}

TEST_F(Particles, TheSameSeedAndFramesGiveTheSameParticles) {
    const auto seeded = [](uint64_t seed) { return [seed](ParticleSystem* ps) { ps->setSeed(seed); }; };
    const auto first = run(scene, seeded(7), 90);
    // Makes sure there is plenty to compare, as two empty runs would also count as the same.
    ASSERT_GT(first.size(), 500u);
    freshScene();
    const auto again = run(scene, seeded(7), 90);
    freshScene();
    const auto other = run(scene, seeded(8), 90);
    EXPECT_TRUE(same(first, again));
    EXPECT_FALSE(same(first, other));

    // Without a seed of its own a system takes one from the shared generator.
    freshScene();
    // Reseeding comes after the new scene is set up, so the shared generator is in the same state
    // directly before both runs.
    sharedRandom().reseed(99);
    const auto shared = run(
        scene, [](ParticleSystem*) {}, 90);
    freshScene();
    sharedRandom().reseed(99);
    EXPECT_TRUE(same(shared, run(
                                 scene, [](ParticleSystem*) {}, 90)));
}

// With variances on life, speed, angle, place, size, colour and rotation, one generator has to
// feed them all. Life varies by 5 around 10 s, so no particle can die within the nine frames and
// all ten births are still drawn.
TEST_F(Particles, AnInjectedGeneratorDecidesEveryVariance) {
    ParticleConfig c = plainConfig();
    c.emissionRate = 60;
    c.lifeVariance = 5;
    c.speedVariance = 100;
    c.angleVariance = 180;
    c.sourcePositionVarianceX = 50;
    c.sourcePositionVarianceY = 50;
    c.startSizeVariance = 8;
    c.startColorVariance = {0.5f, 0.5f, 0.5f, 0.5f};
    c.startRotationVariance = 180;
    for (bool constant : {true, false}) {
        SCOPED_TRACE(constant ? "constant generator" : "seeded generator");
        freshScene();
        ParticleSystem* ps = ParticleSystem::create(c);
        if (constant) {
            ps->setRandom(std::make_shared<ConstantRandom>(kMiddle));  // every variance drawn as 0
        } else {
            ps->setSeed(3);
        }
        ps->setPosition(50, 60);
        scene->addChild(ps);
        frames(9);  // births at 0, 1/60, ... 9/60 s
        const auto drawn = drawScene();
        ASSERT_EQ(drawn.size(), 10u);
        std::size_t atStart = 0;
        for (const auto& d : drawn) {
            // A particle counts only when place, width, angle and colour all have their values
            // without variance. With the constant generator all ten must match; with a seed a
            // single differing value is enough to miss, and none may match.
            atStart += std::fabs(d.centre().x - 50) < 1e-3f && std::fabs(d.centre().y - 60) < 1e-3f &&
                       std::fabs(d.width() - 16) < 1e-3f && std::fabs(angleOf(d)) < 1e-3f &&
                       d.tint == Color4{255, 255, 255, 255};
        }
        EXPECT_EQ(atStart, constant ? 10u : 0u);
    }
}

TEST_F(Particles, AMissingPictureIsLoggedAndTheSystemRunsWithoutDrawing) {
    NullCanvas canvas;
    director().setCanvas(&canvas);
    LogCapture capture;
    RefPtr<ParticleSystem> ps = ParticleSystem::create("missing_texture.plist");
    ASSERT_TRUE(ps);
    // Exactly one line is expected: the missing picture is reported once, at creation, and
    // creation still succeeds.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(
        "particle file \"missing_texture.plist\": texture \"no_such_picture.png\" not found"));
    EXPECT_FALSE(ps->hasTexture());
    scene->addChild(ps.get());
    frames(5);
    // Births go on without a picture. Only the drawing is left out, so the system's timing does
    // not depend on its texture.
    EXPECT_GT(ps->particleCount(), 0u);
    EXPECT_EQ(canvas.pictures, 0);
    frames(60);
    EXPECT_EQ(ps->parent(), nullptr);  // still ends and removes itself

    ParticleConfig c = plainConfig();
    c.texture.clear();
    capture.clear();
    RefPtr<ParticleSystem> bare = ParticleSystem::create(c);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(capture.contains("no texture given"));
    // A failed setTexture() answers false and logs the path. The next call shows that the system
    // can still take a valid picture afterwards.
    EXPECT_FALSE(bare->setTexture("pictures/none.png"));
    EXPECT_TRUE(capture.contains("texture \"pictures/none.png\" not found"));
    EXPECT_TRUE(bare->setTexture("spark8x4.png"));
    scene->addChild(bare.get());
    frames(1);
    // The count was 0 until now, so this one picture comes from `bare`, whose first particle is
    // born at time 0.
    EXPECT_EQ(canvas.pictures, 1);
}

TEST_F(Particles, TheGameEffectsLoadDrawAndEndInTime) {
    const struct {
        const char* file;
        double shortest, longest;  // seconds from start to removal
    } effects[] = {
        {"lizi_zoppel/newToolElementIn.plist", 0.3, 0.5},
        {"lizi_zoppel/taskadd.plist", 0.2, 0.4},
        {"lizi_zoppel/lvitem_open.plist", 0.4, 0.6},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.file);
        LogCapture capture;
        RefPtr<ParticleSystem> ps = ParticleSystem::create(e.file);
        ASSERT_TRUE(ps);
        EXPECT_TRUE(capture.lines().empty());
        EXPECT_TRUE(ps->hasTexture());
        // Set up as the game does.
        ps->setPositionType(ParticlePositionType::Relative);
        ps->setAnchorPoint({0.5f, 0.5f});
        ps->setAutoRemoveOnFinish(true);
        ps->setScale(0.6f);
        scene->addChild(ps.get(), 1100);
        frames(2);
        EXPECT_FALSE(drawScene().empty());
        int frame = 2;
        // The limit of 600 frames, or 10 s, turns an effect that never ends into a failed check
        // instead of an endless loop. The RefPtr keeps parent() callable once the scene has
        // dropped the system.
        while (ps->parent() && frame < 600) {
            frames(1);
            ++frame;
        }
        EXPECT_EQ(ps->parent(), nullptr);
        // `frame` started at 2 for the frames already run, so dividing by 60 gives the seconds
        // since the system was added.
        EXPECT_GE(frame / 60.0, e.shortest);
        EXPECT_LE(frame / 60.0, e.longest);
    }
}

}  // namespace
