#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Bodies.h"

namespace physics_test {
namespace {

constexpr std::uint64_t kTriggerUser = 7;
constexpr std::uint64_t kVisitorUser = 42;

BodyId addTrigger(PhysicsWorld& world, Vec3 position, Vec3 halfExtents = Vec3(1.f)) {
    BodyDesc d = trigger(halfExtents);
    d.user = kTriggerUser;
    return world.create(d, position, kIdentity);
}

// Entries of the last step that name this trigger.
std::vector<TriggerEntry> entriesOf(const PhysicsWorld& world, BodyId triggerId) {
    std::vector<TriggerEntry> found;
    for (const TriggerEntry& e : world.triggerEntries()) {
        if (e.trigger == triggerId) found.push_back(e);
    }
    return found;
}

struct VisitorCase {
    const char* name;
    BodyDesc desc;
};

BodyDesc visitor(BodyDesc d) {
    d.useGravity = false;
    d.user = kVisitorUser;
    return d;
}

BodyDesc kinematicCapsule() {
    BodyDesc d = capsule(0.25f, 1.f, false);
    d.kinematic = true;
    return d;
}

BodyDesc offsetBox() {
    BodyDesc d = box(Vec3(0.2f), true);
    d.shape.center = Vec3(0.f, 0.5f, 0.f);
    return d;
}

void PrintTo(const VisitorCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerVisitors : public testing::TestWithParam<VisitorCase> {};

// Teleports a visitor along x through a trigger at the origin (half size 1), one place per step:
// only the step it comes in from outside is an entry.
TEST_P(TriggerVisitors, OneEntryPerEntryNoneWhileInside) {
    struct Stop {
        float x;
        int entries;
    };
    const Stop path[] = {{-3.f, 0}, {0.f, 1},  {0.5f, 0}, {-0.6f, 0}, {0.f, 0},  {3.f, 0},
                         {3.5f, 0}, {0.2f, 1}, {0.2f, 0}, {-3.f, 0},  {-0.9f, 1}};
    PhysicsWorld world;
    BodyId volume = addTrigger(world, Vec3(0.f));
    BodyId guest = world.create(GetParam().desc, Vec3(-3.f, 0.f, 0.f), kIdentity);
    for (const Stop& stop : path) {
        world.setTransform(guest, Vec3(stop.x, 0.f, 0.f), kIdentity);
        world.step(0.02f);
        std::vector<TriggerEntry> entries = entriesOf(world, volume);
        ASSERT_EQ(int(entries.size()), stop.entries) << "at x = " << stop.x;
        for (const TriggerEntry& e : entries) {
            EXPECT_EQ(e.other, guest);
            EXPECT_EQ(e.triggerUser, kTriggerUser);
            EXPECT_EQ(e.otherUser, kVisitorUser);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerVisitors,
                         testing::Values(VisitorCase{"DynamicSphere", visitor(sphere(0.3f, true))},
                                         VisitorCase{"KinematicCapsule", visitor(kinematicCapsule())},
                                         VisitorCase{"StaticBox", visitor(box(Vec3(0.2f)))},
                                         VisitorCase{"OffsetDynamicBox", visitor(offsetBox())},
                                         VisitorCase{"AnotherTrigger", visitor(trigger(Vec3(0.2f)))}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fighter's capsule that leaves a live strike volume by a jump of position (a teleport, a
// respawn, the console's `move`), waits just outside it and comes back is a fresh entry: the
// contact point from before the jump must not keep the pair touching.
TEST(Trigger, LeavingByAJumpAndComingBackIsAFreshEntry) {
    for (float outside : {1.3f, 1.33f, 1.4f, 4.f}) {
        PhysicsWorld world;
        BodyId volume = addTrigger(world, Vec3(0.f));
        BodyDesc d = capsule(0.25f, 1.f, true);
        d.useGravity = false;
        BodyId fighter = world.create(visitor(d), Vec3(0.f), kIdentity);
        world.step(0.02f);
        ASSERT_EQ(entriesOf(world, volume).size(), 1u);
        world.setTransform(fighter, Vec3(outside, 0.f, 0.f), kIdentity);
        for (int i = 0; i < 3; ++i) {
            world.step(0.02f);
            EXPECT_TRUE(entriesOf(world, volume).empty()) << "at x = " << outside;
        }
        world.setTransform(fighter, Vec3(0.f), kIdentity);
        world.step(0.02f);
        EXPECT_EQ(entriesOf(world, volume).size(), 1u) << "back from x = " << outside;
    }
}

TEST(Trigger, TwoTriggersReportEachOther) {
    PhysicsWorld world;
    BodyId a = addTrigger(world, Vec3(0.f));
    BodyId b = addTrigger(world, Vec3(1.5f, 0.f, 0.f));
    world.step(0.02f);
    ASSERT_EQ(world.triggerEntries().size(), 2u);
    EXPECT_EQ(entriesOf(world, a).at(0).other, b);
    EXPECT_EQ(entriesOf(world, b).at(0).other, a);
}

TEST(Trigger, BodyFlyingThroughEntersOnceAndIsNotPushed) {
    PhysicsWorld world;
    BodyId volume = addTrigger(world, Vec3(0.f));
    BodyId ball = world.create(visitor(sphere(0.3f, true)), Vec3(-4.f, 0.f, 0.f), kIdentity);
    world.setVelocity(ball, Vec3(5.f, 0.f, 0.f));
    int entries = 0;
    for (int i = 0; i < 80; ++i) {
        world.step(0.02f);
        entries += int(entriesOf(world, volume).size());
    }
    EXPECT_EQ(entries, 1);
    EXPECT_NEAR(world.velocity(ball).x, 5.f, 1e-4f);
}

TEST(Trigger, NearMissInsideTheBoundingBoxIsNoEntry) {
    PhysicsWorld world;
    BodyId volume = addTrigger(world, Vec3(0.f));
    // The ball's bounds overlap the box's corner region, the ball itself stays 0.07 away.
    world.create(visitor(sphere(0.5f, false)), Vec3(1.4f, 1.4f, 0.f), kIdentity);
    for (int i = 0; i < 5; ++i) {
        world.step(0.02f);
        EXPECT_TRUE(entriesOf(world, volume).empty());
    }
}

// A turned volume and a capsule standing or lying just inside or just outside its faces, edges and
// corners: an entry exactly when the shapes overlap (by 5 cm either way), wherever the capsule
// meets the box (its cap, its side, its straight part across an edge).
TEST(Trigger, TurnedBoxAndCapsuleEnterExactlyWhenTheyOverlap) {
    const Quat turned = glm::angleAxis(glm::radians(45.f), Vec3(0.f, 1.f, 0.f));
    const Quat lying = glm::angleAxis(glm::radians(90.f), Vec3(0.f, 0.f, 1.f));
    const Quat across = glm::angleAxis(glm::radians(90.f), Vec3(1.f, 0.f, 0.f));
    const float corner = std::sqrt(2.f);  // the turned box's vertical edge on the x axis
    struct Case {
        const char* what;
        Vec3 position;
        Quat rotation;
        bool overlaps;
    };
    // The capsule: radius 0.25, 1.5 long with its caps (a straight part of 1).
    const Case cases[] = {
        {"side against the edge", Vec3(corner + 0.2f, 0.f, 0.f), kIdentity, true},
        {"side clear of the edge", Vec3(corner + 0.3f, 0.f, 0.f), kIdentity, false},
        {"cap under the bottom face", Vec3(0.f, -1.f - 0.75f + 0.05f, 0.f), kIdentity, true},
        {"cap clear of the bottom face", Vec3(0.f, -1.f - 0.75f - 0.05f, 0.f), kIdentity, false},
        {"lying on the top face", Vec3(0.f, 1.2f, 0.f), lying, true},
        {"lying above the top face", Vec3(0.f, 1.3f, 0.f), lying, false},
        {"lying across the top edge", Vec3(corner + 0.5f, 1.2f, 0.f), lying, true},
        {"lying beyond the top edge", Vec3(corner + 0.8f, 1.2f, 0.f), lying, false},
        // Lying across the vertical edge, the nearest point is the middle of the straight part.
        {"lying across the side edge", Vec3(corner + 0.2f, 0.f, 0.f), across, true},
        {"lying clear of the side edge", Vec3(corner + 0.3f, 0.f, 0.f), across, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        const BodyId volume = world.create(trigger(Vec3(1.f)), Vec3(0.f), turned);
        BodyDesc d = kinematicCapsule();
        d.shape.height = 1.5f;
        world.create(visitor(d), c.position, c.rotation);
        world.step(0.02f);
        EXPECT_EQ(entriesOf(world, volume).size(), c.overlaps ? 1u : 0u) << c.what;
    }
}

// Layers the matrix keeps apart never reach each other, however deep they overlap; the layers it
// lets meet still enter as before, and a row restored to every layer brings the pair back.
TEST(Trigger, LayerMatrixFiltersPairsAndKeepsTheWantedOnes) {
    constexpr int kStrike = 11, kFighter = 9;
    struct Case {
        const char* what;
        BodyDesc desc;
        bool entered;
    };
    auto on = [](BodyDesc d, int layer) {
        d.layer = layer;
        return d;
    };
    const Case cases[] = {
        {"a fighter's body", on(visitor(kinematicCapsule()), kFighter), true},
        {"a body on another layer", on(visitor(kinematicCapsule()), 0), false},
        {"a static box", on(visitor(box(Vec3(0.5f))), 0), false},
        {"another volume", on(visitor(trigger(Vec3(0.5f))), kStrike), false},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        for (int layer = 0; layer < 32; ++layer) world.setLayerCollision(kStrike, layer, layer == kFighter);
        BodyDesc volumeDesc = trigger(Vec3(1.f));
        volumeDesc.layer = kStrike;
        const BodyId volume = world.create(volumeDesc, Vec3(0.f), kIdentity);
        world.create(c.desc, Vec3(0.f), kIdentity);
        int entries = 0;
        for (int step = 0; step < 5; ++step) {
            world.step(0.02f);
            entries += int(entriesOf(world, volume).size());
        }
        EXPECT_EQ(entries, c.entered ? 1 : 0) << c.what;
        for (int layer = 0; layer < 32; ++layer) world.setLayerCollision(kStrike, layer, true);
        world.step(0.02f);
        EXPECT_EQ(entriesOf(world, volume).size(), c.entered ? 0u : 1u) << c.what << ", row restored";
    }
}

class TriggerReenable : public testing::TestWithParam<int> {};

// A strike volume switched on while it already touches a resting fighter must count as a hit, even
// when it was off for no step at all.
TEST_P(TriggerReenable, EnablingOverARestingBodyIsANewEntry) {
    const int stepsDisabled = GetParam();
    PhysicsWorld world;
    addFloor(world);
    BodyDesc crateDesc = box(Vec3(0.5f), true);
    crateDesc.user = kVisitorUser;
    BodyId crate = world.create(crateDesc, Vec3(0.f, 0.5f, 0.f), kIdentity);
    BodyId volume = addTrigger(world, Vec3(0.6f, 0.6f, 0.f), Vec3(0.5f));
    world.step(0.02f);
    ASSERT_EQ(entriesOf(world, volume).size(), 1u);
    // Long enough for the library to put a resting body to sleep.
    for (int i = 0; i < 150; ++i) {
        world.step(0.02f);
        ASSERT_TRUE(entriesOf(world, volume).empty());
    }

    world.setEnabled(volume, false);
    for (int i = 0; i < stepsDisabled; ++i) {
        world.step(0.02f);
        EXPECT_TRUE(entriesOf(world, volume).empty());
    }
    world.setEnabled(volume, true);
    world.step(0.02f);
    std::vector<TriggerEntry> entries = entriesOf(world, volume);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].other, crate);
    EXPECT_EQ(entries[0].otherUser, kVisitorUser);
    world.step(0.02f);
    EXPECT_TRUE(entriesOf(world, volume).empty());
}

INSTANTIATE_TEST_SUITE_P(StepsOff, TriggerReenable, testing::Values(0, 1, 10));

TEST(Trigger, DisabledBodyOrTriggerGivesNoEntries) {
    PhysicsWorld world;
    BodyId volume = addTrigger(world, Vec3(0.f));
    BodyId guest = world.create(visitor(sphere(0.3f, true)), Vec3(0.f), kIdentity);
    world.setEnabled(guest, false);
    for (int i = 0; i < 3; ++i) {
        world.step(0.02f);
        EXPECT_TRUE(world.triggerEntries().empty());
    }
    world.setEnabled(volume, false);
    world.setEnabled(guest, true);
    for (int i = 0; i < 3; ++i) {
        world.step(0.02f);
        EXPECT_TRUE(world.triggerEntries().empty());
    }
    world.setEnabled(volume, true);
    world.step(0.02f);
    EXPECT_EQ(entriesOf(world, volume).size(), 1u);
}

TEST(Trigger, DestroyingABodyInsideForgetsIt) {
    PhysicsWorld world;
    BodyId volume = addTrigger(world, Vec3(0.f));
    BodyId first = world.create(visitor(sphere(0.3f, true)), Vec3(0.f), kIdentity);
    world.step(0.02f);
    world.destroy(first);
    BodyId second = world.create(visitor(sphere(0.3f, true)), Vec3(0.f), kIdentity);
    world.step(0.02f);
    std::vector<TriggerEntry> entries = entriesOf(world, volume);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].other, second);
}

}  // namespace
}  // namespace physics_test
