/*
 * Drives a ParticleEffect directly, with no world or scene object, and checks its motion, fading,
 * emission, capacity, seeding and allocations. Tests start from the settings burst() returns,
 * change the fields they are about, then call play() and step update() by hand. Time moves only
 * through those steps, so expected positions, sizes and counts follow by arithmetic from the
 * settings.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "fx/ParticleEffect.h"

// Counts heap allocations so the steady-state test can prove update() never makes one.
namespace {}

using engine::Vec3;
using engine::Vec4;
using engine::fx::ParticleEffect;
using engine::fx::ParticleSettings;

namespace {

// emissionRate stays at its default here; tests that need a stream set it themselves. Changing a
// value shifts the numbers the tests below expect.
ParticleSettings burst() {
    ParticleSettings s;
    s.capacity = 64;
    s.burstCount = 20;
    s.lifetime = 1.0f;
    s.startSpeed = 2.0f;
    s.direction = Vec3(0.0f, 0.0f, 1.0f);
    s.spreadDegrees = 30.0f;
    s.gravity = Vec3(0.0f);
    s.startSize = 0.4f;
    s.endSize = 0.0f;
    s.startColor = Vec4(1.0f, 0.5f, 0.0f, 1.0f);
    s.endColor = Vec4(1.0f, 0.5f, 0.0f, 0.0f);
    return s;
}

TEST(ParticleEffect, BurstFliesWithinTheConeAndFadesOverItsLife) {
    ParticleEffect fx(burst());
    const Vec3 origin(1.0f, 2.0f, 3.0f);
    fx.play(origin);
    ASSERT_EQ(fx.particles().size(), 20u);
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying());

    fx.update(0.5f);
    ASSERT_EQ(fx.particles().size(), 20u);
    // The spread is measured from the axis, not across the whole cone: with the direction along z,
    // a unit travel vector's z is the cosine of its angle.
    const float cosSpread = std::cos(glm::radians(30.0f));
    for (const auto& p : fx.particles()) {
        const Vec3 travel = p.position - origin;
        EXPECT_NEAR(glm::length(travel), 1.0f, 1e-4f);  // 2 m/s for half a second
        EXPECT_GE(glm::normalize(travel).z, cosSpread - 1e-4f);
        // Half the lifetime gives the midpoint: size 0.4 to 0 is 0.2, alpha 1 to 0 is 0.5.
        EXPECT_NEAR(p.size, 0.2f, 1e-5f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    }

    // The age now equals the lifetime exactly, and that already ends a particle.
    fx.update(0.5f);
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.isPlaying());
}

TEST(ParticleEffect, GravityBendsThePath) {
    ParticleSettings s = burst();
    s.spreadDegrees = 0.0f;
    s.gravity = Vec3(0.0f, -10.0f, 0.0f);
    ParticleEffect fx(s);
    fx.play(Vec3(0.0f));
    for (int i = 0; i < 10; ++i) fx.update(0.05f);
    const auto& p = fx.particles()[0];
    EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);
    // Velocity changes before position: step k moves y by -0.5k * 0.05, and k = 1 to 10 sums to
    // -1.375.
    EXPECT_LT(p.position.y, -1.0f);  // about -1.375 with this explicit step
}

TEST(ParticleEffect, StreamEmitsAtItsRateUntilStoppedThenLiveParticlesFinish) {
    ParticleSettings s = burst();
    s.burstCount = 0;
    s.emissionRate = 10.0f;
    s.lifetime = 2.0f;
    ParticleEffect fx(s);
    fx.play(Vec3(0.0f));
    for (int i = 0; i < 100; ++i) fx.update(0.01f);
    // One second at 10 per second; the 2 s lifetime means none has died yet. The margin of one
    // allows for rounding in the summed steps.
    EXPECT_NEAR(static_cast<int>(fx.particles().size()), 10, 1);

    fx.stop();
    EXPECT_FALSE(fx.isEmitting());
    fx.update(0.5f);
    EXPECT_NEAR(static_cast<int>(fx.particles().size()), 10, 1);
    EXPECT_TRUE(fx.isPlaying());
    fx.update(2.0f);
    EXPECT_FALSE(fx.isPlaying());
}

TEST(ParticleEffect, NeverHoldsMoreThanItsCapacity) {
    ParticleSettings s = burst();
    s.capacity = 8;
    s.emissionRate = 1000.0f;
    ParticleEffect fx(s);
    fx.play(Vec3(0.0f));
    // The burst of 20 is cut to the 8 that fit.
    EXPECT_EQ(fx.particles().size(), 8u);
    fx.update(0.1f);
    EXPECT_EQ(fx.particles().size(), 8u);
}

TEST(ParticleEffect, SameSeedSameParticlesOtherSeedOtherParticles) {
    auto positionsAfter = [](std::uint32_t seed) {
        ParticleSettings s = burst();
        s.seed = seed;
        ParticleEffect fx(s);
        fx.play(Vec3(0.0f));
        fx.update(0.25f);
        return std::vector<engine::fx::Particle>(fx.particles().begin(), fx.particles().end());
    };
    const auto a = positionsAfter(7), b = positionsAfter(7), c = positionsAfter(8);
    ASSERT_EQ(a.size(), b.size());
    bool anyDifferent = false;
    // Indexing c by a's size relies on both runs holding the full burst, as 0.25 s is short of the
    // lifetime.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        anyDifferent = anyDifferent || a[i].position != c[i].position;
    }
    EXPECT_TRUE(anyDifferent);
}

TEST(ParticleEffect, PlayingAndUpdatingDoNotAllocate) {
    ParticleSettings s = burst();
    s.emissionRate = 200.0f;
    ParticleEffect fx(s);
    // Read after construction, so only play(), update() and stop() are measured. At 200 per second
    // the 64 slots fill, which covers the full state too.
    const long before = testsupport::totalAllocations();
    for (int round = 0; round < 5; ++round) {
        fx.play(Vec3(static_cast<float>(round), 0.0f, 0.0f));
        for (int i = 0; i < 60; ++i) fx.update(1.0f / 60.0f);
        fx.stop();
    }
    EXPECT_EQ(testsupport::totalAllocations(), before);
}

TEST(ParticleEffect, ZeroStepChangesNothing) {
    ParticleEffect fx(burst());
    fx.play(Vec3(0.0f));
    const Vec3 first = fx.particles()[0].position;
    fx.update(0.0f);
    EXPECT_EQ(fx.particles()[0].position, first);
    EXPECT_EQ(fx.particles()[0].size, 0.4f);
}

}  // namespace
