/*
 * Drives PhysicsWorld directly through body ids, with no game objects, and checks resting, layer
 * filtering, forces, gravity, frozen rotation, kinematic motion and id lifetime. Each test builds
 * its own world, creates bodies from the descriptions in Bodies.h, advances it in steps of 0.02 s
 * and reads the result back as a transform or velocity. Where one scenario has several inputs, a
 * small case struct or a bool feeds a parameterised fixture. Worlds share nothing, but the engine
 * log is global, so tests that provoke refusals silence it and clear its lines.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Bodies.h"
#include "core/Log.h"

namespace physics_test {
namespace {

Vec3 positionOf(const PhysicsWorld& world, BodyId id) {
    Vec3 p;
    Quat q;
    world.getTransform(id, p, q);
    return p;
}

Vec3 upOf(const PhysicsWorld& world, BodyId id) {
    Vec3 p;
    Quat q;
    world.getTransform(id, p, q);
    return q * Vec3(0.f, 1.f, 0.f);
}

// halfSize doubles as the expected resting height, because the floor's top face is at y = 0.
struct RestCase {
    float halfSize;
    float startHeight;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RestCase.
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << "half size " << c.halfSize;
}

class PhysicsRest : public testing::TestWithParam<RestCase> {};

TEST_P(PhysicsRest, BoxFallsOntoFloorAndRests) {
    const RestCase& c = GetParam();
    PhysicsWorld world;
    addFloor(world);
    BodyId crate = world.create(box(Vec3(c.halfSize), true), Vec3(0.f, c.startHeight, 0.f), kIdentity);
    // 3 s of simulation. The longest drop, 3 m for the largest crate, takes about 0.8 s, which
    // leaves the rest for settling.
    run(world, 150);
    // The tolerance grows with the box: 0.0225 for half size 0.025 and 0.22 for half size 2. Even
    // the smallest box must keep its centre above the floor's surface.
    EXPECT_NEAR(positionOf(world, crate).y, c.halfSize, 0.02f + 0.1f * c.halfSize);
    EXPECT_LT(glm::length(world.velocity(crate)), 0.05f);
    EXPECT_GT(upOf(world, crate).y, 0.999f);
}

// From the smallest body the game uses to a large crate.
INSTANTIATE_TEST_SUITE_P(Sizes, PhysicsRest,
                         testing::Values(RestCase{0.025f, 0.5f}, RestCase{0.5f, 3.f}, RestCase{2.f, 5.f}));

struct LayerCase {
    const char* name;
    bool separateBeforeLanding;
};

void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsLayers : public testing::TestWithParam<LayerCase> {};

// A crate falls through a floor whose layer it does not collide with, whether the matrix changes
// before it arrives or while it already rests there.
TEST_P(PhysicsLayers, SeparatedLayersPassThrough) {
    PhysicsWorld world;
    addFloor(world, 1);
    BodyDesc d = box(Vec3(0.5f), true);
    d.layer = 3;
    BodyId crate = world.create(d, Vec3(0.f, 1.f, 0.f), kIdentity);
    // The crate starts 0.5 m clear of the floor and needs about 0.3 s to reach it, so no contact
    // exists yet.
    if (GetParam().separateBeforeLanding) world.setLayerCollision(1, 3, false);
    run(world, 60);
    if (!GetParam().separateBeforeLanding) {
        EXPECT_NEAR(positionOf(world, crate).y, 0.5f, 0.03f);
        // The layers are given in the opposite order here, since a pair must mean the same either
        // way round. The resting crate has to lose its support and start falling.
        world.setLayerCollision(3, 1, false);
        run(world, 60);
    }
    EXPECT_FALSE(world.layersCollide(1, 3));
    EXPECT_TRUE(world.layersCollide(1, 1));
    // The slab's underside is at y = -1, so a crate centre below -2 has passed right through.
    EXPECT_LT(positionOf(world, crate).y, -2.f);
}

INSTANTIATE_TEST_SUITE_P(Matrix, PhysicsLayers,
                         testing::Values(LayerCase{"BeforeLanding", true}, LayerCase{"WhileResting", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Layer numbers at the edges of 0..31: the last one is a layer like any other, the next is refused.
TEST(PhysicsLayerRange, LastLayerWorksAndTheNextIsRefused) {
    PhysicsWorld world;
    world.setLayerCollision(31, 0, false);
    EXPECT_FALSE(world.layersCollide(31, 0));
    EXPECT_FALSE(world.layersCollide(0, 31));
    EXPECT_TRUE(world.layersCollide(31, 31));
    engine::setLogStderrEnabled(false);
    // Emptied first, so the message found below can only come from the refused call.
    engine::clearLogLines();
    world.setLayerCollision(32, 0, false);
    EXPECT_NE(engine::takeLogLines().find("layers 32, 0 out of 0..31"), std::string::npos);
    EXPECT_FALSE(world.layersCollide(32, 32));
    // Had 32 wrapped round to 0, the refused call would have cleared this pair.
    EXPECT_TRUE(world.layersCollide(0, 0));
    EXPECT_TRUE(world.layersCollide(30, 0));

    // A body on layer 31 keeps it: it falls through a floor its layer does not collide with.
    addFloor(world, 0);
    BodyDesc d = box(Vec3(0.5f), true);
    d.layer = 31;
    BodyId crate = world.create(d, Vec3(0.f, 1.f, 0.f), kIdentity);
    run(world, 60);
    EXPECT_LT(positionOf(world, crate).y, -2.f);
}

struct ForceCase {
    float mass;
    float drag;
};

void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << "mass " << c.mass << ", drag " << c.drag;
}

class PhysicsForce : public testing::TestWithParam<ForceCase> {};

TEST_P(PhysicsForce, ForceLastsOneStepAndDragDecaysVelocity) {
    const float dt = 0.02f;
    const Vec3 force(10.f, 0.f, -4.f);
    PhysicsWorld world;
    BodyDesc d = sphere(0.5f, true);
    d.mass = GetParam().mass;
    d.drag = GetParam().drag;
    d.useGravity = false;
    BodyId ball = world.create(d, Vec3(0.f), kIdentity);
    // Drag divides the velocity by 1 + drag * dt on each step. With mass 2 and drag 3, x goes from
    // 0.1 to about 0.0943 after the first step and 0.0890 after the second.
    float decay = 1.f / (1.f + GetParam().drag * dt);

    world.addForce(ball, force);
    world.step(dt);
    Vec3 expected = force * dt / GetParam().mass * decay;
    EXPECT_NEAR(world.velocity(ball).x, expected.x, 1e-5f);
    EXPECT_NEAR(world.velocity(ball).z, expected.z, 1e-5f);

    // No force is added again, so a force that outlived its step would show up as extra speed
    // here.
    world.step(dt);
    expected *= decay;
    EXPECT_NEAR(world.velocity(ball).x, expected.x, 1e-5f);
    EXPECT_NEAR(world.velocity(ball).z, expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsForce,
                         testing::Values(ForceCase{1.f, 0.f}, ForceCase{2.5f, 0.f}, ForceCase{2.f, 3.f},
                                         ForceCase{70.f, 10.f}));

TEST(PhysicsBody, GravityIsConfigurableAndCanBeSwitchedOffPerBody) {
    PhysicsWorld world;
    EXPECT_FLOAT_EQ(world.gravity().y, -9.81f);
    world.setGravity(Vec3(0.f, -20.f, 0.f));
    BodyDesc floating = sphere(0.2f, true);
    floating.useGravity = false;
    BodyId heavy = world.create(sphere(0.2f, true), Vec3(0.f, 10.f, 0.f), kIdentity);
    BodyId light = world.create(floating, Vec3(3.f, 10.f, 0.f), kIdentity);
    world.step(0.02f);
    // One step from rest: -20 * 0.02 = -0.4.
    EXPECT_NEAR(world.velocity(heavy).y, -0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(world.velocity(light).y, 0.f);
}

class PhysicsFrozenRotation : public testing::TestWithParam<bool> {};

// A fighter is a capsule hit high up by a heavy ball. Frozen X and Z keep it upright; the free
// capsule shows the hit really does tip it.
TEST_P(PhysicsFrozenRotation, CapsuleStaysUprightWhenPushedOffCentre) {
    const bool frozen = GetParam();
    PhysicsWorld world;
    addFloor(world);
    BodyDesc fighter = capsule(0.3f, 1.8f, true);
    fighter.mass = 60.f;
    fighter.freezeRotationX = frozen;
    fighter.freezeRotationZ = frozen;
    BodyId capsule = world.create(fighter, Vec3(0.f, 0.9f, 0.f), kIdentity);
    run(world, 10);

    BodyDesc ballDesc = sphere(0.2f, true);
    ballDesc.mass = 40.f;
    // Without gravity the ball keeps its height of 1.6, well above the capsule's centre at 0.9, so
    // the hit has leverage to tip it.
    ballDesc.useGravity = false;
    BodyId ball = world.create(ballDesc, Vec3(-2.f, 1.6f, 0.1f), kIdentity);
    world.setVelocity(ball, Vec3(12.f, 0.f, 0.f));
    // The ball arrives after roughly 0.13 s, leaving about a second for a free capsule to topple.
    run(world, 60);

    if (frozen) {
        EXPECT_GT(upOf(world, capsule).y, 0.9999f);
    } else {
        EXPECT_LT(upOf(world, capsule).y, 0.95f);
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, PhysicsFrozenRotation, testing::Bool(),
                         [](const auto& info) { return info.param ? "Frozen" : "Free"; });

TEST(PhysicsBody, KinematicBodyPushesOnlyWhenMovedNotWhenTeleported) {
    PhysicsWorld world;
    addFloor(world);
    BodyDesc paddleDesc = box(Vec3(0.2f, 0.5f, 0.5f));
    paddleDesc.kinematic = true;
    BodyId paddle = world.create(paddleDesc, Vec3(-1.f, 0.5f, 0.f), kIdentity);
    BodyId crate = world.create(box(Vec3(0.3f), true), Vec3(0.f, 0.3f, 0.f), kIdentity);
    run(world, 20);

    // A teleport past the crate's side must not fling it.
    world.setTransform(paddle, Vec3(-0.6f, 0.5f, 0.f), kIdentity);
    // The paddle's face now stands 0.1 short of the crate. If the 0.4 m jump counted as motion, it
    // would be a speed of 20 m/s.
    run(world, 5);
    EXPECT_LT(glm::length(world.velocity(crate)), 0.05f);

    // A new target is set before every step, 0.04 m further on, which makes 0.04 / 0.02 = 2 m/s.
    // The paddle ends at x = 0.4 with its face at 0.6, pushing the crate ahead of it.
    for (int i = 0; i < 25; ++i) {
        world.moveKinematic(paddle, Vec3(-0.6f + 0.04f * float(i + 1), 0.5f, 0.f), kIdentity);
        world.step(0.02f);
    }
    EXPECT_NEAR(world.velocity(paddle).x, 2.f, 0.01f);
    EXPECT_GT(positionOf(world, crate).x, 0.4f);
}

TEST(PhysicsBody, DestroyedIdsStayDeadAndAreNotReused) {
    engine::setLogStderrEnabled(false);
    PhysicsWorld world;
    BodyId first = world.create(box(Vec3(0.5f), true), Vec3(0.f, 5.f, 0.f), kIdentity);
    world.destroy(first);
    // Created straight after the destroy, when the freed slot is available, yet its id must differ
    // from the old one.
    BodyId second = world.create(box(Vec3(0.5f), true), Vec3(1.f, 5.f, 0.f), kIdentity);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_FALSE(world.isValid(0));
    EXPECT_TRUE(world.isValid(second));

    // Stale ids are refused without touching the body that took the slot.
    world.setTransform(first, Vec3(9.f), kIdentity);
    world.setEnabled(first, false);
    world.destroy(first);
    Vec3 p;
    Quat q;
    world.getTransform(first, p, q);
    EXPECT_EQ(p, Vec3(0.f));
    // Exact comparison works because the world is never stepped, so gravity has not moved the
    // body.
    EXPECT_EQ(positionOf(world, second), Vec3(1.f, 5.f, 0.f));
    EXPECT_TRUE(world.isEnabled(second));
    engine::clearLogLines();
    engine::setLogStderrEnabled(true);
}

}  // namespace
}  // namespace physics_test
