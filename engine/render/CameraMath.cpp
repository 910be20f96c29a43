/*
 * Builds the view and projection matrices from a CameraView and uses them both ways, from world
 * point to window pixel and from pixel to world ray. worldToScreen and screenToRay rely on the
 * same matrix product and y flip, so they must change together.
 */
#include "render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

Mat4 viewMatrix(const CameraView& camera) {
    // The inverse of a rotation then a translation, without a general 4x4 inverse: undo the
    // translation, then the rotation.
    return glm::translate(glm::mat4_cast(glm::inverse(camera.rotation)), -camera.position);
}

Mat4 projectionMatrix(const CameraView& camera, float aspect) {
    // Left-handed because the camera looks down +Z with +X on the right.
    const float safeAspect = aspect > 0.f ? aspect : 1.f;
    return glm::perspectiveLH_NO(glm::radians(camera.fovY), safeAspect, camera.nearZ, camera.farZ);
}

Mat4 viewProjection(const CameraView& camera, Vec2 viewport) {
    return projectionMatrix(camera, viewport.x / viewport.y) * viewMatrix(camera);
}

bool worldToScreen(const CameraView& camera, Vec2 viewport, Vec3 world, Vec2& screen) {
    return worldToScreen(viewProjection(camera, viewport), viewport, world, screen);
}

bool worldToScreen(const Mat4& viewProjection, Vec2 viewport, Vec3 world, Vec2& screen) {
    const Vec4 clip = viewProjection * Vec4(world, 1.f);
    // w is the depth along the camera's forward axis, so points behind the camera or level with it
    // are refused before the division, with screen left untouched.
    if (clip.w <= 1e-6f) return false;
    const Vec2 ndc = Vec2(clip) / clip.w;
    // In an 800x600 viewport, ndc (0.5, 0.5) lands on pixel (600, 150); y is flipped because
    // pixels count down from the top.
    screen = Vec2((ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y);
    return true;
}

void screenToRay(const CameraView& camera, Vec2 viewport, Vec2 screen, Vec3& origin, Vec3& direction) {
    const Mat4 inv = glm::inverse(projectionMatrix(camera, viewport.x / viewport.y) * viewMatrix(camera));
    const Vec2 ndc(screen.x / viewport.x * 2.f - 1.f, 1.f - screen.y / viewport.y * 2.f);
    Vec4 nearPoint = inv * Vec4(ndc, -1.f, 1.f);
    Vec4 farPoint = inv * Vec4(ndc, 1.f, 1.f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    origin = Vec3(nearPoint);
    direction = glm::normalize(Vec3(farPoint - nearPoint));
}

}  // namespace engine::render
