// The level of detail follows the figure's size on screen; the library loads a mesh once and
// remembers a missing one.
#include <gtest/gtest.h>

#include "render/FrameData.h"
#include "render/SkinnedMesh.h"

namespace engine::render {
namespace {

TEST(SkinnedMeshLod, FineUpCloseCoarserWhenSmallOnScreen) {
    SkinnedMesh mesh;
    mesh.lods.resize(2);
    CameraView camera;
    camera.position = {0, 1, -5};
    camera.fovY = 60.f;
    const struct {
        float distance, viewportHeight;
        std::size_t lod;
    } cases[] = {
        {3.6f, 720, 0},   // the menu's turntable
        {5.5f, 720, 0},   // the player's fighter behind the camera's shoulder
        {7.0f, 720, 0},   // the enemy within reach of the player
        {10.f, 720, 1},   // the enemy across the arena
        {5.5f, 360, 1},   // the same fighter on a smaller window
        {60.f, 720, 1},   // never past the coarsest
    };
    for (const auto& c : cases) {
        const Vec3 at = camera.position + Vec3(0, 0, c.distance);
        EXPECT_EQ(chooseLod(mesh, at, 1.9f, camera, c.viewportHeight), c.lod) << c.distance << " " << c.viewportHeight;
    }
    mesh.lods.resize(1);
    EXPECT_EQ(chooseLod(mesh, camera.position + Vec3(0, 0, 60), 1.9f, camera, 720), 0u);
}

TEST(SkinnedMeshLibrary, AMissingMeshIsNullAndStaysNull) {
    SkinnedMeshLibrary& library = SkinnedMeshLibrary::get();
    library.setDirectory("/nonexistent-mesh-dir");
    EXPECT_EQ(library.find("no_such_fighter"), nullptr);
    EXPECT_EQ(library.find("no_such_fighter"), nullptr);
    EXPECT_EQ(library.find("../no_such_fighter"), nullptr);
}

}  // namespace
}  // namespace engine::render
