// Steps and ray casts run every fixed step of a fight, so in the steady state they must not touch
// the heap. The library allocates through malloc, not operator new: the shared counter counts there.
#include <cstdlib>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "Bodies.h"

namespace physics_test {
namespace {

BodyDesc fighter(std::uint64_t user) {
    BodyDesc d = capsule(0.3f, 1.8f, true);
    d.mass = 60.f;
    d.drag = 2.f;
    d.freezeRotationX = d.freezeRotationZ = true;
    d.layer = 8;
    d.user = user;
    return d;
}

TEST(PhysicsAllocation, SteadyFightStepsAndRaysDoNotAllocate) {
    if (!testsupport::countsMalloc()) GTEST_SKIP() << "the sanitizer owns malloc";
    // The counter itself must see allocations, or the zero below proves nothing.
    testsupport::setCounting(true);
    void* volatile probe = std::malloc(32);
    testsupport::setCounting(false);
    std::free(probe);
    ASSERT_EQ(testsupport::counted(), 1);

    PhysicsWorld world;
    addFloor(world);
    BodyId player = world.create(fighter(1), Vec3(0.f, 0.9f, 0.f), kIdentity);
    BodyId enemy = world.create(fighter(2), Vec3(0.7f, 0.9f, 0.f), kIdentity);
    BodyDesc fistDesc = trigger(Vec3(0.15f));
    fistDesc.kinematic = true;
    fistDesc.layer = 9;
    BodyId fist = world.create(fistDesc, Vec3(0.4f, 1.3f, 0.f), kIdentity);
    for (int i = 0; i < 6; ++i) {
        // Offset shapes take another path through the library; it must not allocate either.
        BodyDesc crate = box(Vec3(0.25f), true);
        crate.shape.center = Vec3(0.f, 0.25f * float(i % 2), 0.f);
        world.create(crate, Vec3(-3.f + float(i), 2.f, 2.f), kIdentity);
    }

    RayHit hit;
    long hits = 0;
    auto frame = [&](int i) {
        // The strike volume follows the hand and switches on and off, as during a combo.
        if (i % 10 == 0) world.setEnabled(fist, (i / 10) % 2 == 0);
        world.moveKinematic(fist, Vec3(0.4f + 0.1f * float(i % 5), 1.3f, 0.f), kIdentity);
        world.addForce(player, Vec3(30.f, 0.f, 0.f));
        world.addForce(enemy, Vec3(-30.f, 0.f, 0.f));

        testsupport::setCounting(true);
        world.step(0.02f);
        hits += int(world.triggerEntries().size());
        hits += world.raycast(Vec3(-5.f, 1.f, 0.f), Vec3(1.f, 0.f, 0.f), 20.f, 1u << 8, hit) ? 1 : 0;
        hits += world.raycast(Vec3(0.f, 5.f, 2.f), Vec3(0.f, -1.f, 0.f), 20.f, ~0u, hit, true) ? 1 : 0;
        testsupport::setCounting(false);
    };
    for (int i = 0; i < 200; ++i) frame(i);
    testsupport::resetCounted();
    for (int i = 200; i < 600; ++i) frame(i);
    EXPECT_EQ(testsupport::counted(), 0);
    EXPECT_GT(hits, 0);
}

}  // namespace
}  // namespace physics_test
