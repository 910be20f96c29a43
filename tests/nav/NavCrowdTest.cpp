/*
 * Steers agents over the baked sample arena in fixed steps of 0.02 s and checks where they end up,
 * how fast they go and what is left of their path. Each test gets a fresh mesh and a crowd of four
 * slots from the fixture; agents are added, given a destination, then moved by repeated update()
 * calls until hasPath() turns false. The rest covers teleporting, slot reuse, ids that name no
 * agent, and heap use during updates, which is counted through switches shared by the whole
 * program.
 */
#include <DetourAlloc.h>
#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "BakeHelpers.h"
#include "core/Log.h"
#include "nav/NavCrowd.h"

// Counts heap use while a test asks, to hold update() to its no-allocation promise: both the C++
// heap and the navigation library's own allocator hook are watched.
namespace {
bool gCounting = false;
int gAllocations = 0;
}  // namespace

namespace {

using engine::Vec3;
using engine::nav::AgentParams;
using engine::nav::NavCrowd;
using engine::nav::NavMesh;

// Takes its memory from malloc whether or not it is counting, because blocks from here are
// released with std::free.
void* countingDetourAlloc(std::size_t size, dtAllocHint) {
    if (gCounting) ++gAllocations;
    return std::malloc(size);
}

// Leaves height out, so a goal given at y 1.1 inside the pillar can be compared with a point on
// the floor.
float horizontalDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The sample arena: floor top at y 0.1; a wall |x| < 0.5, |z| < 3; a pillar 1.2 wide at (6, 6).
class NavCrowdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        mesh = NavMesh::load(BAKED_SAMPLE, error);
        ASSERT_NE(mesh, nullptr) << error;
        // The capacity of 4 is relied on by the slot test, which fills the crowd and uses 4 as the
        // first id out of range.
        crowd = std::make_unique<NavCrowd>(*mesh, 4);
    }
    // Steps until the agent stops; returns false if it never does.
    bool walkUntilStopped(int id, int maxSteps = 2000) {
        for (int i = 0; i < maxSteps; ++i) {
            crowd->update(0.02f);
            if (!crowd->hasPath(id)) return true;
        }
        return false;
    }
    // Declared before the crowd so that it is destroyed after it; the crowd is built on a
    // reference to this mesh.
    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<NavCrowd> crowd;
};

TEST_F(NavCrowdTest, WalksAroundTheWallAndStopsDead) {
    AgentParams params;
    params.stoppingDistance = 0.3f;
    const int id = crowd->addAgent(Vec3(-4.f, 0.1f, 0.f), params);
    ASSERT_GE(id, 0);
    const Vec3 goal(4.f, 0.1f, 0.f);
    crowd->setDestination(id, goal);
    // The distance is read after one step. Around the wall's corners the way is at least 4.6 + 1 +
    // 4.6, about 10.2 m, so the 9.5 below rules out the straight 8 m and leaves some slack for an
    // estimate.
    crowd->update(0.02f);
    // The straight line is 8 m, but it runs through the wall.
    EXPECT_GT(crowd->remainingDistance(id), 9.5f);
    bool stopped = false;
    // Stepped by hand and not with walkUntilStopped, because the wall and the speed limit have to
    // hold at each step, not just at the end.
    for (int i = 0; i < 2000 && !stopped; ++i) {
        crowd->update(0.02f);
        const Vec3 p = crowd->position(id);
        ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 3.f) << "walked through the wall at step " << i;
        ASSERT_LE(glm::length(crowd->velocity(id)), params.speed + 1e-3f);
        stopped = !crowd->hasPath(id);
    }
    ASSERT_TRUE(stopped);
    EXPECT_LE(horizontalDistance(crowd->position(id), goal), params.stoppingDistance + 0.01f);
    EXPECT_EQ(crowd->velocity(id), Vec3(0.f));
    EXPECT_EQ(crowd->remainingDistance(id), 0.f);
    const Vec3 rest = crowd->position(id);
    // One more simulated second: a stopped agent may not creep, not even by a tenth of a
    // millimetre.
    for (int i = 0; i < 50; ++i) crowd->update(0.02f);
    EXPECT_EQ(crowd->velocity(id), Vec3(0.f));
    EXPECT_LT(glm::length(crowd->position(id) - rest), 1e-4f);
}

