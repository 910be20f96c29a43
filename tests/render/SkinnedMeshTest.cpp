// The level of detail follows the figure's size on screen; the library loads a mesh once and
// remembers a missing one.
#include <gtest/gtest.h>

#include "render/FrameData.h"
#include "render/RenderQuality.h"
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
        {3.6f, 720, 0},  // the menu's turntable
        {5.5f, 720, 0},  // the player's fighter behind the camera's shoulder
        {7.0f, 720, 0},  // the enemy within reach of the player
        {10.f, 720, 1},  // the enemy across the arena
        {5.5f, 360, 1},  // the same fighter on a smaller window
        {60.f, 720, 1},  // never past the coarsest
    };
    for (const auto& c : cases) {
        const Vec3 at = camera.position + Vec3(0, 0, c.distance);
        EXPECT_EQ(chooseLod(mesh, at, 1.9f, camera, c.viewportHeight, 150.f), c.lod)
            << c.distance << " " << c.viewportHeight;
    }
    mesh.lods.resize(1);
    EXPECT_EQ(chooseLod(mesh, camera.position + Vec3(0, 0, 60), 1.9f, camera, 720, 150.f), 0u);
    // The low preset keeps the finest mesh for close-ups only: the fighter behind the camera's
    // shoulder drops to the coarser one, the menu's turntable does not.
    const float low = RenderQuality::of(QualityPreset::Low).fighterFinePixels;
    mesh.lods.resize(2);
    EXPECT_EQ(chooseLod(mesh, camera.position + Vec3(0, 0, 5.5f), 1.9f, camera, 720, low), 1u);
    camera.fovY = 55.f;
    EXPECT_EQ(chooseLod(mesh, camera.position + Vec3(0, 0, 3.6f), 1.9f, camera, 720, low), 0u);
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
