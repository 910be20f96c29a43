// The one place that turns a CameraView into matrices, so the renderer and game code that places UI
// over the world (bars over heads, touch picking) agree on every pixel.
#pragma once

#include "core/Math.h"
#include "render/FrameData.h"

namespace engine::render {

// World to camera space: +X right, +Y up, +Z forward.
Mat4 viewMatrix(const CameraView& camera);
// Camera space to clip space (OpenGL depth range -1..1).
Mat4 projectionMatrix(const CameraView& camera, float aspect);

// Window pixels (origin top left) of a world point; false when it is behind the camera.
bool worldToScreen(const CameraView& camera, Vec2 viewport, Vec3 world, Vec2& screen);
// The same for many points under one camera: the matrices made once (viewProjection), then each
// point through them.
Mat4 viewProjection(const CameraView& camera, Vec2 viewport);
bool worldToScreen(const Mat4& viewProjection, Vec2 viewport, Vec3 world, Vec2& screen);

// The world ray under a window pixel: starts on the near plane, direction normalised.
void screenToRay(const CameraView& camera, Vec2 viewport, Vec2 screen, Vec3& origin, Vec3& direction);

}  // namespace engine::render