TEST_F(NavCrowdTest, StopsOnceWithinStoppingDistance) {
    const Vec3 goal(8.f, 0.1f, 9.f);
    // A new agent for each distance, removed at the end of the round, so the runs start alike and
    // do not get in each other's way.
    for (float stoppingDistance : {0.f, 1.f, 3.f}) {
        AgentParams params;
        params.stoppingDistance = stoppingDistance;
        const int id = crowd->addAgent(Vec3(-8.f, 0.1f, 9.f), params);
        ASSERT_GE(id, 0);
        crowd->setDestination(id, goal);
        ASSERT_TRUE(walkUntilStopped(id)) << stoppingDistance;
        // With a stopping distance of 1 the agent must end between 0.85 and 1.06 m from the goal.
        // For 0 the lower bound is negative and only the upper one says anything.
        const float left = horizontalDistance(crowd->position(id), goal);
        EXPECT_LE(left, stoppingDistance + 0.06f) << stoppingDistance;
        // Stopped on reaching the distance, not somewhere short of it.
        EXPECT_GE(left, stoppingDistance - 0.15f) << stoppingDistance;
        EXPECT_EQ(crowd->velocity(id), Vec3(0.f));
        crowd->removeAgent(id);
    }
}

TEST_F(NavCrowdTest, DestinationInsideAPillarIsSnappedBesideIt) {
    const int id = crowd->addAgent(Vec3(2.f, 0.1f, 2.f), AgentParams{});
    ASSERT_GE(id, 0);
    const Vec3 pillar(6.f, 1.1f, 6.f);
    crowd->setDestination(id, pillar);
    ASSERT_TRUE(crowd->hasPath(id));
    const Vec3 snapped = crowd->destination(id);
    // The pillar reaches 0.6 m from its centre along x and z, so a point is outside its square
    // footprint once the larger of the two offsets exceeds 0.6.
    EXPECT_GT(std::max(std::abs(snapped.x - 6.f), std::abs(snapped.z - 6.f)), 0.6f);
    EXPECT_LT(horizontalDistance(snapped, pillar), 2.f);
    ASSERT_TRUE(walkUntilStopped(id));
    // Measured against the snapped point, since the requested one can never be reached.
    EXPECT_LE(horizontalDistance(crowd->position(id), snapped), 0.06f);
    EXPECT_EQ(crowd->velocity(id), Vec3(0.f));
}

TEST_F(NavCrowdTest, TeleportKeepsTheIdAndStops) {
    const int id = crowd->addAgent(Vec3(-4.f, 0.1f, 0.f), AgentParams{});
    ASSERT_GE(id, 0);
    crowd->setDestination(id, Vec3(4.f, 0.1f, 0.f));
    // The agent has to be moving, or the zero velocity after the teleport would prove nothing.
    for (int i = 0; i < 20; ++i) crowd->update(0.02f);
    ASSERT_GT(glm::length(crowd->velocity(id)), 0.f);

    crowd->teleport(id, Vec3(5.f, 0.1f, -5.f));
    EXPECT_TRUE(crowd->isValid(id));
    EXPECT_LT(glm::length(crowd->position(id) - Vec3(5.f, 0.1f, -5.f)), 0.04f);
    EXPECT_EQ(crowd->velocity(id), Vec3(0.f));
    EXPECT_FALSE(crowd->hasPath(id));
    // The step after a teleport would show a velocity or target left over from the old walk.
    crowd->update(0.02f);
    EXPECT_LT(glm::length(crowd->position(id) - Vec3(5.f, 0.1f, -5.f)), 0.05f)
        << "kept walking after teleport";

    // Into the wall: put down beside it instead.
    crowd->teleport(id, Vec3(0.f, 0.1f, 0.f));
    EXPECT_GT(std::abs(crowd->position(id).x), 0.5f);
    // Off the mesh entirely: stays where it was.
    const Vec3 before = crowd->position(id);
    // The log switch is global and outlasts the test, so it goes back on right after the call that
    // is meant to fail.
    engine::setLogStderrEnabled(false);
    crowd->teleport(id, Vec3(100.f, 0.f, 100.f));
    engine::setLogStderrEnabled(true);
    EXPECT_EQ(crowd->position(id), before);

    // After both awkward teleports the same id must still accept a destination and walk there.
    crowd->setDestination(id, Vec3(-4.f, 0.1f, 5.f));
    ASSERT_TRUE(walkUntilStopped(id));
    EXPECT_LE(horizontalDistance(crowd->position(id), Vec3(-4.f, 0.1f, 5.f)), 0.06f);
}

// A step of zero seconds must neither move the agent nor drop its path, so the position is
// compared exactly.
TEST_F(NavCrowdTest, ZeroTimeStepMovesNothing) {
    const int id = crowd->addAgent(Vec3(-4.f, 0.1f, 0.f), AgentParams{});
    crowd->setDestination(id, Vec3(4.f, 0.1f, 0.f));
    const Vec3 start = crowd->position(id);
    for (int i = 0; i < 10; ++i) crowd->update(0.f);
    EXPECT_EQ(crowd->position(id), start);
    EXPECT_TRUE(crowd->hasPath(id));
}

