// The plain data the physics world speaks: ids, shape and body descriptions, trigger entries and ray
// hits. Nothing here names the physics library, so game code can hold these by value.
#pragma once

#include <cstdint>

#include "core/Math.h"

namespace engine::physics {

// 0 means "no body". A destroyed body's id never comes back within the same world.
using BodyId = std::uint32_t;

enum class ShapeKind { Box, Capsule, Sphere };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;     // sphere, capsule
    float height = 2.f;      // capsule: total height along Y, caps included
    Vec3 center{0.f};        // offset of the shape from the body's origin, in body space
};

struct BodyDesc {
    ShapeDesc shape;
    // A trigger volume reports bodies that enter it and never pushes anything.
    bool trigger = false;
    // A rigid body moved by forces, gravity and contacts. Otherwise a collider placed by setTransform.
    bool dynamic = false;
    // A rigid body that moves only when told (setTransform / moveKinematic) but pushes dynamic
    // bodies it sweeps into. Wins over `dynamic` when both are set.
    bool kinematic = false;
    float mass = 1.f;
    // Velocity is multiplied by 1 / (1 + drag * dt) after every step.
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
    bool useGravity = true;
    int layer = 0;  // 0..31
    // Only ray casts see it: it collides with no body and enters no trigger (a camera's margin
    // around a wall, thicker than the wall the bodies touch).
    bool raysOnly = false;
    // The owner's handle, handed back in trigger entries and ray hits.
    std::uint64_t user = 0;
};

struct TriggerEntry {
    BodyId trigger = 0;
    BodyId other = 0;
    std::uint64_t triggerUser = 0;
    std::uint64_t otherUser = 0;
};

struct RayHit {
    BodyId body = 0;
    std::uint64_t user = 0;
    float distance = 0.f;
    Vec3 point{0.f};
    Vec3 normal{0.f};
};

}  // namespace engine::physics
