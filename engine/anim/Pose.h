// A pose gives each bone of the rig (see Skeleton.h) a rotation, by bone index. It is plain
// fixed-size data so animators can blend and copy it every frame without touching the heap.
#pragma once

#include <array>
#include <cstddef>

#include "anim/Skeleton.h"
#include "core/Math.h"

namespace engine::anim {

// Rotations are Euler angles in degrees relative to the parent bone (see Skeleton.h for the axes).
// rootOffset moves the whole body in model space: crouching, lunging, lying on the floor.
struct Pose {
    std::array<Vec3, kMaxBones> rotations{};
    Vec3 rootOffset{0.0f};

    Vec3& operator[](std::size_t bone) { return rotations[bone]; }
    const Vec3& operator[](std::size_t bone) const { return rotations[bone]; }
};

// Straight interpolation of every angle and the root offset; t = 0 gives a, t = 1 gives b.
Pose blendPoses(const Pose& a, const Pose& b, float t);

}  // namespace engine::anim