TEST_F(NavCrowdTest, SlotsAreReusedAndBadIdsAreHarmless) {
    engine::setLogStderrEnabled(false);
    int ids[4];
    // The address difference is the index in the array, which spaces the four agents 2 m apart at
    // x -8, -6, -4 and -2.
    for (int& id : ids) id = crowd->addAgent(Vec3(-8.f + 2.f * (&id - ids), 0.1f, -8.f), AgentParams{});
    EXPECT_EQ(crowd->addAgent(Vec3(8.f, 0.1f, -8.f), AgentParams{}), -1) << "crowd of 4 is full";
    crowd->removeAgent(ids[1]);
    EXPECT_FALSE(crowd->isValid(ids[1]));
    EXPECT_EQ(crowd->addAgent(Vec3(8.f, 0.1f, -8.f), AgentParams{}), ids[1]);
    // Frees a slot first, so the -1 that follows comes from the missing mesh and not from a full
    // crowd. The slot stays free and serves as a bad id below.
    crowd->removeAgent(ids[2]);
    EXPECT_EQ(crowd->addAgent(Vec3(100.f, 0.f, 100.f), AgentParams{}), -1) << "no mesh there";

    // One below the range, the first past it, one far past it, and a slot in range whose agent was
    // removed. Setters must ignore them, and getters answer with zero or false.
    for (int bad : {-1, 4, 99, ids[2]}) {
        crowd->setDestination(bad, Vec3(0.f));
        crowd->teleport(bad, Vec3(1.f, 0.1f, 1.f));
        crowd->setParams(bad, AgentParams{});
        crowd->stop(bad);
        crowd->removeAgent(bad);
        EXPECT_EQ(crowd->position(bad), Vec3(0.f));
        EXPECT_EQ(crowd->velocity(bad), Vec3(0.f));
        EXPECT_FALSE(crowd->hasPath(bad));
        EXPECT_EQ(crowd->remainingDistance(bad), 0.f);
    }
    engine::setLogStderrEnabled(true);
}

TEST_F(NavCrowdTest, SetParamsChangesSpeed) {
    const int id = crowd->addAgent(Vec3(-8.f, 0.1f, 9.f), AgentParams{});
    AgentParams slow;
    slow.speed = 1.f;
    crowd->setParams(id, slow);
    EXPECT_EQ(crowd->params(id).speed, 1.f);
    crowd->setDestination(id, Vec3(8.f, 0.1f, 9.f));
    // Keeps the peak over 4 s. At 1 m/s the 16 m route is far from done by then, so a peak near 1
    // shows that the new speed is both reached and respected.
    float fastest = 0.f;
    for (int i = 0; i < 200; ++i) {
        crowd->update(0.02f);
        fastest = std::max(fastest, glm::length(crowd->velocity(id)));
    }
    EXPECT_NEAR(fastest, 1.f, 0.01f);
}

TEST_F(NavCrowdTest, UpdateDoesNotAllocate) {
    const Vec3 starts[] = {{-8.f, 0.1f, -8.f}, {8.f, 0.1f, 8.f}, {-8.f, 0.1f, 8.f}};
    const Vec3 goals[] = {{8.f, 0.1f, 8.f}, {-8.f, 0.1f, -8.f}, {8.f, 0.1f, -8.f}};
    for (int i = 0; i < 3; ++i) {
        const int id = crowd->addAgent(starts[i], AgentParams{});
        crowd->setDestination(id, goals[i]);
    }
    // Installed after the agents have their destinations, so setup is not counted. Detour's
    // default allocator is malloc and free as well, which is why blocks may outlive the switch in
    // either direction.
    dtAllocSetCustom(countingDetourAlloc, std::free);
    gAllocations = 0;
    gCounting = true;
    testsupport::resetCounted();
    testsupport::setCounting(true);
    // The remaining distance is asked for as well, for ids 0, 1 and 2 in turn, so that query is
    // held to the same promise as update().
    for (int i = 0; i < 300; ++i) {
        crowd->update(0.02f);
        (void)crowd->remainingDistance(i % 3);
    }
    // Counting ends before the hook is taken out and before the check below, whose own heap use
    // must not be added.
    gCounting = false;
    testsupport::setCounting(false);
    dtAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(gAllocations + testsupport::counted(), 0);
}

}  // namespace
