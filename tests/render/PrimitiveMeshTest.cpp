/*
 * Builds each primitive's mesh and checks its geometry against a table of expected half extents.
 * One test folds the vertices into a bounding box; the other walks the indices three at a time and
 * compares each triangle's winding with its vertex normals. Both run once per table row.
 */
#include "render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace engine::render {
namespace {

struct PrimitiveCase {
    Primitive primitive;
    const char* name;
    // Half the size along each axis: the capsule's {0.5, 1, 0.5} means 1 wide and 2 tall.
    Vec3 halfExtent;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, FillsItsUnitBounds) {
    const PrimitiveMesh mesh = PrimitiveMesh::build(GetParam().primitive);
    ASSERT_FALSE(mesh.vertices.empty());
    // Starts inside out, so the first vertex replaces both corners.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Vec3 half = GetParam().halfExtent;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(hi, half, 1e-4f))) << hi.x << " " << hi.y << " " << hi.z;
    // Matching both corners also proves the mesh is centred on the origin.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(lo, -half, 1e-4f))) << lo.x << " " << lo.y << " " << lo.z;
}

// Normals that are unit length and point away from the centre, and triangles that wind
// counter-clockwise seen from outside: what lighting and back-face culling rely on.
TEST_P(PrimitiveMeshTest, FacesOutward) {
    const PrimitiveMesh mesh = PrimitiveMesh::build(GetParam().primitive);
    // The loop below reads indices i + 1 and i + 2, so a partial triangle must stop the test here.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        // Zero is allowed because a flat plane's normal is perpendicular to positions within it.
        EXPECT_GE(glm::dot(v.normal, v.position), -1e-5f);
    }
    int wound = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Triangles that collapse at a sphere's pole have no facing.
        if (glm::length(face) < 1e-7f) continue;
        // Swapping two corners negates the cross product, so a reversed triangle gives a negative
        // dot product.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << "triangle " << i / 3;
        ++wound;
    }
    // Fails a mesh with no indices or only collapsed triangles, which would otherwise pass
    // unchecked.
    EXPECT_GT(wound, 0);
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveCase{Primitive::Box, "Box", Vec3(0.5f)},
                                           PrimitiveCase{Primitive::Sphere, "Sphere", Vec3(0.5f)},
                                           PrimitiveCase{Primitive::Capsule, "Capsule", {0.5f, 1.f, 0.5f}},
                                           PrimitiveCase{Primitive::Cylinder, "Cylinder", {0.5f, 1.f, 0.5f}},
                                           PrimitiveCase{Primitive::Plane, "Plane", {5.f, 0.f, 5.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::render
