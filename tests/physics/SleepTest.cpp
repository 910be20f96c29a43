// Bodies at rest sleep and wake; pairs that can do nothing skip the narrow phase.
#include <functional>

#include <gtest/gtest.h>

#include "Bodies.h"

namespace physics_test {
namespace {

// A crate on the floor, stepped until it has slept.
struct RestingCrate {
    PhysicsWorld world;
    BodyId crate = 0;
    RestingCrate() {
        addFloor(world);
        // Half size 0.5 with the centre at y = 0.5 puts the underside at y = 0, so the crate
        // starts in its resting place instead of dropping into it.
        crate = world.create(box(Vec3(0.5f), true), Vec3(0.f, 0.5f, 0.f), kIdentity);
        // Must be long enough for the crate to fall asleep; PhysicsWake asserts that it has before
        // it tries to wake it.
        run(world, 200);
    }
};

struct WakeCase {
    const char* name;
    // Runs on a crate already asleep. The test makes one more step afterwards, so a case need not
    // step the world itself.
    std::function<void(RestingCrate&)> wake;
};

void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsWake : public testing::TestWithParam<WakeCase> {};

// The first assertion keeps a crate that never slept from passing. Checking after a step shows
// that the crate is still awake once the world has moved on, not just at the moment of the call.
TEST_P(PhysicsWake, RestingBodySleepsUntilWoken) {
    RestingCrate scene;
    ASSERT_FALSE(scene.world.isAwake(scene.crate));
    GetParam().wake(scene);
    scene.world.step(0.02f);
    EXPECT_TRUE(scene.world.isAwake(scene.crate));
}

INSTANTIATE_TEST_SUITE_P(
    Wakers, PhysicsWake,
    testing::Values(
        WakeCase{"force", [](RestingCrate& s) { s.world.addForce(s.crate, Vec3(0.f, 0.f, 500.f)); }},
        WakeCase{"velocity", [](RestingCrate& s) { s.world.setVelocity(s.crate, Vec3(1.f, 0.f, 0.f)); }},
        WakeCase{"teleport",
                 [](RestingCrate& s) { s.world.setTransform(s.crate, Vec3(2.f, 3.f, 0.f), kIdentity); }},
        WakeCase{"gravity", [](RestingCrate& s) { s.world.setGravity(Vec3(0.f, 9.81f, 0.f)); }},
        WakeCase{"contact",
                 [](RestingCrate& s) {
                     // The ball's underside starts at 1.4 - 0.3 = 1.1, which is 0.1 above the
                     // crate's top at 1.0. At 5 units per second it closes that gap in about 0.02
                     // s, well within the run. No call names the crate, so only the touch can wake
                     // it.
                     BodyId ball = s.world.create(sphere(0.3f, true), Vec3(0.f, 1.4f, 0.f), kIdentity);
                     s.world.setVelocity(ball, Vec3(0.f, -5.f, 0.f));
                     run(s.world, 5);
                 }}),
    [](const testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

// A zero force and a velocity equal to the current one must not count as changes, or a caller that
// writes them every step would keep a resting body awake.
TEST(PhysicsSleep, ChangesThatLeaveABodyAtRestLetItSleep) {
    RestingCrate scene;
    scene.world.addForce(scene.crate, Vec3(0.f));
    scene.world.setVelocity(scene.crate, scene.world.velocity(scene.crate));
    scene.world.step(0.02f);
    EXPECT_FALSE(scene.world.isAwake(scene.crate));
}

struct PairCase {
    const char* name;
    // Builds the pair and returns how many narrow-phase tests a steady step makes.
    std::function<int(PhysicsWorld&)> steadyTests;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsPairs : public testing::TestWithParam<PairCase> {};

// The case fills the empty world and steps it itself, then hands back the count. A negative result
// means its own setup check failed, and it fails here too because it is not 0.
TEST_P(PhysicsPairs, OnlyPairsThatCanDoSomethingAreTested) {
    PhysicsWorld world;
    EXPECT_EQ(GetParam().steadyTests(world), 0) << GetParam().name;
}

// Two overlapping fixed boxes, a kinematic mover touching a wall, a switched-off trigger around a
// body: none of them pushes or reports anything.
INSTANTIATE_TEST_SUITE_P(
    Idle, PhysicsPairs,
    testing::Values(PairCase{"fixed_fixed",
                             [](PhysicsWorld& w) {
                                 w.create(box(Vec3(1.f)), Vec3(0.f), kIdentity);
                                 w.create(box(Vec3(1.f)), Vec3(0.5f, 0.f, 0.f), kIdentity);
                                 run(w, 3);
                                 return w.narrowPhaseTests();
                             }},
                    PairCase{"kinematic_fixed",
                             [](PhysicsWorld& w) {
                                 BodyDesc mover = box(Vec3(0.5f));
                                 mover.kinematic = true;
                                 w.create(mover, Vec3(0.f), kIdentity);
                                 // The wall spans -0.5 to 1.5 in x and the mover -0.5 to 0.5, so
                                 // their bounds overlap and distance alone cannot explain a count
                                 // of 0.
                                 w.create(box(Vec3(1.f)), Vec3(0.5f, 0.f, 0.f), kIdentity);
                                 run(w, 3);
                                 return w.narrowPhaseTests();
                             }},
                    PairCase{"switched_off_trigger",
                             [](PhysicsWorld& w) {
                                 BodyDesc body = capsule(0.4f, 1.8f, false);
                                 body.kinematic = true;
                                 w.create(body, Vec3(0.f), kIdentity);
                                 BodyDesc volume = trigger(Vec3(0.3f));
                                 volume.kinematic = true;
                                 BodyId strike = w.create(volume, Vec3(0.f), kIdentity);
                                 run(w, 2);
                                 // Tested while on...
                                 if (w.narrowPhaseTests() != 1) return -1;
                                 // The count of 1 just before proves that this pair is tested
                                 // while the trigger is on, so the 0 expected now comes from
                                 // switching it off. It also relies on the count not being a
                                 // running total, which could never return to 0.
                                 w.setEnabled(strike, false);
                                 run(w, 3);
                                 return w.narrowPhaseTests();
                             }}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
