/*
 * Checks what a loaded navmesh accepts and answers. Damaged copies of the baked sample must be
 * refused with the path and a reason, while small arenas baked on the spot are probed with
 * nearestPoint to see where agents could stand. The arenas pass through scratch files, so baking,
 * file format and loading are exercised together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BakeHelpers.h"
#include "nav/NavFileHeader.h"
#include "nav/NavMesh.h"

namespace {

using engine::Vec3;
using engine::nav::NavFileHeader;
using engine::nav::NavMesh;

float horizontalDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(NavMesh, RefusesDamagedFilesWithAReason) {
    const std::string good = navtest::readFile(BAKED_SAMPLE);
    // The cases below patch and cut this file, so it must hold more than a header; otherwise the
    // header-only copy would lose nothing.
    ASSERT_GT(good.size(), NavFileHeader::kSize);
    std::string wrongVersion = good;
    // Byte 4 follows the four characters of the file's magic, and the 9 comes back in the expected
    // message.
    wrongVersion[4] = 9;
    std::string flipped = good;
    // One changed bit leaves the length as it was, so the size check passes and the checksum has
    // to catch it.
    flipped[good.size() / 2] ^= 0x40;
    struct Case {
        std::string name, bytes, expected;
    };
    const Case cases[] = {
        {"empty", "", "not a baked navmesh"},
        {"magic", "XNAV" + good.substr(4), "not a baked navmesh"},
        {"version", wrongVersion, "format version 9, expected 1"},
        {"truncated", good.substr(0, good.size() - 10), "header says"},
        {"header only", good.substr(0, NavFileHeader::kSize), "header says"},
        {"flipped bit", flipped, "checksum mismatch"},
    };
    for (const Case& c : cases) {
        const std::string path = navtest::writeScratch("damaged_" + c.name + ".nav", c.bytes);
        std::string error;
        EXPECT_EQ(NavMesh::load(path, error), nullptr) << c.name;
        EXPECT_NE(error.find(path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_EQ(NavMesh::load(navtest::scratchPath("absent.nav"), error), nullptr);
    EXPECT_NE(error.find("cannot read file"), std::string::npos) << error;
}

// Every blocking box keeps agents off its footprint, whatever its height: one lower than a step, one
// an agent could not stand under, one far taller than an agent.
TEST(NavMesh, BlockingBoxesOfAnyHeightPushPointsOutside) {
    for (float height : {0.2f, 1.f, 2.5f}) {
        // The box's centre is lifted by half its height so that it stands on the floor top at 0.1:
        // a height of 1 gives a centre at 0.6. The scratch name uses ten times the height (2, 10,
        // 25) to keep the files apart.
        const std::string json = R"({"floor": {"center": [0,0,0], "size": [12,0.2,12]},
            "boxes": [{"center": [2,)" +
                                 std::to_string(0.1f + height / 2) + R"(,0], "size": [2,)" +
                                 std::to_string(height) + R"(,2]}]})";
        auto mesh = navtest::bakeAndLoad(json, "box" + std::to_string(static_cast<int>(height * 10)));
        ASSERT_NE(mesh, nullptr);
        Vec3 onMesh;
        // Probes the middle of the box's footprint at floor level. The box reaches 1 m to each
        // side, so the answer has to lie beyond that plus the clearance.
        ASSERT_TRUE(mesh->nearestPoint(Vec3(2.f, 0.1f, 0.f), onMesh)) << height;
        // Out of the box, and kept an agent's radius clear of its sides.
        EXPECT_GT(std::max(std::abs(onMesh.x - 2.f), std::abs(onMesh.z)), 1.f + 0.35f) << height;
        EXPECT_LT(horizontalDistance(onMesh, Vec3(2.f, 0.f, 0.f)), 2.5f) << height;
        EXPECT_NEAR(onMesh.y, 0.1f, 0.03f) << "the floor, not the top of the box; height " << height;
    }
}

TEST(NavMesh, WalkablePlatformTopIsOnTheMesh) {
    auto mesh = navtest::bakeAndLoad(R"({"floor": {"center": [0,0,0], "size": [12,0.2,12]},
        "boxes": [{"center": [2,0.2,0], "size": [3,0.4,3], "walkable": true}]})",
                                     "platform");
    ASSERT_NE(mesh, nullptr);
    Vec3 onMesh;
    ASSERT_TRUE(mesh->nearestPoint(Vec3(2.f, 0.6f, 0.f), onMesh));
    // On the platform (top 0.4), well clear of the floor (0.1) around it.
    EXPECT_NEAR(onMesh.y, 0.4f, 0.1f);
    // The nearest point is straight below the probe. Had the platform counted as blocking, the
    // answer would lie outside its 1.5 m half-width.
    EXPECT_LT(horizontalDistance(onMesh, Vec3(2.f, 0.f, 0.f)), 0.01f);
}

// Agents are drawn where the mesh puts them, so its surface must match the floor closely.
TEST(NavMesh, SurfaceHeightMatchesTheFloor) {
    // The floor is 0.2 thick, so its centre goes 0.1 below the wanted top: 1.27 is baked from a
    // centre at 1.17.
    for (float top : {0.1f, 0.33f, 0.4f, 1.27f}) {
        auto mesh = navtest::bakeAndLoad(
            R"({"floor": {"center": [0,)" + std::to_string(top - 0.1f) + R"(,0], "size": [12,0.2,12]}})",
            "height");
        ASSERT_NE(mesh, nullptr);
        // One probe from half a metre above and one from half a metre below, the second near a
        // corner, so the height must hold from both sides and close to the edge.
        for (Vec3 probe : {Vec3(1.f, top + 0.5f, 1.3f), Vec3(5.3f, top - 0.5f, -5.3f)}) {
            Vec3 onMesh;
            ASSERT_TRUE(mesh->nearestPoint(probe, onMesh));
            EXPECT_NEAR(onMesh.y, top, 0.03f) << "floor top " << top;
        }
    }
}

TEST(NavMesh, NoNearestPointFarFromTheMesh) {
    std::string error;
    auto mesh = NavMesh::load(BAKED_SAMPLE, error);
    ASSERT_NE(mesh, nullptr) << error;
    // A marker value: a failed search must leave the output as it was.
    Vec3 out(7.f);
    EXPECT_FALSE(mesh->nearestPoint(Vec3(100.f, 0.f, 100.f), out));
    EXPECT_EQ(out, Vec3(7.f));
}

}  // namespace
