// What a ray cast from game code found, and the cast itself.
#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"

namespace engine::physics {

struct RaycastHit {
    float distance = 0.f;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    // The collider component that was hit.
    Component* collider = nullptr;
};

// The nearest non-trigger collider along the ray in the current world, among layers in layerMask
// (bit n = layer n). False, with hit cleared, when nothing is hit or the world has no physics.
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit);

}  // namespace engine::physics
