/*
 * Drives the null renderer through whole frames and checks what a caller can still observe: the
 * viewport size, a refused screenshot and text measurements. Scene and UI drawing sit between
 * beginFrame and endFrame, while text is measured with no frame begun.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "render/backend/NullRenderer.h"

namespace engine::render {
namespace {

TEST(NullRendererTest, AcceptsFullFrames) {
    auto renderer = createNullRenderer({800, 600});
    EXPECT_EQ(renderer->viewportSize(), Vec2(800, 600));
    const std::vector<MeshDraw> meshes = {{Primitive::Box, Mat4(1.f), Vec4(1, 0, 0, 1)},
                                          {Primitive::Plane, Mat4(1.f), Vec4(0.5f), false}};
    const std::vector<ParticleDraw> particles = {{Vec3(0, 1, 0), 0.2f, Vec4(1)}};
    for (int frame = 0; frame < 3; ++frame) {
        renderer->beginFrame();
        renderer->drawScene({CameraView{}, Light{}, meshes, particles, {}});
        UiPainter& ui = renderer->ui();
        ui.rect({0, 0}, {10, 10}, Vec4(1));
        ui.rectOutline({0, 0}, {10, 10}, Vec4(1), 2, 1);
        ui.circle({5, 5}, 3, Vec4(1));
        ui.circleOutline({5, 5}, 3, Vec4(1), 1);
        ui.text({0, 0}, 20, Vec4(1), "hi");
        renderer->endFrame();
    }
    // The refusal is expected, so logging to stderr is off just for this call. EXPECT_FALSE does
    // not end the test on failure, so logging still comes back on.
    setLogStderrEnabled(false);
    EXPECT_FALSE(renderer->screenshot(::testing::TempDir() + "null.png"));
    setLogStderrEnabled(true);
}

// Headless layout must match the desktop's built-in font: 7 px advance on a 13 px line.
TEST(NullRendererTest, MeasuresTextLikeTheBuiltInFont) {
    auto renderer = createNullRenderer();
    UiPainter& ui = renderer->ui();
    EXPECT_EQ(ui.textSize(26, ""), Vec2(0));
    // Size 26 doubles the 13 px font: 3 letters x 14 px = 42.
    EXPECT_EQ(ui.textSize(26, "abc"), Vec2(42, 26));
    EXPECT_EQ(ui.textSize(13, "ab\nwxyz\n"), Vec2(28, 26));  // a trailing newline adds no line
    // The empty line counts: 3 x 13 = 39.
    EXPECT_EQ(ui.textSize(13, "ab\n\nwxyz"), Vec2(28, 39));
    EXPECT_EQ(ui.textSize(13, "\xc3\xa9t\xc3\xa9"), Vec2(21, 13));  // code points, not bytes
}

}  // namespace
}  // namespace engine::render
