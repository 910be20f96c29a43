// Agents on scene objects: walking, following objects moved by others, knockback, no mesh yet.
#include <algorithm>
#include <cstdio>

#include "AllocationCounter.h"
#include "NavScene.h"
#include "reflect/Registry.h"

namespace navscene {
namespace {

using NavAgents = NavScene;

TEST_F(NavAgents, WalksAroundTheWallAndStops) {
    wake();
    GameObject* o = walker(Vec3(-4.f, 0.1f, 0.f));
    world.awaken(o);
    auto* agent = o->getComponent<NavAgent>();
    agent->setDestination(Vec3(4.f, 0.1f, 0.f));
    // One frame has to be enough for both a path and a first bit of speed.
    frames(1);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(glm::length(agent->velocity()), 0.f);
    ASSERT_TRUE(walkUntilStopped(agent));
    EXPECT_LT(groundDistance(o->position(), Vec3(4.f, 0.1f, 0.f)), 0.2f);
    EXPECT_NEAR(o->position().y, 0.1f, 0.05f) << "an object without a body stands on the mesh";
    EXPECT_EQ(agent->velocity(), Vec3(0.f));
    // It turned from +Z towards its last heading, east.
    EXPECT_GT(o->forward().x, 0.5f);
    // Frames after the stop show that the agent stays at its goal and does not drift or set off
    // again.
    frames(10);
    EXPECT_LT(groundDistance(o->position(), Vec3(4.f, 0.1f, 0.f)), 0.2f);
}

TEST_F(NavAgents, ContinuesFromWhereItsObjectWasPut) {
    wake();
    GameObject* o = walker(Vec3(-4.f, 0.1f, -6.f));
    world.awaken(o);
    auto* agent = o->getComponent<NavAgent>();
    agent->setDestination(Vec3(4.f, 0.1f, -6.f));
    // Gets the agent well under way first, so that it has a position and a course of its own to
    // disagree with the move below.
    frames(30);
    // Three metres to the side of the straight line along z -6. An agent that wrote its old
    // position back would miss the 0.2 m check by far, while one frame of walking from here still
    // fits in it.
    const Vec3 put(-2.f, 0.1f, -9.f);
    o->setPosition(put);  // by the console or game code, without telling anyone
    frames(1);
    EXPECT_LT(groundDistance(o->position(), put), 0.2f) << "the agent must not drag it back";
    EXPECT_TRUE(agent->hasPath());
    // The destination is not set again: the agent has to find its way to the old one from the new
    // spot.
    ASSERT_TRUE(walkUntilStopped(agent));
    EXPECT_LT(groundDistance(o->position(), Vec3(4.f, 0.1f, -6.f)), 0.2f);
}

// An enemy hit while standing or walking slides back on its body; its agent picks up from there.
TEST_F(NavAgents, KnockedBackBodyIsNotSnappedBack) {
    wake();
    GameObject* standing = fighter(Vec3(-6.f, 0.1f, 6.f));
    GameObject* walking = fighter(Vec3(6.f, 0.1f, -6.f));
    // The order matters: the check further down reads crowd agent 0 as the standing one, so that
    // one has to be awakened first.
    world.awaken(standing);
    world.awaken(walking);
    frames(30);
    walking->getComponent<NavAgent>()->setDestination(Vec3(10.f, 0.1f, -6.f));
    frames(20);
    // Makes sure the push meets an agent that is really walking, or the second half of the test
    // would only repeat the standing case.
    ASSERT_GT(glm::length(walking->getComponent<NavAgent>()->velocity()), 1.f);

    const float standingZ = standing->position().z, walkingZ = walking->position().z;
    // The walking agent returns to its goal at z -6 after the push, so its final position would
    // hide the slide. The lowest z it reaches is kept instead; the standing agent has no goal to
    // return to, and its end position is enough.
    float walkingMinZ = walkingZ;
    // The push runs along -Z, square to the walking agent's course along +X, so a change in z
    // comes from the knockback and not from its walk.
    for (GameObject* o : {standing, walking})
        o->getComponent<Rigidbody>()->addForce(Vec3(0.f, 0.f, -3000000.f));
    for (int i = 0; i < 100; ++i) {
        frames(1);
        walkingMinZ = std::min(walkingMinZ, walking->position().z);
    }
    std::printf("knockback under an agent: standing %.3f m, walking %.3f m\n",
                standingZ - standing->position().z, walkingZ - walkingMinZ);
    EXPECT_GT(standingZ - standing->position().z, 0.25f);
    EXPECT_GT(walkingZ - walkingMinZ, 0.25f);
    // The standing agent now stands where it landed.
    EXPECT_LT(groundDistance(standing->position(), nav.crowd()->position(0)), 0.05f);
    EXPECT_EQ(standing->getComponent<NavAgent>()->velocity(), Vec3(0.f));
    // The knockback must not cost the agent its destination, which was given once, before the
    // push.
    ASSERT_TRUE(walkUntilStopped(walking->getComponent<NavAgent>()));
    EXPECT_LT(groundDistance(walking->position(), Vec3(10.f, 0.1f, -6.f)), 0.2f);
}

// Here wake() comes late on purpose, so that the object and its destination exist before there is
// a surface to walk on.
TEST_F(NavAgents, WaitsForASurfaceAndKeepsItsDestination) {
    GameObject* o = walker(Vec3(-4.f, 0.1f, -6.f));
    world.awaken(o);
    auto* agent = o->getComponent<NavAgent>();
    agent->setDestination(Vec3(4.f, 0.1f, -6.f));
    frames(10);
    EXPECT_EQ(agent->velocity(), Vec3(0.f));
    EXPECT_FALSE(agent->hasPath());
    // Compared exactly: without a surface the object must not be nudged at all, not even by
    // snapping it to a height.
    EXPECT_EQ(o->position(), Vec3(-4.f, 0.1f, -6.f));

    wake();  // the level's surface comes up
    // No second setDestination after wake(), so arriving proves that the early one was kept.
    ASSERT_TRUE(walkUntilStopped(agent));
    EXPECT_LT(groundDistance(o->position(), Vec3(4.f, 0.1f, -6.f)), 0.2f);

    // Without a surface nothing moves, and the agent reads as stopped.
    agent->setDestination(Vec3(-4.f, 0.1f, -6.f));
    // Switched off before a frame has run with the new destination, so the agent has somewhere to
    // go and must still stay put and report zero velocity.
    level->getComponent<NavMeshSurface>()->setEnabled(false);
    Vec3 at = o->position();
    frames(10);
    EXPECT_EQ(o->position(), at);
    EXPECT_EQ(agent->velocity(), Vec3(0.f));
}

TEST_F(NavAgents, PausedFramesMoveNothing) {
    wake();
    GameObject* o = walker(Vec3(-4.f, 0.1f, -6.f));
    world.awaken(o);
    o->getComponent<NavAgent>()->setDestination(Vec3(4.f, 0.1f, -6.f));
    frames(5);
    // Stops time in the middle of a walk; an agent already at rest would pass this test without
    // proving anything.
    world.setTimeScale(0.f);
    Vec3 at = o->position();
    frames(10);
    EXPECT_EQ(o->position(), at);
}

TEST_F(NavAgents, SteadyFramesDoNotAllocate) {
    if (!testsupport::countsMalloc()) GTEST_SKIP() << "the sanitizer owns malloc";
    wake();
    GameObject* a = fighter(Vec3(-6.f, 0.1f, -6.f));
    GameObject* b = walker(Vec3(6.f, 0.1f, 6.f));
    world.awaken(a);
    world.awaken(b);
    frames(20);
    // One step of the load. Only the two navigation calls are counted; giving orders, pushing the
    // body and the physics step lie outside the counted stretch and may allocate.
    auto run = [&](int i) {
        // Chasing back and forth around the wall, pushed now and then.
        if (i % 60 == 0) {
            // Flips every 60 steps: at i = 0 side is -1 and sends a to (-6, 6) and b to (6, -6),
            // at i = 60 they swap corners.
            float side = (i / 60) % 2 ? 1.f : -1.f;
            a->getComponent<NavAgent>()->setDestination(Vec3(6.f * side, 0.1f, -6.f * side));
            b->getComponent<NavAgent>()->setDestination(Vec3(-6.f * side, 0.1f, 6.f * side));
        }
        // Every 90 steps, so some pushes fall on a change of destination (0, 180, 360) and others
        // in mid-walk (90, 270).
        if (i % 90 == 0) a->getComponent<Rigidbody>()->addForce(Vec3(0.f, 0.f, 3000000.f));
        testsupport::setCounting(true);
        nav.fixedStep(0.02f);
        nav.animate(0.02f);
        testsupport::setCounting(false);
        physics.fixedStep(0.02f);
    };
    // Warm-up: what these 200 steps allocate is thrown away by resetCounted. The second loop
    // carries on from i = 200, so the measured part still holds new destinations (240, 300 and so
    // on) and pushes (270, 360 and so on).
    for (int i = 0; i < 200; ++i) run(i);
    testsupport::resetCounted();
    for (int i = 200; i < 600; ++i) run(i);
    EXPECT_EQ(testsupport::counted(), 0);
}

TEST(NavRegistry, TypesAndFieldsAreNamed) {
    engine::nav::registerNavTypes();
    // Repeated on purpose: registering twice must be harmless, and the lookups below must still
    // succeed.
    engine::nav::registerNavTypes();
    const auto& r = engine::Registry::get();
    ASSERT_NE(r.find("NavMeshSurface"), nullptr);
    EXPECT_NE(r.find("NavMeshSurface")->findField("mesh"), nullptr);
    const engine::TypeInfo* agent = r.find("NavAgent");
    ASSERT_NE(agent, nullptr);
    // Fields are looked up by their text names, so renaming one in the registration fails here,
    // with the missing name printed.
    for (const char* f :
         {"speed", "acceleration", "angularSpeed", "stoppingDistance", "radius", "updateRotation"})
        EXPECT_NE(agent->findField(f), nullptr) << f;
}

}  // namespace
}  // namespace navscene
