// The engine's maths vocabulary. glm is header-only maths shared by every module; the aliases keep
// the rest of the code speaking in the game's terms.
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
}  // namespace engine

namespace engine {

// Euler angles in degrees, applied roll (z) first, then pitch (x), then yaw (y): positive pitch
// tilts the view down, positive yaw turns +Z towards +X.
inline Quat eulerDegrees(Vec3 e) {
    Vec3 r = glm::radians(e);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

// The inverse of eulerDegrees, each angle in [0, 360).
inline Vec3 toEulerDegrees(Quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = glm::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold roll into yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        if (deg < 0.f) deg += 360.f;
        if (deg >= 360.f) deg -= 360.f;
        return deg;
    };
    return Vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

}  // namespace engine

namespace engine {

// The rotation that looks along `forward` (its +Z) with `up` as near to its +Y as possible; +X is
// then the right-hand side as the renderer shows it. Identity for a zero direction.
inline Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0)) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);  // looking straight up or down
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

// Spherical interpolation with t clamped to [0, 1], the shorter way round.
inline Quat slerpClamped(Quat a, Quat b, float t) {
    t = glm::clamp(t, 0.f, 1.f);
    if (glm::dot(a, b) < 0.f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace engine
