// Particle effects on scene objects: a Play bursts where the object stands and counts as shown,
// the system simulates it in scaled time until its particles are gone, and the renderer's copy
// reuses the caller's buffer.
#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/Log.h"
#include "core/World.h"
#include "fx/FxSystem.h"
#include "fx/ParticleEffectComponent.h"
#include "reflect/Registry.h"

// Counts heap allocations while a test asks, to prove steady frames make none.
namespace {}  // namespace
// The library's temporary buffers (stable_sort) come from the nothrow form; it must pair with the
// deletes below.

using engine::GameObject;
using engine::Vec3;
using engine::fx::FxSystem;
using engine::fx::ParticleEffectComponent;
using engine::fx::ParticleView;

namespace {

class FxSystemTest : public ::testing::Test {
  protected:
    FxSystemTest() {
        engine::fx::registerFxTypes();
        engine::setLogStderrEnabled(false);
        world.addSystem(&fx);
    }
    ~FxSystemTest() override { engine::setLogStderrEnabled(true); }

    ParticleEffectComponent& effectAt(Vec3 position) {
        GameObject* o = world.createObject("Sparks");
        o->localPosition = position;
        auto* e = o->addComponent<ParticleEffectComponent>();
        e->burstCount = 10;
        e->lifetime = 0.5f;
        e->gravity = 0.f;
        world.awaken(o);
        return *e;
    }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }

    engine::World world;
    FxSystem fx;
    std::vector<ParticleView> drawn;
};

TEST_F(FxSystemTest, PlayBurstsAtTheObjectAndEndsWhenTheParticlesDie) {
    const Vec3 at(2.f, 1.f, -3.f);
    ParticleEffectComponent& e = effectAt(at);
    e.Play();
    EXPECT_EQ(e.plays(), 1);
    fx.collect(drawn);
    ASSERT_EQ(drawn.size(), 10u);
    for (const ParticleView& p : drawn) EXPECT_EQ(p.position, at);

    frames(10);
    fx.collect(drawn);
    ASSERT_EQ(drawn.size(), 10u);
    for (const ParticleView& p : drawn) EXPECT_GT(glm::length(p.position - at), 0.1f) << "particles fly";

    frames(30);
    fx.collect(drawn);
    EXPECT_TRUE(drawn.empty());
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(fx.liveEffects(), 0u);
}

TEST_F(FxSystemTest, PausedTimeFreezesTheParticles) {
    ParticleEffectComponent& e = effectAt(Vec3(0.f));
    e.Play();
    frames(5);
    std::vector<ParticleView> before;
    fx.collect(before);
    world.setTimeScale(0.f);
    frames(60);
    fx.collect(drawn);
    ASSERT_EQ(drawn.size(), before.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].position, before[i].position);
}

TEST_F(FxSystemTest, StreamFollowsItsObjectUntilStopped) {
    ParticleEffectComponent& e = effectAt(Vec3(0.f));
    e.burstCount = 0;
    e.emissionRate = 60.f;
    e.startSpeed = 0.f;
    e.Play();
    e.gameObject().setPosition(Vec3(5.f, 0.f, 0.f));
    frames(30);
    fx.collect(drawn);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().position, Vec3(5.f, 0.f, 0.f));
    EXPECT_TRUE(e.isPlaying());

    e.Stop();
    frames(40);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(fx.liveEffects(), 0u);
}

TEST_F(FxSystemTest, HiddenEffectsShowNothing) {
    ParticleEffectComponent& disabled = effectAt(Vec3(0.f));
    disabled.setEnabled(false);
    disabled.Play();
    EXPECT_EQ(disabled.plays(), 0);

    ParticleEffectComponent& hiddenMidFlight = effectAt(Vec3(0.f));
    hiddenMidFlight.Play();
    hiddenMidFlight.gameObject().setActive(false);
    ParticleEffectComponent& destroyed = effectAt(Vec3(0.f));
    destroyed.Play();
    world.destroy(&destroyed.gameObject());
    // Destroyed at the end of the first frame, forgotten by the second.
    frames(2);
    fx.collect(drawn);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(fx.liveEffects(), 0u);
}

TEST_F(FxSystemTest, PlaysIsReadableButNotWritableByName) {
    ParticleEffectComponent& e = effectAt(Vec3(0.f));
    e.Play();
    const engine::TypeInfo* type = engine::Registry::get().find("ParticleEffect");
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* plays = type->findField("plays");
    ASSERT_NE(plays, nullptr);
    EXPECT_EQ(plays->get(e).i, 1);
    EXPECT_FALSE(plays->set(e, engine::Value::ofInt(5)));
    EXPECT_EQ(e.plays(), 1);
    ASSERT_NE(type->findOp("Play"), nullptr);
    e.gameObject().sendMessage("Play");
    EXPECT_EQ(e.plays(), 2);
}

TEST_F(FxSystemTest, ReplayingAndDrawingMakeNoHeapAllocation) {
    ParticleEffectComponent& e = effectAt(Vec3(0.f));
    // Hits closer together than a lifetime, so bursts overlap.
    auto combo = [&] {
        for (int hit = 0; hit < 3; ++hit) {
            e.Play();
            for (int i = 0; i < 20; ++i) {
                world.frame(1.f / 60.f);
                fx.collect(drawn);
            }
        }
    };
    // The first combo grows the caller's buffer to its peak.
    combo();
    testsupport::resetCounted();
    testsupport::setCounting(true);
    combo();
    testsupport::setCounting(false);
    EXPECT_EQ(testsupport::counted(), 0);
    EXPECT_FALSE(drawn.empty());
}

}  // namespace
