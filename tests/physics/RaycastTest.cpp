/*
 * Casts rays at a row of three bodies and checks which one is reported, and at what distance, as
 * the layer mask, the length limit and the trigger switch vary. Every test builds its own Range,
 * so a body moved, disabled or destroyed in one cannot affect another. The later tests change
 * bodies between rays without stepping the world, so a change must show in the very next query.
 */
#include <gtest/gtest.h>

#include "Bodies.h"

namespace physics_test {
namespace {

constexpr std::uint32_t kAll = ~0u;

// Along +x from the origin: a trigger (layer 1) at 3, a wall (layer 1) at 5, a wall (layer 2) at 10,
// each 1 unit thick.
struct Range {
    PhysicsWorld world;
    BodyId sensor, nearWall, farWall;

    Range() {
        // Half extents of 0.5 put the near faces at x = 2.5, 4.5 and 9.5, the distances the table
        // expects.
        BodyDesc s = trigger(Vec3(0.5f));
        s.layer = 1;
        sensor = world.create(s, Vec3(3.f, 0.f, 0.f), kIdentity);
        BodyDesc n = box(Vec3(0.5f));
        n.layer = 1;
        n.user = 100;
        nearWall = world.create(n, Vec3(5.f, 0.f, 0.f), kIdentity);
        BodyDesc f = box(Vec3(0.5f));
        f.layer = 2;
        f.user = 200;
        farWall = world.create(f, Vec3(10.f, 0.f, 0.f), kIdentity);
    }
};

struct RayCase {
    const char* name;
    std::uint32_t mask;
    float maxDistance;
    bool hitTriggers;
    int expected;  // 0 none, 1 sensor, 2 near wall, 3 far wall
    float distance;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class Raycast : public testing::TestWithParam<RayCase> {};

TEST_P(Raycast, NearestHitOnAMaskedLayer) {
    const RayCase& c = GetParam();
    Range range;
    // Indexed by RayCase::expected. Entry 0 only fills the slot, since a miss returns before it is
    // read.
    const BodyId expectedBody[] = {0, range.sensor, range.nearWall, range.farWall};
    RayHit hit;
    // The direction is deliberately not unit length: distances are still in world units.
    bool found =
        range.world.raycast(Vec3(0.f), Vec3(2.f, 0.f, 0.f), c.maxDistance, c.mask, hit, c.hitTriggers);
    ASSERT_EQ(found, c.expected != 0);
    if (!found) return;
    EXPECT_EQ(hit.body, expectedBody[c.expected]);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
}

// The mask ~0b110u clears bits 1 and 2, the only layers in use. TooShort also guards the units: if
// the limit were scaled by the direction's length of 2, 4 would become 8 and reach the wall at
// 4.5.
INSTANTIATE_TEST_SUITE_P(Cases, Raycast,
                         testing::Values(RayCase{"AllLayers", kAll, 20.f, false, 2, 4.5f},
                                         RayCase{"FarLayerOnly", 1u << 2, 20.f, false, 3, 9.5f},
                                         RayCase{"NoLayer", 0u, 20.f, false, 0, 0.f},
                                         RayCase{"OtherLayers", ~0b110u, 20.f, false, 0, 0.f},
                                         RayCase{"WithTriggers", kAll, 20.f, true, 1, 2.5f},
                                         RayCase{"TooShort", kAll, 4.f, false, 0, 0.f},
                                         RayCase{"JustLongEnough", 1u << 2, 9.6f, false, 3, 9.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RaycastBodies, DisabledOrDestroyedBodiesAreNotHitAndTeleportsAreSeen) {
    Range range;
    RayHit hit;
    ASSERT_TRUE(range.world.raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f), 20.f, kAll, hit));
    EXPECT_EQ(hit.user, 100u);

    range.world.setEnabled(range.nearWall, false);
    ASSERT_TRUE(range.world.raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f), 20.f, kAll, hit));
    EXPECT_EQ(hit.body, range.farWall);
    EXPECT_EQ(hit.user, 200u);

    // The last ray accepts triggers, so the sensor has to be off as well for a miss.
    range.world.setEnabled(range.sensor, false);
    range.world.destroy(range.farWall);
    EXPECT_FALSE(range.world.raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f), 20.f, kAll, hit, true));

    range.world.setEnabled(range.nearWall, true);
    // Centre 7 less half size 0.5 gives the 6.5 expected below.
    range.world.setTransform(range.nearWall, Vec3(7.f, 3.f, 0.f), kIdentity);
    ASSERT_TRUE(range.world.raycast(Vec3(0.f, 3.f, 0.f), Vec3(1.f, 0.f, 0.f), 20.f, kAll, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST(RaycastBodies, ZeroDirectionHitsNothing) {
    Range range;
    RayHit hit;
    // A stale id, to show that a miss resets the body to 0.
    hit.body = 99;
    EXPECT_FALSE(range.world.raycast(Vec3(0.f), Vec3(0.f), 20.f, kAll, hit));
    EXPECT_EQ(hit.body, 0u);
}

}  // namespace
}  // namespace physics_test
