/*
 * Checks the mapping between world space and the screen in both directions. A table of cases sends
 * world points through worldToScreen() and compares the side of the centre they land on, or that
 * they are reported as not visible. A separate test projects a point, sends the resulting pixel
 * back through screenToRay() and expects the ray to pass through the point it started from.
 */
#include "render/CameraMath.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

const Vec2 kViewport{1280, 720};

// The direction may have any length but zero, and must not be parallel to the up vector (0, 1, 0),
// which would leave the rotation undefined.
CameraView cameraLookingAlong(Vec3 position, Vec3 forward) {
    CameraView camera;
    camera.position = position;
    camera.rotation = glm::quatLookAtLH(glm::normalize(forward), Vec3(0, 1, 0));
    return camera;
}

struct ProjectionCase {
    const char* what;
    Vec3 forward;
    Vec3 world;
    bool visible;
    int xSide, ySide;  // -1 left/top of centre, 0 centre, 1 right/bottom
};

class CameraProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(CameraProjectionTest, PlacesWorldPointsOnScreen) {
    const ProjectionCase& c = GetParam();
    // The eye is at height 1, so points with y = 1 are level with it and y = 2 lies above.
    const CameraView camera = cameraLookingAlong(Vec3(0, 1, 0), c.forward);
    Vec2 screen{-1.f};
    ASSERT_EQ(worldToScreen(camera, kViewport, c.world, screen), c.visible) << c.what;
    if (!c.visible) return;
    // One pixel either way still counts as the centre, which absorbs rounding: around 640, 640.5
    // gives 0 and 642 gives 1.
    const auto side = [](float v, float centre) { return v < centre - 1.f ? -1 : v > centre + 1.f ? 1 : 0; };
    EXPECT_EQ(side(screen.x, kViewport.x / 2), c.xSide) << c.what << " x=" << screen.x;
    EXPECT_EQ(side(screen.y, kViewport.y / 2), c.ySide) << c.what << " y=" << screen.y;
}

INSTANTIATE_TEST_SUITE_P(
    All, CameraProjectionTest,
    ::testing::Values(ProjectionCase{"straight ahead", {0, 0, 1}, {0, 1, 5}, true, 0, 0},
                      ProjectionCase{"local +X is screen right", {0, 0, 1}, {1, 1, 5}, true, 1, 0},
                      ProjectionCase{"up is screen top", {0, 0, 1}, {0, 2, 5}, true, 0, -1},
                      ProjectionCase{"behind", {0, 0, 1}, {0, 1, -5}, false, 0, 0},
                      ProjectionCase{"turned to +X, ahead", {1, 0, 0}, {5, 1, 0}, true, 0, 0},
                      ProjectionCase{"turned to +X, -Z is right", {1, 0, 0}, {5, 1, -1}, true, 1, 0}));

TEST(CameraMathTest, ScreenRayPassesThroughTheProjectedPoint) {
    CameraView camera = cameraLookingAlong(Vec3(3, 4, -6), Vec3(-0.3f, -0.5f, 1));
    camera.fovY = 50.f;
    const Vec3 world(0.5f, 0.2f, 1.5f);
    Vec2 screen;
    ASSERT_TRUE(worldToScreen(camera, kViewport, world, screen));
    Vec3 origin, direction;
    screenToRay(camera, kViewport, screen, origin, direction);
    EXPECT_NEAR(glm::length(direction), 1.f, 1e-4f);
    const Vec3 toPoint = world - origin;
    // This is a distance along the ray only because the direction has unit length; taking that
    // part off toPoint leaves the perpendicular miss, checked below.
    const float along = glm::dot(toPoint, direction);
    EXPECT_GT(along, 0.f);
    EXPECT_LT(glm::length(toPoint - direction * along), 1e-3f);
}

}  // namespace
}  // namespace engine::render
